#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "sports/sport_hub_channel_match.h"
#include "ui/strings/app_strings.h"

namespace tarvio::sports {

// The texts of one channel's recommendation tile, in the picker and in the match center.
struct SportHubChannelTileRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString guideLine MEMBER guideLine)
  Q_PROPERTY(QString quality MEMBER quality)
  Q_PROPERTY(QString statusText MEMBER statusText)
  Q_PROPERTY(bool confirmed MEMBER confirmed)
  Q_PROPERTY(bool recommended MEMBER recommended)
  Q_PROPERTY(bool guideDetails MEMBER guideDetails)
  Q_PROPERTY(QString recommendedText MEMBER recommendedText)
  Q_PROPERTY(QString watchNowText MEMBER watchNowText)
  Q_PROPERTY(QString nowLabel MEMBER nowLabel)
  Q_PROPERTY(QString nextLabel MEMBER nextLabel)
  Q_PROPERTY(QString nextTitle MEMBER nextTitle)

 public:
  QString name;
  QString guideLine;  // the programme on air, else the league's fallback
  QString quality;    // empty: no chip
  QString statusText;
  bool confirmed = false;
  bool recommended = false;
  bool guideDetails = false;  // the now/next block: asked for and a next programme known
  QString recommendedText;
  QString watchNowText;
  QString nowLabel;
  QString nextLabel;
  QString nextTitle;

  static SportHubChannelTileRow of(const SportHubChannelMatch& match, const ui::AppStrings& strings,
                                   const QString& league, bool recommended, bool guideDetails);
  bool operator==(const SportHubChannelTileRow&) const = default;
};

}  // namespace tarvio::sports
