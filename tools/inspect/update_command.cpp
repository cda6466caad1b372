#include <cstdio>
#include <exception>

#include <QJsonDocument>
#include <QJsonObject>

#include "command.h"
#include "data/errors/user_facing_error.h"
#include "data/local/database_helper.h"
#include "settings/app_update_repository.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::inspect {

namespace {

QJsonValue optionalText(const std::optional<std::string>& text) {
  return text ? QJsonValue(QString::fromStdString(*text)) : QJsonValue(QJsonValue::Null);
}

// The operator settings' update server, a database in DIR, downloads into DIR/updates; the
// verified installer is never started.
settings::AppUpdateRepositoryOptions optionsFor(const QString& dir) {
  auto options = settings::AppUpdateRepositoryOptions::standard();
  options.updateFolder = dir + QStringLiteral("/updates");
  return options;
}

}  // namespace

// inspect update-check DIR [--download]: one update check through the program's repository, its
// result as JSON; with --download the offered installer is downloaded and verified as well.
int updateCheckCommand(const QStringList& args) {
  if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args[1] != "--download")) {
    std::fprintf(stderr, "usage: inspect update-check DIR [--download]\n");
    return kExitBadInput;
  }
  data::DatabaseHelper database(args.first());
  settings::AppUpdateRepository repository(database, optionsFor(args.first()));
  QJsonObject out;
  try {
    const auto result = support::blockingWait(repository.checkForUpdate());
    out["current_version"] = QString::fromStdString(result.currentVersion);
    out["remote_version"] = optionalText(result.remoteVersion);
    out["update_available"] = result.updateAvailable();
    out["installer"] =
        optionalText(result.manifest ? std::optional(result.manifest->exe) : std::nullopt);
    out["error"] = optionalText(result.error);
    out["channel"] = optionalText(result.updateChannel);
    if (args.size() == 2 && result.manifest) {
      try {
        const auto info =
            support::blockingWait(repository.downloadWindowsInstaller(*result.manifest));
        out["downloaded"] = info.filePath;
      } catch (const std::exception&) {
        out["download_error"] =
            QString::fromStdString(data::UserFacingError::message(std::current_exception(), "ota"));
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: the update check failed: %s\n", e.what());
    return kExitFailure;
  }
  std::printf("%s", QJsonDocument(out).toJson().constData());
  return kExitOk;
}

}  // namespace tarvio::inspect
