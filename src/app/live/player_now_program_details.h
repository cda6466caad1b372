#pragma once

#include <cstdint>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"

namespace tarvio::live {

// The panel of the programme on air above the guide bar: its title, times and extended details
// over a black backdrop at the details' transparency. Nothing without a titled programme.
struct PlayerNowProgramDetails {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString timeRange MEMBER timeRange)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(QString facts MEMBER facts)
  Q_PROPERTY(double backdropOpacity MEMBER backdropOpacity)

 public:
  static constexpr int kDescriptionLines = 5;
  // Five lines never need more; a longer text is cut before it reaches the layout.
  static constexpr int kDescriptionCut = 1200;

  static PlayerNowProgramDetails of(const data::EpgEntry* now, std::int64_t transparencyPercent);

  bool shown = false;
  QString title;
  QString timeRange;
  QString description;
  // Genre, year, "★ " rating and actors, those given, joined by " · ".
  QString facts;
  double backdropOpacity = 0;

  bool operator==(const PlayerNowProgramDetails&) const = default;
};

}  // namespace tarvio::live
