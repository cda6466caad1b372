/*
 * Finds, downloads, verifies and starts program updates. A check asks the channel's manifest files
 * side by side, each over its list of addresses, and picks the newest valid manifest. A download
 * is streamed into the update folder with a size limit, then hashed, and the file is deleted if
 * the digest differs from the manifest's. The installer is hashed again before it starts. Rollback
 * either goes to the rollback service or downloads the recorded package again. Files get fixed
 * names, so two downloads of the same kind must not overlap.
 */
#include "settings/app_update_repository.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include "data/app_version.h"
#include "data/config/address_list.h"
#include "data/errors/app_update_exception.h"
#include "data/errors/user_facing_error.h"
#include "data/records/package_fields.h"
#include "settings/apk_installer.h"
#include "settings/file_digest.h"
#include "settings/parsed_version.h"
#include "settings/update_log.h"
#include "settings/update_transport.h"
#include "support/http/http_body_stream.h"
#include "support/http/url_query.h"
#include "support/log/redact.h"
#include "support/text/text_functions.h"

namespace tarvio::settings {

namespace {

using support::http::HttpRequest;
using support::http::HttpResponse;

constexpr const char* kNoCache = "no-cache, no-store, max-age=0, must-revalidate";
constexpr const char* kUnreachable = "Manifest Windows unreachable";

support::http::HttpClientOptions clientOptions(const AppUpdateRepositoryOptions& o) {
  support::http::HttpClientOptions options;
  options.connectTimeout = o.connectTimeout;
  options.receiveTimeout = o.receiveTimeout;
  return options;
}

// The message of an AppUpdateException for a digest that does not match.
std::string unverifiedText() {
  return data::UserFacingError::message(std::runtime_error("SHA-256 mismatch"), "ota");
}

}  // namespace

// Outcome of asking one manifest file. After a request either answer or failure is set; both are
// empty when the file has no https address to try. The unreachable flag can stay true from an
// earlier address although a later one answered, so it counts only together with failure.
struct AppUpdateRepository::Probe {
  std::string file{};
  std::string url{};  // the last address tried, with its "t"
  std::optional<HttpResponse> answer{};
  std::exception_ptr failure{};
  bool unreachable = false;  // the failure only marks this file unreachable
};

QString AppUpdateRepositoryOptions::defaultUpdateFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
         QStringLiteral("/updates");
}

AppUpdateRepositoryOptions AppUpdateRepositoryOptions::standard() {
  AppUpdateRepositoryOptions options;
  options.operatorSettings = data::OperatorSettings::current();
  options.updateFolder = defaultUpdateFolder();
  options.launcher = InstallerLauncher::platformDefault();
  return options;
}

// The parameter is moved into m_options first, so the later initialisers read m_options; this
// needs m_options to be declared before the members built from it. The clock pointer must not be
// null, as it is dereferenced here.
AppUpdateRepository::AppUpdateRepository(data::DatabaseHelper& database,
                                         AppUpdateRepositoryOptions options)
    : m_options(std::move(options)),
      m_config(m_options.operatorSettings),
      m_settingsDao(database, *m_options.clock),
      m_rollbackDao(database),
      m_rollback(database, m_config, m_options.catalogueTimeout),
      m_http(std::make_unique<support::http::HttpClient>(clientOptions(m_options))) {
  // launchWindowsInstaller calls the launcher without a null test, so an empty one is replaced
  // here.
  if (!m_options.launcher) m_options.launcher = InstallerLauncher::platformDefault();
}

AppUpdateRepository::~AppUpdateRepository() = default;

const QStringList& AppUpdateRepository::installerArguments() {
  static const QStringList arguments{QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"),
                                     QStringLiteral("/NORESTART")};
  return arguments;
}

QString AppUpdateRepository::targetPath(const char* name) const {
  return m_options.updateFolder + QLatin1Char('/') + QLatin1String(name);
}

QString AppUpdateRepository::installerPath() const { return targetPath(kInstallerFile); }
QString AppUpdateRepository::packagePath() const { return targetPath(kPackageFile); }

QCoro::Task<std::string> AppUpdateRepository::currentVersion() {
  co_return std::string(data::kAppVersion);
}

// Reading can also write: when the channel is aligned to the install history, the changed settings
// are saved before they are returned.
QCoro::Task<data::UpdateSettings> AppUpdateRepository::getSettings() {
  auto stored = co_await m_settingsDao.getSettings();
  co_return co_await _syncChannelFromInstallHistory(std::move(stored));
}

