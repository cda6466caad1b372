/*
 * Gathers the builds the device can go back to and passes a kept one to the package installer.
 * loadState reads the settings and the install history from the database, fetches the catalogue
 * when asked to, and gives both to _mergeRollbackChoices. The state it returns, with the streak of
 * failed starts, is what shouldOfferCrashRecovery judges. The streak depends on one onColdStart
 * before the UI and one onAppReady after it in a good start.
 */
#include "settings/ota_rollback_service.h"

#include <algorithm>
#include <set>
#include <utility>

#include <QFileInfo>

#include "data/app_version.h"
#include "settings/apk_installer.h"
#include "settings/file_digest.h"
#include "settings/ota_rollback_exception.h"
#include "settings/update_transport.h"
#include "support/text/text_functions.h"

namespace tarvio::settings {

namespace {

support::http::HttpClientOptions catalogueClient(std::chrono::milliseconds timeout) {
  support::http::HttpClientOptions options;
  options.connectTimeout = timeout;
  options.receiveTimeout = timeout;
  return options;
}

}  // namespace

OtaRollbackService::OtaRollbackService(data::DatabaseHelper& database, data::UpdateConfig config,
                                       std::chrono::milliseconds catalogueTimeout)
    : m_dao(database),
      m_settingsDao(database),
      m_config(std::move(config)),
      m_catalogueTimeout(catalogueTimeout),
      m_http(std::make_unique<support::http::HttpClient>(catalogueClient(catalogueTimeout))) {}

QCoro::Task<void> OtaRollbackService::onColdStart() { co_await m_dao.consumePendingCleanBoot(); }

QCoro::Task<void> OtaRollbackService::onAppReady() { co_await m_dao.markCleanBoot(); }

QCoro::Task<std::optional<data::OtaInstallRecord>> OtaRollbackService::currentInstallRecord(
    std::string version) {
  co_return co_await m_dao.currentInstallRecord(std::move(version));
}

QCoro::Task<bool> OtaRollbackService::hasInstallSource(std::string version) {
  co_return co_await m_dao.hasInstallSource(std::move(version));
}

// Both conditions must hold: a streak of 2 with two choices gives false, and so does a streak of 3
// with nothing to go back to.
bool OtaRollbackService::shouldOfferCrashRecovery(const OtaRollbackState& state) {
  return state.crashStreak >= kCrashRecoveryStreak && state.rollbackAvailable();
}

std::string OtaRollbackService::roleLabel(const std::string& role) {
  if (role == "stable_baseline") return "Stable baseline";
  if (role == "beta_previous") return "Beta previous";
  if (role == "ui300_previous") return "UI300 previous";
  return role;
}

std::vector<data::OtaInstallRecord> OtaRollbackService::_mergeRollbackChoices(
    const std::optional<data::OtaRollbackCatalog>& catalog,
    const std::vector<data::OtaInstallRecord>& localChoices, const std::string& currentVersion,
    const std::string& channel, bool isTvDevice) {
  // The set starts with the running version, so neither the catalogue nor the history can offer it
  // again.
  std::vector<data::OtaInstallRecord> choices;
  std::set<std::string> seen{currentVersion};
  if (catalog) {
    struct Candidate {
      const std::optional<data::OtaRollbackCatalogEntry>* entry;
      const char* channel;
      const char* role;
    };
    // The order of the candidates is their priority. A TV on a "300." version in the beta channel
    // gets three: ui300, beta and stable. If all are valid and differ, the stable one falls to the
    // cut at the end.
    std::vector<Candidate> candidates;
    if (isTvDevice && data::UpdateConfig::isUi300Version(currentVersion)) {
      candidates.push_back({&catalog->ui300Previous, "ui300", "ui300_previous"});
    }
    if (channel == "beta") {
      candidates.push_back(
          {isTvDevice ? &catalog->fireTvBetaPrevious : &catalog->androidBetaPrevious, "beta",
           "beta_previous"});
    }
    candidates.push_back(
        {isTvDevice ? &catalog->fireTvStableBaseline : &catalog->androidStableBaseline, "stable",
         "stable_baseline"});
    for (const auto& c : candidates) {
      const auto& entry = *c.entry;
      // A skipped invalid entry does not enter the set, so a local package of the same version can
      // still take a place.
      if (!entry || !entry->isValid() || seen.contains(entry->version)) continue;
      seen.insert(entry->version);
      // The catalogue's own role wins over the candidate's when it is not empty; the channel is
      // always the candidate's.
      choices.push_back(data::OtaInstallRecord::fromCatalog(
          c.channel, entry->apk, roleLabel(entry->role.empty() ? c.role : entry->role),
          entry->sha256, entry->version));
    }
  }
  // Local packages only fill the places left: after one catalogue entry one more fits, after two
  // none.
  for (const auto& local : localChoices) {
    if (std::ssize(choices) >= kMaxChoices) break;
    if (seen.contains(local.version)) continue;
    seen.insert(local.version);
    choices.push_back(local);
  }
  // The local loop stops at the limit, so this trims only a catalogue part of three.
  if (std::ssize(choices) > kMaxChoices) choices.resize(kMaxChoices);
  return choices;
}

QCoro::Task<OtaRollbackState> OtaRollbackService::loadState(bool fetchCatalog, bool isTvDevice) {
  OtaRollbackState state;
  state.currentVersion = std::string(data::kAppVersion);
  state.channel = (co_await m_settingsDao.getSettings()).channel;
  state.history = co_await m_dao.listHistory();
  if (const auto own = co_await m_dao.currentInstallRecord(state.currentVersion)) {
    state.currentInstalledAt = own->installedAt;
  }
  state.previousInstall = co_await m_dao.previousInstall(state.currentVersion);
  if (state.previousInstall) state.previousVersion = state.previousInstall->version;
  state.crashStreak = co_await m_dao.getCrashStreak();

  std::vector<data::OtaInstallRecord> local;
  std::set<std::string> localVersions;
  // Keeps at most two rows that have a package path, each version once. Two are enough for the
  // merge, because a local row dropped there as a duplicate has its catalogue twin in a place
  // already.
  const auto addLocal = [&](const data::OtaInstallRecord& r) {
    if (std::ssize(local) >= kMaxChoices || r.apkPath.empty() ||
        r.version == state.currentVersion || localVersions.contains(r.version)) {
      return;
    }
    localVersions.insert(r.version);
    local.push_back(r);
  };
  // The previous install goes first to have priority over the history; its own row there is then
  // dropped as a duplicate.
  if (state.previousInstall) addLocal(*state.previousInstall);
  for (const auto& row : state.history) addLocal(row);

  std::optional<data::OtaRollbackCatalog> catalog;
  // Without a fetch, or when no address answers usefully, the catalogue stays empty and the merge
  // returns local packages only.
  if (fetchCatalog) catalog = co_await _fetchCatalog();
  state.choices =
      _mergeRollbackChoices(catalog, local, state.currentVersion, state.channel, isTvDevice);
  co_return state;
}

QCoro::Task<std::optional<data::OtaRollbackCatalog>> OtaRollbackService::_fetchCatalog() {
  // The addresses are tried in order and the first one with a non-empty object wins; the later
  // ones are not asked.
  for (const auto& address : UpdateTransport::httpsOnly(m_config.rollbackCatalogUrls())) {
    auto request = support::http::HttpRequest::get(QUrl(QString::fromStdString(address)));
    request.options.receiveTimeout = m_catalogueTimeout;
    support::http::HttpResponse response;
    try {
      // Only an HttpError leads to the next address. Any other exception leaves the loop and
      // reaches the caller of loadState, as do those of the parsing below, which stands outside
      // the try.
      response = co_await m_http->send(std::move(request));
    } catch (const support::http::HttpError&) {
      continue;  // the next address
    }
    const auto doc = UpdateTransport::objectBody(response);  // a body of another kind fails
    if (!doc || doc->root().size() == 0) continue;
    co_return data::OtaRollbackCatalog::fromJson(doc->root());
  }
  co_return std::nullopt;
}

QCoro::Task<void> OtaRollbackService::installRollback(data::OtaInstallRecord record) {
  // This path never downloads, so a remote record is refused before its path is looked at.
  if (record.isRemote()) {
    throw OtaRollbackException(
        "Rollback remote necesită descărcare — folosiți AppUpdateRepository");
  }
  const QString path = QString::fromStdString(record.apkPath);
  // isFile is false for a missing file and for a directory, so both end here with the same message
  // as an empty path.
  if (record.apkPath.empty() || !QFileInfo(path).isFile()) {
    throw OtaRollbackException("APK arhivat lipsă: " + record.version);
  }
  // The record's digest is put in lower case first, so its letter case does not matter. This check
  // must stay before the install call, or a damaged package would reach the installer.
  if (!digestMatches(sha256OfFile(path), support::text::lowerAscii(record.sha256))) {
    throw OtaRollbackException("Verificare SHA256 eșuată pentru " + record.version);
  }
  ApkInstaller::install(path);
  co_return;
}

}  // namespace tarvio::settings
