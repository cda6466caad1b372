/*
 * Runs a batch of downloads from the command line and reports on them as JSON lines. The arguments
 * become jobs first, so a bad one ends the run before the database helper is created. Then the
 * account is found or created, the callbacks are connected, settings are saved, old jobs are
 * requeued if asked for, and new jobs are queued, in that order. The service calls back as it
 * works: row changes are compared with what was last printed, and live progress goes into a map
 * that a timer prints.
 */
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "command.h"
#include "data/local/account_dao.h"
#include "data/local/app_settings_dao.h"
#include "data/local/database_helper.h"
#include "offline/offline_download_dao.h"
#include "offline/offline_download_service.h"
#include "panel/http_client_factory.h"
#include "panel/user_agent_service.h"
#include "plugins/connectivity/connectivity.h"
#include "plugins/connectivity/offline_connection_probe.h"
#include "support/coro/blocking_wait.h"
#include "support/log/redact.h"

namespace tarvio::inspect {

namespace {

using data::OfflineDownloadStatus;
using offline::OfflineDownloadItem;

// The episode flag tells which record is filled: ep when it is true, movie when it is false. The
// other one keeps its default values and must not be read.
struct Job {
  bool episode = false;
  data::VodStream movie;
  data::SeriesEpisode ep;
};

// Gives nullopt unless the whole text is a decimal number that fits 64 bits, so "12a" and an empty
// text are refused, while "0" is a valid result and not a failure.
std::optional<std::int64_t> number(const QString& text) {
  bool ok = false;
  const qlonglong n = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// ID[:EXT]
std::optional<Job> movieJob(const QString& spec) {
  const QStringList parts = spec.split(':');
  // split() returns at least one part even for empty text, so parts[0] exists before the size is
  // checked. "42:mkv" gives stream 42 named "Movie 42" with extension mkv; "42" alone gives mp4.
  const auto id = number(parts[0]);
  if (!id || parts.size() > 2) return std::nullopt;
  Job job;
  job.movie.streamId = *id;
  job.movie.name = "Movie " + std::to_string(*id);
  job.movie.containerExtension = parts.size() == 2 ? parts[1].toStdString() : "mp4";
  return job;
}

// ID:SERIES:S:E[:EXT]
std::optional<Job> episodeJob(const QString& spec) {
  const QStringList parts = spec.split(':');
  // The size is checked before indexing because four parts are required. "7:3:1:5" becomes episode
  // id 7 of series 3, season 1, episode number 5, as mp4; a fifth part replaces the extension.
  if (parts.size() < 4 || parts.size() > 5) return std::nullopt;
  const auto id = number(parts[0]);
  const auto series = number(parts[1]);
  const auto season = number(parts[2]);
  const auto episode = number(parts[3]);
  if (!id || !series || !season || !episode) return std::nullopt;
  Job job;
  job.episode = true;
  job.ep =
      data::SeriesEpisode{.id = *id,
                          .episodeNumber = *episode,
                          .containerExtension = parts.size() == 5 ? parts[4].toStdString() : "mp4",
                          .seasonNumber = *season,
                          .seriesId = *series,
                          .seriesName = "Series " + std::to_string(*series)};
  return job;
}

offline::OfflineConnection connectionNow() {
  // Both objects are created on the first call and reused after that. The probe is given a pointer
  // to connectivity, so connectivity is declared first and is therefore destroyed last.
  static plugins::Connectivity connectivity;
  static const auto probe = plugins::offlineConnectionProbe(&connectivity);
  return probe();
}

// The result is also what printChanges compares to detect a change, so a field added here makes a
// row print again whenever that field changes.
QJsonObject rowJson(const OfflineDownloadItem& item) {
  return QJsonObject{
      {"id", static_cast<qint64>(item.id)},
      {"content_type", QString::fromUtf8(data::toStored(item.contentType).data())},
      {"content_id", static_cast<qint64>(item.contentId)},
      {"status", QString::fromUtf8(data::toStored(item.status).data())},
      {"progress_pct", item.progressPct},
      {"bytes_downloaded", static_cast<qint64>(item.bytesDownloaded)},
      {"bytes_total", static_cast<qint64>(item.bytesTotal)},
      {"error_message", item.errorMessage ? QJsonValue(QString::fromStdString(*item.errorMessage))
                                          : QJsonValue(QJsonValue::Null)},
  };
}

void printLine(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
  // Output to a pipe is buffered in blocks, so without the flush a reading program would get the
  // lines late and in bursts.
  std::fflush(stdout);
}

constexpr const char* kUsage =
    "usage: inspect offline-download DIR SERVER USER PASS [--movie ID[:EXT]]... "
    "[--episode ID:SERIES:S:E[:EXT]]... [--documents D] [--resume] [--cap BYTES] "
    "[--wifi-only on|off]\n";

}  // namespace

// inspect offline-download DIR SERVER USER PASS [...]: runs the offline download service over
// DIR/tarvio.db (the account made when missing) for the given movies and episodes, printing a
// JSON line for every change of a job's row and each running job's progress every second. With
// --resume, jobs a killed run left behind (and paused or failed ones) run again. Exit 0 when
// every job of the account completed.
int offlineDownloadCommand(const QStringList& argsIn) {
  QStringList args = argsIn;
  if (args.size() < 4) {
    std::fprintf(stderr, "%s", kUsage);
    return kExitBadInput;
  }
  const QString dir = args.takeFirst();
  const std::string server = args.takeFirst().toStdString();
  const std::string user = args.takeFirst().toStdString();
  const std::string password = args.takeFirst().toStdString();
  std::vector<Job> jobs;
  QString documents;
  bool resume = false;
  std::optional<std::int64_t> cap;
  std::optional<bool> wifiOnly;
  // Each pass takes a flag and, except for --resume, its value. Option branches end with continue,
  // while job flags fall through to the check below. An unknown flag, a malformed job and a bad
  // --cap or --wifi-only value all leave job empty and so share one error message.
  while (!args.isEmpty()) {
    const QString flag = args.takeFirst();
    if (flag == "--resume") {
      resume = true;
      continue;
    }
    if (args.isEmpty()) {
      std::fprintf(stderr, "%s", kUsage);
      return kExitBadInput;
    }
    const QString value = args.takeFirst();
    std::optional<Job> job;
    if (flag == "--movie") {
      job = movieJob(value);
    } else if (flag == "--episode") {
      job = episodeJob(value);
    } else if (flag == "--documents") {
      documents = value;
      continue;
    } else if (flag == "--cap" && number(value)) {
      cap = number(value);
      continue;
    } else if (flag == "--wifi-only" && (value == "on" || value == "off")) {
      wifiOnly = value == "on";
      continue;
    }
    if (!job) {
      std::fprintf(stderr, "inspect: bad argument %s %s\n%s", qPrintable(flag), qPrintable(value),
                   kUsage);
      return kExitBadInput;
    }
    jobs.push_back(*job);
  }

  data::DatabaseHelper helper(dir);
  data::AppSettingsDao appSettings(helper);
  panel::UserAgentService userAgent(&appSettings);
  panel::HttpClientFactory factory(userAgent);
  // Each of these objects is built from earlier ones, so the order of declaration matters; they
  // are destroyed in reverse.
  offline::OfflineDownloadDao dao(helper, support::Clock::system(), documents);
  offline::OfflineDownloadService service(dao, factory, connectionNow);
  // Exception text may contain the account's login, for example inside a URL, so the password and
  // user name are redacted before it is printed.
  const auto fail = [&](const std::exception& e) {
    std::fprintf(stderr, "inspect: offline-download failed: %s\n",
                 support::log::redact(e.what(), {password, user}).c_str());
    return kExitFailure;
  };
  try {
    support::blockingWait(userAgent.load());
    data::AccountDao accounts(helper);
    auto account = support::blockingWait(accounts.findByServerAndUser(server, user));
    if (!account) {
      // The new account gets just the server and user name. The password is not put in the record,
      // which is why the callback below supplies it from the command line.
      data::AccountUpsert upsert;
      upsert.serverUrl = server;
      upsert.username = user;
      account = support::blockingWait(accounts.upsertAccount(upsert));
    }
    const std::int64_t accountId = account->id;
    // The service asks for URLs by account id. Any id other than this run's account gets nullopt,
    // because the login given on the command line belongs to that one account.
    service.playbackUrlsForAccount = [&](std::int64_t id) -> std::optional<data::PlaybackUrls> {
      if (id != accountId) return std::nullopt;
      return data::PlaybackUrls(server, user, password);
    };

    // Holds the last printed state by row id. A new id starts as an empty object, which differs
    // from any real row, so its first state is printed.
    std::map<std::int64_t, QJsonObject> printed;
    const auto printChanges = [&]() -> QCoro::Task<void> {
      for (const auto& item : co_await dao.listByAccount(accountId)) {
        const QJsonObject row = rowJson(item);
        auto& last = printed[item.id];
        // Nothing suspends between this comparison and the store below, so overlapping calls on
        // one thread do not print the same state twice in a row.
        if (last != row) {
          last = row;
          printLine(QJsonObject{{"row", row}});
        }
      }
    };
    // Starts the coroutine without waiting for it, so the service is not held up by the database
    // read.
    service.onChanged = [&] { printChanges(); };
    std::map<std::int64_t, offline::OfflineDownloadLiveProgress> live;
    service.onLiveProgress = [&](std::int64_t id, offline::OfflineDownloadLiveProgress p) {
      // A default-constructed progress value means the job has no live progress any more. Its
      // entry is removed so that the timer stops reporting it.
      if (p == offline::OfflineDownloadLiveProgress{}) {
        live.erase(id);
      } else {
        live[id] = p;
      }
    };
    // A QTimer needs a running event loop, and main never calls exec(), so ticks can arrive only
    // while one of the waits below runs a loop.
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
      for (const auto& [id, p] : live) {
        printLine(QJsonObject{
            {"progress",
             QJsonObject{{"id", static_cast<qint64>(id)},
                         {"bytes_received", static_cast<qint64>(p.bytesReceived)},
                         {"bytes_total", static_cast<qint64>(p.bytesTotal)},
                         {"bytes_per_second",
                          p.bytesPerSecond ? QJsonValue(static_cast<qint64>(*p.bytesPerSecond))
                                           : QJsonValue(QJsonValue::Null)}}}});
      }
    });
    progress.start(1000);

