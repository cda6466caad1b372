#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The text of a text field and its selection, owned by the view model (or screen) that uses the
// value: the field only shows and edits it, so leaving edit mode never loses it. The selection
// is base (where it started) and extent (where the caret is); equal for a plain caret.
class TvTextController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(int selectionBase READ selectionBase NOTIFY selectionChanged)
  Q_PROPERTY(int selectionExtent READ selectionExtent NOTIFY selectionChanged)

 public:
  explicit TvTextController(QObject* parent = nullptr);

  QString text() const { return m_text; }
  // The selection stays, clamped to the new text.
  void setText(const QString& text);
  int selectionBase() const { return m_base; }
  int selectionExtent() const { return m_extent; }
  // Both ends clamped to the text.
  Q_INVOKABLE void setSelection(int base, int extent);
  Q_INVOKABLE void clear() { setText(QString()); }

 signals:
  void textChanged();
  void selectionChanged();

 private:
  QString m_text;
  int m_base = 0;
  int m_extent = 0;
};

}  // namespace tarvio::ui
