#pragma once

#include <optional>

#include <QString>

namespace tarvio::frame {

// The match the sport card features while one plays on a channel of the catalogue.
struct SportHomeLivePreview {
  QString homeTeam;
  QString awayTeam;
  std::optional<QString> minuteLabel;
  QString channelName;

  bool operator==(const SportHomeLivePreview&) const = default;
};

}  // namespace tarvio::frame
