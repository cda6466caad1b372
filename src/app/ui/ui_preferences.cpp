/*
 * Keeps the preferences of the shared controls in one object used from C++ and QML alike. The
 * setters return early on an equal value, so a binding that writes the same value back sends no
 * further signal.
 */
#include "ui/ui_preferences.h"

#include <QJSEngine>

namespace tarvio::ui {

UiPreferences* UiPreferences::instance() {
  static UiPreferences preferences;
  return &preferences;
}

UiPreferences* UiPreferences::create(QQmlEngine*, QJSEngine*) {
  UiPreferences* preferences = instance();
  // The instance is a function static, so the engine must not take ownership and delete it.
  QJSEngine::setObjectOwnership(preferences, QJSEngine::CppOwnership);
  return preferences;
}

void UiPreferences::setFocusHighlight(data::FocusHighlight highlight) {
  if (highlight == m_focusHighlight) return;
  m_focusHighlight = highlight;
  emit focusHighlightChanged();
}

QString UiPreferences::focusHighlightText() const {
  return QString::fromLatin1(data::toStored(m_focusHighlight));
}

void UiPreferences::setFocusHighlightText(const QString& stored) {
  const QByteArray text = stored.toUtf8();
  setFocusHighlight(
      data::fromStored<data::FocusHighlight>(std::string_view(text.data(), text.size())));
}

void UiPreferences::setFastScrollEnabled(bool enabled) {
  if (enabled == m_fastScrollEnabled) return;
  m_fastScrollEnabled = enabled;
  emit fastScrollEnabledChanged();
}

}  // namespace tarvio::ui