    // Saved before anything is resumed or queued, so that the new limits are in place by then. The
    // stored settings are read first, so giving only --cap keeps the stored wifiOnly value, and
    // the other way round.
    if (cap || wifiOnly) {
      auto settings = support::blockingWait(dao.getSettings(accountId));
      if (cap) settings.maxStorageBytes = *cap;
      if (wifiOnly) settings.wifiOnly = *wifiOnly;
      support::blockingWait(dao.saveSettings(settings));
    }
    if (resume) {
      for (const auto& item : support::blockingWait(dao.listByAccount(accountId))) {
        // Paused and failed rows are put back in the queue one by one before the service resumes
        // the account. Completed rows are left as they are, and rows in other states are left to
        // resumeForAccount.
        if (item.status == OfflineDownloadStatus::paused ||
            item.status == OfflineDownloadStatus::failed) {
          support::blockingWait(dao.requeueItem(item.id));
        }
      }
      support::blockingWait(service.resumeForAccount(accountId));
    }
    for (const auto& job : jobs) {
      // Caught per job, so that one refused job does not keep the later ones from being queued.
      try {
        if (job.episode) {
          support::blockingWait(service.enqueueEpisode(accountId, job.ep));
        } else {
          support::blockingWait(service.enqueueMovie(accountId, job.movie));
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "inspect: %s\n", support::log::redact(e.what(), {password}).c_str());
      }
    }
    // Queueing does not wait for the downloads, so the run has to wait here until the service has
    // nothing left to do.
    support::blockingWait(service.idle());
    // Prints changes that no earlier callback has printed yet. Unlike the call in onChanged, this
    // one is awaited, so its lines are out before the function returns.
    support::blockingWait(printChanges());
    bool allCompleted = true;
    // Looks at all rows of the account, including those of earlier runs: two completed rows and
    // one left paused give kExitFailure. An account without rows gives kExitOk.
    for (const auto& item : support::blockingWait(dao.listByAccount(accountId))) {
      allCompleted = allCompleted && item.status == OfflineDownloadStatus::completed;
    }
    return allCompleted ? kExitOk : kExitFailure;
  } catch (const std::exception& e) {
    return fail(e);
  }
}

}  // namespace tarvio::inspect
