/*
 * Creates the audio track sheet from QML on demand and passes subtitle requests to the function
 * given at construction. The host item owns an opened sheet, while this object watches both
 * through QPointers that turn null on deletion. The sheet's closed() signal schedules its
 * deletion, which makes room for the next one.
 */
#include "playback/surfaces/quick_player_sheet_context.h"

#include <utility>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariantMap>

#include "playback/surfaces/surfaces_log.h"

namespace tarvio::playback {

QuickPlayerSheetContext::QuickPlayerSheetContext(QQuickItem* host, AudioTracksSheetTexts texts,
                                                 AudioTracksSheetColours colours,
                                                 SubtitleTracks subtitleTracks)
    : m_host(host),
      m_texts(std::move(texts)),
      m_colours(colours),
      m_subtitleTracks(std::move(subtitleTracks)) {}

QuickPlayerSheetContext::~QuickPlayerSheetContext() {
  // The sheet is a child of the host and would otherwise outlive this context.
  if (m_audioSheet) m_audioSheet->deleteLater();
}

void QuickPlayerSheetContext::showAudioTracksSheet() {
  // A closed sheet still counts as open until its deferred deletion has run.
  if (m_audioSheet || !m_host) return;
  QQmlEngine* engine = qmlEngine(m_host);
  if (!engine) {
    qCWarning(lcVideoSurface) << "audio track sheet: the host item has no QML engine";
    return;
  }
  QQmlComponent component(engine, QUrl(QString::fromUtf8(kAudioTracksSheetUrl)));
  const QVariantMap initial{{QStringLiteral("title"), m_texts.title},
                            {QStringLiteral("subtitle"), m_texts.subtitle},
                            {QStringLiteral("defaultTrackLabel"), m_texts.defaultTrack},
                            {QStringLiteral("scrimColor"), m_colours.scrim},
                            {QStringLiteral("panelColor"), m_colours.panel},
                            {QStringLiteral("textColor"), m_colours.text},
                            {QStringLiteral("secondaryTextColor"), m_colours.secondaryText},
                            {QStringLiteral("rowColor"), m_colours.row},
                            {QStringLiteral("focusedRowColor"), m_colours.focusedRow},
                            {QStringLiteral("checkColor"), m_colours.check}};
  auto* sheet = qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial));
  if (!sheet) {
    qCWarning(lcVideoSurface).noquote() << "audio track sheet:" << component.errorString();
    return;
  }
  // The QObject parent settles ownership and the parent item puts the sheet into the host's scene;
  // neither call does the other's work.
  sheet->setParent(m_host);
  sheet->setParentItem(m_host);
  // closed() and open() belong to the QML type, so both are reached by name at run time.
  QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
  m_audioSheet = sheet;
  QMetaObject::invokeMethod(sheet, "open");
}

void QuickPlayerSheetContext::showSubtitleTracks(std::shared_ptr<AppVideoController> player) {
  if (m_subtitleTracks) m_subtitleTracks(std::move(player));
}

}  // namespace tarvio::playback
