#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "playback/surfaces/player_stats_snapshot.h"

namespace tarvio::live {

// The content of the "Decoder / Pipeline" dialog: the media diagnostics of one snapshot, taken
// once when the dialog opens; "Închide" closes it.
class PlayerDecoderInfo : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PlayerDecoderInfoState)
  QML_UNCREATABLE("Made by the options menu")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QStringList lines READ lines CONSTANT)
  Q_PROPERTY(QString estimatedMark READ estimatedMark CONSTANT)

 public:
  static constexpr const char* kTitle = "Decoder / Pipeline";
  static constexpr const char* kClose = "Închide";

  explicit PlayerDecoderInfo(const playback::PlayerStatsSnapshot& snapshot,
                             QObject* parent = nullptr);

  QString title() const { return QString::fromUtf8(kTitle); }
  QStringList lines() const { return m_lines; }
  QString estimatedMark() const { return m_estimatedMark; }

 private:
  QStringList m_lines;
  QString m_estimatedMark;
};

}  // namespace tarvio::live
