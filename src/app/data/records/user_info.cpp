/*
 * Reads the panel's account object field by field and turns its expiry seconds into a local date.
 */
#include "data/records/user_info.h"

#include "support/json/lenient.h"

namespace tarvio::data {

UserInfo UserInfo::fromJson(const support::json::Value& v) {
  namespace json = support::json;
  UserInfo info;
  info.username = json::text(v, "username");
  info.password = json::text(v, "password");
  info.auth = json::asInt(v, "auth");
  info.status = json::text(v, "status");
  info.expDate = json::asInt(v, "exp_date");
  info.isTrial = json::asOneFlag(v, "is_trial");
  info.activeCons = json::asInt(v, "active_cons");
  info.maxConnections = json::asInt(v, "max_connections");
  // Without this call a message of the wrong kind would no longer make the read throw.
  json::text(v,
             "message");  // checked, not kept; created_at and allowed_output_formats are accepted
  return info;
}

std::optional<QDateTime> UserInfo::expirationDate() const {
  // Zero would otherwise come out as a date in 1970.
  if (expDate < 1) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(expDate).toLocalTime();
}

}  // namespace tarvio::data
