#pragma once

#include <functional>
#include <memory>

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include "playback/player_sheet_context.h"

namespace tarvio::playback {

// The texts of the audio track sheet, from the screen's string catalogue.
struct AudioTracksSheetTexts {
  QString title;
  QString subtitle;
  QString defaultTrack;
};

// The colours of the audio track sheet, from the screen's theme.
struct AudioTracksSheetColours {
  QColor scrim;
  QColor panel;
  QColor text;
  QColor secondaryText;
  QColor row;
  QColor focusedRow;
  QColor check;
};

// Opens a player's sheets over a screen's item: the audio track sheet (AudioTracksSheet.qml of
// this module, made in the host's engine) and, through the given function, the subtitle track
// list of the screen's options menu. One audio sheet at a time; it goes when it closes.
class QuickPlayerSheetContext : public PlayerSheetContext {
 public:
  using SubtitleTracks = std::function<void(std::shared_ptr<AppVideoController>)>;

  static constexpr const char* kAudioTracksSheetUrl =
      "qrc:/Tarvio/Playback/Surfaces/AudioTracksSheet.qml";

  // host must belong to a QML engine; it is watched, not owned.
  QuickPlayerSheetContext(QQuickItem* host, AudioTracksSheetTexts texts,
                          AudioTracksSheetColours colours, SubtitleTracks subtitleTracks = {});
  ~QuickPlayerSheetContext() override;
  QuickPlayerSheetContext(const QuickPlayerSheetContext&) = delete;
  QuickPlayerSheetContext& operator=(const QuickPlayerSheetContext&) = delete;

  void showAudioTracksSheet() override;
  void showSubtitleTracks(std::shared_ptr<AppVideoController> player) override;

  // The open audio sheet, or null.
  QQuickItem* audioTracksSheet() const { return m_audioSheet.data(); }

 private:
  QPointer<QQuickItem> m_host;
  AudioTracksSheetTexts m_texts;
  AudioTracksSheetColours m_colours;
  SubtitleTracks m_subtitleTracks;
  QPointer<QQuickItem> m_audioSheet;
};

}  // namespace tarvio::playback