QCoro::Task<data::UpdateSettings> AppUpdateRepository::_syncChannelFromInstallHistory(
    data::UpdateSettings settings) {
  try {
    std::string running(data::kAppVersion);
    const auto record = co_await m_rollbackDao.currentInstallRecord(std::move(running));
    if (record) {
      const std::string channel = support::text::trimmed(record->channel);
      // For example, stored settings with channel beta and a record of the running version with
      // channel stable give stable. A missing record or a blank channel leaves the settings as
      // they are.
      if (!channel.empty() && channel != settings.channel) {
        auto aligned = settings.copyWith({}, {}, channel);
        co_await m_settingsDao.saveSettings(aligned);
        co_return aligned;
      }
    }
  } catch (const std::exception& e) {
    // A failed lookup or save does not stop the settings from being read; the unchanged ones are
    // returned.
    qCInfo(lcAppUpdate) << "channel not aligned to the install history:" << e.what();
  }
  co_return settings;
}

QCoro::Task<void> AppUpdateRepository::saveSettings(data::UpdateSettings settings) {
  co_await m_settingsDao.saveSettings(std::move(settings));
}

bool AppUpdateRepository::_looksLikeUrl(const std::string& address) {
  return address.starts_with("https://");
}

// Gives the text of the first problem found, or nothing when the manifest can be used. walkProbes
// passes over a manifest with a problem and goes on to the next file.
std::optional<std::string> AppUpdateRepository::_validateManifest(
    const data::AppUpdateManifest& m) {
  if (support::text::trimmed(m.version).empty()) return "Manifest invalid: câmpul version lipsește";
  if (support::text::trimmed(m.packageUrl()).empty()) return "Manifest invalid: URL pachet lipsă";
  if (!_looksLikeUrl(m.packageUrl())) return "Manifest invalid: URL pachet invalid";
  if (m.isWindows() && support::text::trimmed(m.exe).empty()) {
    return "Manifest Windows: installer EXE indisponibil (build pe PC)";
  }
  // A SHA-256 digest has 256 bits, 4 per hex digit, hence 64 digits. Surrounding blanks and
  // capitals are tolerated for this test only; the manifest keeps its text.
  if (!data::isSha256Hex(support::text::lowerAscii(support::text::trimmed(m.sha256)))) {
    return "Manifest invalid: SHA256 lipsă sau invalid (64 hex necesare)";
  }
  return std::nullopt;
}

bool AppUpdateRepository::_isNewer(const std::string& remote, const std::string& current) {
  return ParsedVersion::parse(remote).isUpgradeFromLegacyOrUnknown(ParsedVersion::parse(current));
}

// Tries the file's addresses in order. The first answer ends the search, as does a failure that
// movesOn rejects; after other failures the next address is tried, and the last failure is kept
// when none is left.
QCoro::Task<AppUpdateRepository::Probe> AppUpdateRepository::_probeManifest(std::int64_t t,
                                                                            std::string file) {
  Probe probe{.file = file};
  const std::vector<std::pair<QString, QString>> query{{QStringLiteral("t"), QString::number(t)}};
  for (const auto& address : UpdateTransport::httpsOnly(m_config.otaManifestUrlsForFile(file))) {
    const QUrl url = support::http::withQuery(QUrl(QString::fromStdString(address)), query);
    probe.url = url.toString().toStdString();
    auto request = HttpRequest::get(url);
    request.headers.set("Cache-Control", kNoCache);
    request.headers.set("Pragma", "no-cache");
    request.headers.set("Expires", "0");
    request.options.receiveTimeout = m_options.manifestTimeout;
    try {
      probe.answer = co_await m_http->send(std::move(request));
      // Forgets the failure of an earlier address, which walkProbes would otherwise act on.
      probe.failure = nullptr;
      co_return probe;
    } catch (...) {
      probe.failure = std::current_exception();
    }
    probe.unreachable = UpdateTransport::movesOn(probe.failure);
    if (!probe.unreachable) co_return probe;
  }
  co_return probe;
}

