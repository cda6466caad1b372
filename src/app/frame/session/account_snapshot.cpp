/*
 * Turns the panel's raw account record into texts ready to show, with the clock and the version
 * passed in, so that the day count depends on the arguments alone.
 */
#include "frame/session/account_snapshot.h"

#include <algorithm>
#include <utility>

#include <QDateTime>

namespace tarvio::frame {

AccountSnapshot AccountSnapshot::fromUserInfo(const data::UserInfo& info, std::int64_t nowMs,
                                              std::string appVersion, std::string updateChannel) {
  AccountSnapshot s;
  s.panelStatus = info.status;
  s.packageLabel = info.isTrial ? "Trial" : "Standard";
  // expDate is in seconds since the epoch; zero or less means no expiry date, and daysUntilExpiry
  // then stays none rather than 0.
  if (info.expDate >= 1) {
    const auto local = QDateTime::fromSecsSinceEpoch(info.expDate).toLocalTime();
    const auto date = local.date();
    const auto time = local.time();
    s.expiryLabel = QString("%1-%2-%3 %4:%5")
                        .arg(date.day(), 2, 10, QChar('0'))
                        .arg(date.month(), 2, 10, QChar('0'))
                        .arg(date.year())
                        .arg(time.hour(), 2, 10, QChar('0'))
                        .arg(time.minute(), 2, 10, QChar('0'))
                        .toStdString();
    constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
    // Seconds become milliseconds before the subtraction, and the division drops part days: 36
    // hours left gives 1, 23 hours gives 0. An expiry in the past would be negative and is raised
    // to 0.
    s.daysUntilExpiry = std::max<std::int64_t>(0, (info.expDate * 1000 - nowMs) / kDayMs);
  } else {
    s.expiryLabel = info.isTrial ? "Trial" : "Unlimited";
  }
  s.connections = std::to_string(info.activeCons) + " / " + std::to_string(info.maxConnections);
  s.appVersion = std::move(appVersion);
  s.updateChannel = std::move(updateChannel);
  return s;
}

}  // namespace tarvio::frame
