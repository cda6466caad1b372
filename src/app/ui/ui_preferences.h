#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/focus_highlight.h"

class QJSEngine;
class QQmlEngine;

namespace tarvio::ui {

// The few preferences the shared controls follow (focus ring strength, fast scrolling), until
// the frame's preference providers fill them. One instance per process, shared by every engine.
class UiPreferences : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The stored text: "normal", "strong", "extra_strong".
  Q_PROPERTY(QString focusHighlight READ focusHighlightText WRITE setFocusHighlightText NOTIFY
                 focusHighlightChanged)
  Q_PROPERTY(bool fastScrollEnabled READ fastScrollEnabled WRITE setFastScrollEnabled NOTIFY
                 fastScrollEnabledChanged)

 public:
  static UiPreferences* instance();
  static UiPreferences* create(QQmlEngine* engine, QJSEngine* scriptEngine);

  data::FocusHighlight focusHighlight() const { return m_focusHighlight; }
  void setFocusHighlight(data::FocusHighlight highlight);
  QString focusHighlightText() const;
  void setFocusHighlightText(const QString& stored);
  bool fastScrollEnabled() const { return m_fastScrollEnabled; }
  void setFastScrollEnabled(bool enabled);

 signals:
  void focusHighlightChanged();
  void fastScrollEnabledChanged();

 private:
  UiPreferences() = default;

  data::FocusHighlight m_focusHighlight = data::FocusHighlight::normal;
  bool m_fastScrollEnabled = false;
};

}  // namespace tarvio::ui
