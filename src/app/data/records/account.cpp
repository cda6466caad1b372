/*
 * Builds an Account from a database row and makes altered copies of one. Each column goes through
 * a helper that checks the kind of value held, so a wrong kind throws with the column's name in
 * the message and no partly filled Account is returned.
 */
#include "data/records/account.h"

#include <variant>

#include "support/sqlite/sqlite_error.h"

namespace tarvio::data {

namespace {

using support::sqlite::SqliteTypeError;
using support::sqlite::Value;

std::int64_t requiredInt(const Value& v, const char* column) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  throw SqliteTypeError(std::string("accounts.") + column + " is not an integer");
}

std::string requiredText(const Value& v, const char* column) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  throw SqliteTypeError(std::string("accounts.") + column + " is not text");
}

std::optional<std::int64_t> optionalInt(const Value& v, const char* column) {
  // Only NULL becomes none; a text or other wrong kind still throws through requiredInt.
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  return requiredInt(v, column);
}

}  // namespace

Account Account::fromMap(const support::sqlite::Row& row) {
  Account a;
  a.id = requiredInt(row["id"], "id");
  a.serverUrl = requiredText(row["server_url"], "server_url");
  a.username = requiredText(row["username"], "username");
  const Value& displayName = row["display_name"];
  // Relies on username having been read above, so the order of these assignments matters.
  a.displayName = std::holds_alternative<std::monostate>(displayName)
                      ? a.username
                      : requiredText(displayName, "display_name");
  // NULL counts as 0, and only exactly 1 means active; a stored 2 reads as inactive.
  a.isActive = optionalInt(row["is_active"], "is_active").value_or(0) == 1;
  a.lastLoginAt = optionalInt(row["last_login_at"], "last_login_at");
  a.expDate = optionalInt(row["exp_date"], "exp_date");
  a.maxConnections = optionalInt(row["max_connections"], "max_connections");
  return a;
}

Account Account::copyWith(std::optional<std::int64_t> expDate,
                          std::optional<std::int64_t> lastLoginAt,
                          std::optional<std::int64_t> maxConnections,
                          std::optional<ServerInfo> serverInfo) const {
  Account a = *this;
  // None means "keep" for these three, so a value once set cannot be cleared here.
  if (expDate) a.expDate = expDate;
  if (lastLoginAt) a.lastLoginAt = lastLoginAt;
  if (maxConnections) a.maxConnections = maxConnections;
  // Assigned without a test, unlike the fields above: a call that leaves serverInfo out drops the
  // one held.
  a.serverInfo = std::move(serverInfo);
  return a;
}

}  // namespace tarvio::data
