#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvio::radio {

// The radio's level values, published apart from the rest of the player's state so that the
// 45 ms meter ticks reach only the visualizers. UI thread only.
class RadioLevelsNotifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The radio player owns its levels.")
  Q_PROPERTY(QList<qreal> levels READ levels NOTIFY levelsChanged)

 public:
  explicit RadioLevelsNotifier(QList<qreal> levels, QObject* parent = nullptr);

  const QList<qreal>& levels() const { return m_levels; }
  void setLevels(QList<qreal> levels);

 signals:
  void levelsChanged();

 private:
  QList<qreal> m_levels;
};

}  // namespace tarvio::radio