QCoro::Task<UpdateCheckResult> AppUpdateRepository::walkProbes(std::string current,
                                                               data::UpdateSettings settings) {
  const auto files = data::UpdateConfig::manifestFilesForWindows(settings.channel);
  const std::int64_t t = m_options.clock->nowMs();
  std::vector<QCoro::Task<Probe>> running;
  // A QCoro task runs from its creation up to its first suspension, so the files are already being
  // asked before the first task is awaited. The results are collected in the order of files, not
  // of arrival.
  for (const auto& file : files) running.push_back(_probeManifest(t, file));
  std::vector<Probe> probes;
  for (auto& task : running) probes.push_back(co_await std::move(task));

  for (const auto& probe : probes) {
    // A failure that does not merely mark its file unreachable ends the check, even when another
    // file answered.
    if (probe.failure && !probe.unreachable) std::rethrow_exception(probe.failure);
  }
  std::optional<data::AppUpdateManifest> best;
  std::optional<std::string> remoteVersion;
  std::optional<std::string> firstInvalid;
  std::exception_ptr firstTransport;
  bool sawValid = false;
  for (const auto& probe : probes) {
    if (!probe.answer) {
      if (probe.failure && !firstTransport) firstTransport = probe.failure;
      continue;
    }
    const auto doc = UpdateTransport::objectBody(*probe.answer);
    if (!doc) continue;
    auto manifest = data::AppUpdateManifest::fromJson(doc->root());
    if (auto invalid = _validateManifest(manifest)) {
      if (!firstInvalid) firstInvalid = std::move(invalid);
      continue;
    }
    if (!sawValid) {
      sawValid = true;
      remoteVersion = manifest.version;
    }
    // If two files offer 1.4 and then 1.5, and both count as newer than the running version, 1.4
    // is taken first and 1.5 then replaces it. In the reverse order 1.4 fails the comparison with
    // best and 1.5 stays.
    if (_isNewer(manifest.version, current) &&
        (!best || _isNewer(manifest.version, best->version))) {
      remoteVersion = manifest.version;
      best = std::move(manifest);
    }
  }
  if (!sawValid) {
    if (firstTransport) std::rethrow_exception(firstTransport);
    throw std::runtime_error(kUnreachable);
  }
  // A valid manifest was seen but offers nothing newer, while another file's manifest was invalid:
  // that problem is reported, and the time of the check is not saved.
  if (firstInvalid && !best) {
    co_return UpdateCheckResult{.currentVersion = current,
                                .remoteVersion = remoteVersion,
                                .error = firstInvalid,
                                .updateChannel = settings.channel};
  }
  // Named first: GCC 12 mishandles temporaries that live across a co_await.
  const auto checked = settings.copyWith({}, {}, {}, m_options.clock->nowMs());
  co_await m_settingsDao.saveSettings(checked);
  co_return UpdateCheckResult{.currentVersion = current,
                              .remoteVersion = remoteVersion,
                              .manifest = best,
                              .updateChannel = settings.channel};
}

QCoro::Task<UpdateCheckResult> AppUpdateRepository::checkForUpdate() {
  const std::string current = co_await currentVersion();
  const data::UpdateSettings settings = co_await getSettings();
  // Only the walk is guarded. A failure while reading the settings above reaches the caller; a
  // failure of the walk is logged and comes back as a result with an error text and no manifest.
  std::exception_ptr failure;
  try {
    co_return co_await walkProbes(current, settings);
  } catch (...) {
    failure = std::current_exception();
  }
  qCWarning(lcAppUpdate).noquote() << QString::fromStdString(
      "Update check failed: " + support::log::redact(UpdateTransport::describe(failure)));
  co_return UpdateCheckResult{.currentVersion = current,
                              .error = data::UserFacingError::message(failure, "ota")};
}

// The time stamp changes the address from one request to the next, so a cache keyed by address
// does not answer with an older file. Of a 64-digit digest the first 12 characters are added;
// substr takes a shorter text whole.
QUrl AppUpdateRepository::withCacheBuster(const std::string& address,
                                          const std::string& sha256) const {
  const std::vector<std::pair<QString, QString>> query{
      {QStringLiteral("t"), QString::number(m_options.clock->nowMs())},
      {QStringLiteral("sha"), QString::fromStdString(sha256.substr(0, 12))}};
  return support::http::withQuery(QUrl(QString::fromStdString(address)), query);
}

