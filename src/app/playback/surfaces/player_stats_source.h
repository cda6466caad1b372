#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace tarvio::playback {

// One entry of the player's track list as the statistics read it.
struct StatsTrack {
  enum class Kind { audio, video, subtitle };
  Kind kind = Kind::video;
  QString id;     // the engine's track id; "auto" and "no" are pseudo-tracks
  QString codec;  // the codec description, may be empty
};

// The already-published state of a libmpv player that the statistics read. Polling it asks
// nothing of the engine. UI thread only.
class PlayerStatsSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~PlayerStatsSource() override;

  virtual int width() const = 0;   // 0 while unknown
  virtual int height() const = 0;  // 0 while unknown
  virtual QList<StatsTrack> tracks() const = 0;

 signals:
  // The track lists, the selected tracks, the picture size or the audio parameters changed.
  void statsChanged();
};

}  // namespace tarvio::playback
