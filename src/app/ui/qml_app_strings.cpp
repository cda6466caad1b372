/*
 * Gives QML one shared object that forwards its text calls to an AppStrings value. Changing the
 * language replaces that value and then emits languageChanged, which tells bindings to read their
 * texts again.
 */
#include "ui/qml_app_strings.h"

#include <QJSEngine>

namespace tarvio::ui {

// Made on the first call and kept until the program exits; C++ code and the QML engines get the
// same object.
QmlAppStrings* QmlAppStrings::instance() {
  static QmlAppStrings strings;
  return &strings;
}

QmlAppStrings* QmlAppStrings::create(QQmlEngine*, QJSEngine*) {
  QmlAppStrings* strings = instance();
  // Shared by every engine: none of them may delete it.
  QJSEngine::setObjectOwnership(strings, QJSEngine::CppOwnership);
  return strings;
}

void QmlAppStrings::setLanguage(data::AppUiLanguage language) {
  // Setting the current language again emits nothing, so bindings are not evaluated for no change.
  if (language == m_strings.language()) return;
  // Replaced before the signal, because slots that read a text during it must get the new
  // language.
  m_strings = AppStrings(language);
  emit languageChanged();
}

QString QmlAppStrings::languageCode() const {
  return QString::fromLatin1(data::toStored(m_strings.language()));
}

void QmlAppStrings::setLanguageCode(const QString& code) {
  const QByteArray text = code.toUtf8();
  setLanguage(data::fromStored<data::AppUiLanguage>(std::string_view(text.data(), text.size())));
}

Qt::LayoutDirection QmlAppStrings::layoutDirection() const {
  return m_strings.language() == data::AppUiLanguage::arabic ? Qt::RightToLeft : Qt::LeftToRight;
}

QString QmlAppStrings::sportHubLiveChannelsCount(int count) const {
  return m_strings.sportHubLiveChannelsCount(count);
}

QString QmlAppStrings::sportHubMatchReasonFallback(const QString& reason) const {
  return m_strings.sportHubMatchReasonFallback(reason);
}

QString QmlAppStrings::sportHomeWorldCupLiveCount(int count) const {
  return m_strings.sportHomeWorldCupLiveCount(count);
}

QString QmlAppStrings::sportHomeLiveOnTv(const QString& awayTeam, const QString& channelName,
                                         const QString& homeTeam, const QString& minute) const {
  // The minute is always passed on as present here; AppStrings drops it when it is blank.
  return m_strings.sportHomeLiveOnTv(awayTeam, channelName, homeTeam, minute);
}

QString QmlAppStrings::backendProxyNumber(int n) const { return m_strings.backendProxyNumber(n); }

QString QmlAppStrings::routeNumber(int n) const { return m_strings.routeNumber(n); }

}  // namespace tarvio::ui