// Streams one https address into target, or throws and removes the partial file. The size limit is
// tested twice: on the announced length before reading, and on the bytes received, because a
// server may announce no length or send more. Whether the content is right is left to the callers,
// which compare the digest.
QCoro::Task<void> AppUpdateRepository::downloadTo(
    QUrl address, QString target, std::chrono::milliseconds timeout,
    std::function<void(DownloadProgress)> onProgress) {
  if (address.scheme() != QStringLiteral("https") || address.host().isEmpty()) {
    throw data::AppUpdateException("the package address is not an https address");
  }
  QDir().mkpath(QFileInfo(target).absolutePath());
  QFile::remove(target);
  QFile file(target);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw data::AppUpdateException("the update folder cannot be written");
  }
  const std::int64_t cap = m_options.maxDownloadBytes;
  std::exception_ptr failure;
  try {
    auto request = HttpRequest::get(address);
    request.headers.set("Cache-Control", kNoCache);
    request.headers.set("Pragma", "no-cache");
    request.options.receiveTimeout = timeout;
    request.options.bodyMode = support::http::BodyMode::streamed;
    const HttpResponse response = co_await m_http->send(std::move(request));
    const auto announced = response.stream->expectedLength();
    if (announced && *announced > cap) {
      response.stream->cancel(QStringLiteral("too large"));
      throw data::AppUpdateException("the download is larger than allowed");
    }
    std::int64_t received = 0;
    while (auto chunk = co_await response.stream->next()) {
      received += chunk->size();
      if (received > cap) {
        response.stream->cancel(QStringLiteral("too large"));
        throw data::AppUpdateException("the download is larger than allowed");
      }
      if (file.write(*chunk) != chunk->size()) {
        throw data::AppUpdateException("the update file could not be written");
      }
      // A total of -1 stands for a length the server did not announce.
      if (onProgress) onProgress(DownloadProgress{received, announced.value_or(-1)});
    }
    // With 1000 bytes announced and 600 received this throws. Without an announced length, a short
    // download is found only by the callers' digest check.
    if (announced && received < *announced) {
      throw data::AppUpdateException("the download arrived incomplete");
    }
    // QFile buffers its writes, so a full disk may show only here.
    if (!file.flush()) throw data::AppUpdateException("the update file could not be written");
    file.close();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Closed first, because Windows does not normally delete a file that is still open.
    file.close();
    QFile::remove(target);
    std::rethrow_exception(failure);
  }
}

QCoro::Task<DownloadedApkInfo> AppUpdateRepository::downloadWindowsInstaller(
    data::AppUpdateManifest manifest, std::function<void(DownloadProgress)> onProgress) {
  if (support::text::trimmed(manifest.exe).empty()) {
    throw data::AppUpdateException(
        "Installer Windows indisponibil — folosiți sursa ZIP din Download Center.");
  }
  const QString target = installerPath();
  // downloadTo checks the address before it removes the old file, so without this line a refused
  // address would leave an earlier installer in place.
  QFile::remove(target);
  QUrl address = withCacheBuster(manifest.exe, manifest.sha256);
  co_await downloadTo(std::move(address), target, m_options.installerTimeout,
                      std::move(onProgress));
  const std::string digest = co_await sha256OfFileOnWorker(target);
  if (!digestMatches(digest, manifest.sha256)) {
    QFile::remove(target);
    throw data::AppUpdateException(unverifiedText());
  }
  co_return DownloadedApkInfo{target};
}

QCoro::Task<void> AppUpdateRepository::launchWindowsInstaller(QString path,
                                                              std::string expectedSha256,
                                                              std::function<bool()> stillWanted) {
  if (!QFileInfo(path).isFile()) {
    throw std::logic_error("Installer missing: " + path.toStdString());
  }
  // The file sat in the folder since its check: it is started only as it was verified.
  const std::string digest = co_await sha256OfFileOnWorker(path);
  if (!digestMatches(digest, expectedSha256)) {
    QFile::remove(path);
    throw data::AppUpdateException(unverifiedText());
  }
  // Asked after the hash, the last await before the start, so a caller that went away during
  // hashing gets no installer started. An empty function counts as wanted.
  if (stillWanted && !stillWanted()) co_return;
  m_options.launcher->start(path, installerArguments());
}

