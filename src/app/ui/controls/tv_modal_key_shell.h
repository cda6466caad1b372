#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The key handler around a modal sheet's content: takes the initial focus, turns every Back key
// (held ones too) into closeRequested(), and swallows Left so the focus never leaves the sheet
// towards the side rail. Keys its content handles never reach it.
class TvModalKeyShell : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit TvModalKeyShell(QQuickItem* parent = nullptr);

 signals:
  void closeRequested();

 protected:
  void componentComplete() override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvio::ui
