/*
 * Changes one account's parental settings and prints the result as JSON. All options are checked
 * before the database helper is created, so a usage error stores nothing. The optional PIN is
 * stored first, then the stored configuration is read, merged with the given changes and saved,
 * and finally read back for the output.
 */
#include <cstdio>
#include <exception>

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>

#include "command.h"
#include "data/local/database_helper.h"
#include "data/local/parental_settings_dao.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::inspect {

// inspect parental-set DIR ACCOUNT_ID [--pin 1234] [--mode pin|hide] [--timeout 0|5|15|60]
//   [--enabled]: stores the account's parental settings in DIR/tarvio.db (control off without
//   --enabled; a setting not given keeps its stored value) and prints them, the PIN as has_pin.
int parentalSetCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("dir", "folder of tarvio.db");
  parser.addPositionalArgument("account", "account id");
  parser.addOption({"pin", "the four-digit PIN to store", "pin"});
  parser.addOption({"mode", "adult content: pin or hide", "mode"});
  parser.addOption({"timeout", "PIN time-out in minutes: 0, 5, 15 or 60", "minutes"});
  parser.addOption({"enabled", "parental control on"});
  // The parser takes the first element as the program name, so this placeholder keeps DIR from
  // being swallowed.
  QStringList argv{QStringLiteral("inspect parental-set")};
  argv.append(args);
  const auto usage = [] {
    std::fprintf(stderr,
                 "usage: inspect parental-set DIR ACCOUNT_ID [--pin 1234] [--mode pin|hide] "
                 "[--timeout 0|5|15|60] [--enabled]\n");
    return kExitBadInput;
  };
  // parse() reports errors to the caller, whereas process() would end the program itself.
  if (!parser.parse(argv) || parser.positionalArguments().size() != 2) return usage();
  bool idOk = false;
  const std::int64_t accountId = parser.positionalArguments()[1].toLongLong(&idOk);
  if (!idOk) return usage();
  // Set on every call, which is why leaving out --enabled turns control off. Mode and time-out
  // stay unset unless given, and copyWith then keeps the stored ones.
  data::ParentalConfig::Changes changes{.enabled = parser.isSet("enabled")};
  if (parser.isSet("mode")) {
    changes.adultMode =
        data::parseStored<data::AdultContentMode>(parser.value("mode").toStdString());
    if (!changes.adultMode) return usage();
  }
  if (parser.isSet("timeout")) {
    bool ok = false;
    const int minutes = parser.value("timeout").toInt(&ok);
    changes.pinTimeout = data::pinTimeoutFromMinutes(minutes);
    // Converting back and comparing refuses numbers outside the allowed set: 7 becomes a time-out
    // whose minutes are not 7. The ok test is needed too, since toInt() gives 0 for text that is
    // no number, and 0 is allowed.
    if (!ok || data::pinTimeoutMinutes(*changes.pinTimeout) != minutes) return usage();
  }
  data::DatabaseHelper helper(parser.positionalArguments()[0]);
  data::ParentalSettingsDao dao(helper);
  try {
    if (parser.isSet("pin"))
      support::blockingWait(dao.setPin(accountId, parser.value("pin").toStdString()));
    // Read after setPin, so the copy that is written back already includes the new PIN and does
    // not restore the old state.
    const data::ParentalConfig stored = support::blockingWait(dao.getConfig(accountId));
    support::blockingWait(dao.saveConfig(accountId, stored.copyWith(changes)));
    const data::ParentalConfig now = support::blockingWait(dao.getConfig(accountId));
    const QJsonObject out{
        {"account_id", static_cast<qint64>(accountId)},
        {"enabled", now.enabled},
        {"has_pin", now.hasPin()},
        {"adult_mode", QString::fromUtf8(data::toStored(now.adultMode).data())},
        {"pin_timeout_minutes", data::pinTimeoutMinutes(now.pinTimeout)},
        {"require_pin_for_settings", now.requirePinForSettings},
    };
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Indented).constData(), stdout);
  } catch (const std::invalid_argument& e) {
    // This handler has to stand before the one for std::exception, its base class, or a rejected
    // value would be reported as a storage failure.
    std::fprintf(stderr, "inspect: %s\n", e.what());
    return kExitBadInput;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: cannot store the parental settings: %s\n", e.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tarvio::inspect
