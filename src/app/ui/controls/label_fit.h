#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The size a wrapped label takes so that none of its words is broken inside: a word wider than
// the line would otherwise be split between two lines.
class LabelFit : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The largest pixel size from the font's own down to `minimum` at which the widest word of
  // `text` fits `width`; `minimum` when none does, the font's own for an unknown width.
  Q_INVOKABLE static int wordsPixelSize(const QString& text, const QFont& font, double width,
                                        int minimum);
};

}  // namespace tarvio::ui
