#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvio::settings {

// The playback statistics of one backend on this device, as its card shows them: the title, the
// start-up lines, the sample count and the combined score line (empty when there is none).
struct BackendStatsCard {
  Q_GADGET
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QStringList lines MEMBER lines)
  Q_PROPERTY(QString samples MEMBER samples)
  Q_PROPERTY(QString combined MEMBER combined)

 public:
  QString title;
  QStringList lines;
  QString samples;
  QString combined;

  friend bool operator==(const BackendStatsCard&, const BackendStatsCard&) = default;
};

}  // namespace tarvio::settings