QCoro::Task<DownloadedApkInfo> AppUpdateRepository::downloadApk(data::AppUpdateManifest manifest) {
  const QString target = packagePath();
  QFile::remove(target);
  std::vector<std::string> candidates{manifest.apk};
  // The second candidate is the same package on the second panel host. With hosts A and B and a
  // package at A/p/x.apk, it is B/p/x.apk. With fewer than two https hosts, or a package
  // elsewhere, only the manifest's own address is tried.
  const auto origins = UpdateTransport::httpsOnly(m_options.operatorSettings.panelSyncHosts);
  if (origins.size() >= 2) {
    const std::string first = data::withoutTrailingSlashes(origins[0]);
    const std::string second = data::withoutTrailingSlashes(origins[1]);
    const std::string host = QUrl(QString::fromStdString(first)).host().toStdString();
    const auto at = manifest.apk.find(first);
    if (!host.empty() && manifest.apk.find(host) != std::string::npos && at != std::string::npos) {
      std::string other = manifest.apk;
      other.replace(at, first.size(), second);
      if (other != manifest.apk) candidates.push_back(std::move(other));
    }
  }
  std::exception_ptr last;
  std::string used;
  for (const auto& candidate : candidates) {
    const QUrl address = withCacheBuster(candidate, manifest.sha256);
    used = address.toString().toStdString();
    qCInfo(lcAppUpdate).noquote() << QString::fromStdString(
        support::log::redact("OTA download start url=" + used + " expected=" + manifest.version));
    last = nullptr;
    try {
      std::function<void(DownloadProgress)> noProgress;
      co_await downloadTo(address, target, m_options.packageTimeout, std::move(noProgress));
    } catch (...) {
      last = std::current_exception();
    }
    if (!last) break;
    // Only a failure that movesOn accepts leads to the next candidate; another one reaches the
    // caller unchanged. If the last candidate fails in an accepted way too, its failure is turned
    // into user-facing text after the loop.
    if (!UpdateTransport::movesOn(last)) std::rethrow_exception(last);
  }
  if (last) throw data::AppUpdateException(data::UserFacingError::message(last, "ota"));
  const std::string digest = co_await sha256OfFileOnWorker(target);
  if (!digestMatches(digest, manifest.sha256)) {
    QFile::remove(target);
    qCWarning(lcAppUpdate).noquote() << QString::fromStdString(support::log::redact(
        "OTA SHA mismatch expected=" + manifest.sha256 + " got=" + digest + " url=" + used));
    throw data::AppUpdateException(unverifiedText());
  }
  qCInfo(lcAppUpdate).noquote() << QString::fromStdString(support::log::redact(
      "Downloaded APK verified SHA256 OK expected=" + manifest.version + " url=" + used));
  co_return DownloadedApkInfo{target};
}

// On this platform the call ends in an exception either way: here for a missing file, otherwise
// from ApkInstaller. In the second case the downloaded package stays in the update folder.
QCoro::Task<void> AppUpdateRepository::installApk(QString path, std::string channel) {
  (void)channel;  // a package installer of its own would record it
  if (!QFileInfo(path).isFile()) {
    throw data::AppUpdateException("APK lipsă după descărcare: " + path.toStdString());
  }
  (void)ApkInstaller::runningApkPath();  // none here: nothing of the running program is kept
  ApkInstaller::install(path);
  co_return;
}

QCoro::Task<OtaRollbackState> AppUpdateRepository::loadRollbackState(bool fetchCatalog) {
  bool tv = false;
  // Without a function to ask, the rollback service is told that this is no TV.
  if (m_options.isTvDevice) {
    auto asking = m_options.isTvDevice();  // named: a temporary's frame leaks under GCC 12
    tv = co_await std::move(asking);
  }
  co_return co_await m_rollback.loadState(fetchCatalog, tv);
}

// A record that is not remote goes to the rollback service. A remote one is turned into a manifest
// with just the fields that downloadApk reads, so its package passes the same digest check as an
// update.
QCoro::Task<void> AppUpdateRepository::rollbackFromRecord(data::OtaInstallRecord record) {
  if (!record.isRemote()) {
    co_await m_rollback.installRollback(std::move(record));
    co_return;
  }
  data::AppUpdateManifest manifest;
  manifest.version = record.version;
  // Relies on isRemote() being true only for records that have an apk address.
  manifest.apk = *record.apk;
  manifest.sha256 = support::text::lowerAscii(record.sha256);
  const auto package = co_await downloadApk(std::move(manifest));
  co_await installApk(package.filePath, record.channel);
}

}  // namespace tarvio::settings
