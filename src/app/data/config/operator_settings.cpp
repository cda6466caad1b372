/*
 * Turns one JSON settings file into a typed value and drops what it cannot use instead of failing.
 * current() does this once: defaultFilePath() picks the file, loadFile() parses it and fromJson()
 * fills the fields through small readers. These share one pattern: an absent key gives an empty
 * value silently, while a value of the wrong kind gives an empty value and a log line naming the
 * key. After loading, missingValues() lists what stayed empty, so a dropped value and an unset one
 * look the same there.
 */
#include "data/config/operator_settings.h"

#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include "data/config/address_list.h"
#include "data/operator_log.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/text/text_functions.h"

namespace tarvio::data {

using support::json::Value;
using support::text::lowerTrimmed;

namespace {

// Takes the key and a reason but not the value, so a caller cannot leak a secret through it by
// accident. The lengths are passed on because a string_view need not end in a null.
void logDropped(std::string_view key, std::string_view why) {
  qCWarning(lcOperatorSettings).noquote()
      << "setting" << QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))
      << "ignored:" << QString::fromUtf8(why.data(), static_cast<qsizetype>(why.size()));
}

// An empty text means "not set" and is returned without a log line, so a template file with ""
// entries stays quiet. Only a non-empty text that fails the address check is reported.
std::string address(const Value& object, std::string_view key) {
  const Value v = object[key];
  if (v.isAbsent()) return {};
  if (!v.isString()) {
    logDropped(key, "not a text");
    return {};
  }
  const std::string text(*v.string());
  if (text.empty()) return {};
  if (!isHttpAddress(text)) {
    logDropped(key, "not an http or https address");
    return {};
  }
  return text;
}

// The entries of the list under `key` that `convert` keeps (it gives none for the others, each
// logged as `dropped`). An absent key gives an empty list; another kind of value is logged.
template <class Convert>
std::vector<std::string> listOf(const Value& object, std::string_view key, std::string_view dropped,
                                Convert convert) {
  const Value v = object[key];
  if (v.isAbsent()) return {};
  if (!v.isArray()) {
    logDropped(key, "not a list");
    return {};
  }
  std::vector<std::string> list;
  for (const Value element : v.elements()) {
    // A rejected entry costs only itself: of three entries with a bad second one, the first and
    // third stay, in file order. Duplicates are kept here.
    if (auto kept = convert(element)) {
      list.push_back(std::move(*kept));
    } else {
      logDropped(key, dropped);
    }
  }
  return list;
}

std::vector<std::string> addressList(const Value& object, std::string_view key) {
  return listOf(object, key, "an entry that is not an http or https address",
                [](const Value& e) -> std::optional<std::string> {
                  if (e.isString() && isHttpAddress(*e.string())) return std::string(*e.string());
                  return std::nullopt;
                });
}

// Host or domain names, trimmed and lower-cased.
std::vector<std::string> nameList(const Value& object, std::string_view key) {
  return listOf(
      object, key, "an entry that is not a host name",
      [](const Value& e) -> std::optional<std::string> {
        if (!e.isString()) return std::nullopt;
        const std::string_view text = *e.string();
        const QString name =
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toLower();
        // Runs on the trimmed, lower-cased name, since the pattern holds no capitals. It wants
        // non-empty labels joined by single dots: " Edge1.Example " is kept as "edge1.example",
        // while "a..b", "a:8080" and "digi 4k" are dropped. An address with a scheme fails too,
        // because of its colon and slashes.
        static const QRegularExpression hostName(QStringLiteral("^[a-z0-9_-]+(\\.[a-z0-9_-]+)*$"));
        if (!hostName.match(name).hasMatch()) return std::nullopt;
        return name.toStdString();
      });
}

// Returns the text exactly as written, neither trimmed nor checked. fromJson() therefore tests the
// two header keys itself afterwards.
std::string plainText(const Value& object, std::string_view key) {
  const Value v = object[key];
  if (v.isAbsent()) return {};
  if (!v.isString()) {
    logDropped(key, "not a text");
    return {};
  }
  return std::string(*v.string());
}

// A header value: printable ASCII without blanks, so it can never split or fold a header line.
bool isUsableKey(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key) {
    // Bytes above 0x7f are refused whether char is signed or not: they are either negative, so
    // below 0x21, or greater than 0x7e.
    if (c < 0x21 || c > 0x7e) return false;
  }
  return true;
}

// Keeps the file's order and takes whole and fractional numbers alike, so 86 and 86.1 both work.
// An integer for which int64() gives no value scores 0 instead of being dropped.
std::vector<std::pair<std::string, double>> scores(const Value& object, std::string_view key) {
  const Value v = object[key];
  if (v.isAbsent()) return {};
  if (!v.isObject()) {
    logDropped(key, "not an object");
    return {};
  }
  std::vector<std::pair<std::string, double>> list;
  for (const auto& member : v.members()) {
    if (member.value.isInteger()) {
      list.emplace_back(std::string(member.key),
                        static_cast<double>(member.value.int64().value_or(0)));
    } else if (member.value.isReal()) {
      list.emplace_back(std::string(member.key), *member.value.real());
    } else {
      logDropped(key, "a score that is not a number");
    }
  }
  return list;
}

// Reads one group into name and id-list pairs; a single id becomes a list of one. Log lines carry
// the full path, such as "live_epg_ids.pilot.pro tv", so the entry can be found in the file.
LiveEpgIds::Group idGroup(const Value& ids, std::string_view group) {
  const std::string where = "live_epg_ids." + std::string(group);
  const Value v = ids[group];
  if (v.isAbsent()) return {};
  if (!v.isObject()) {
    logDropped(where, "not an object");
    return {};
  }
  LiveEpgIds::Group entries;
  for (const auto& member : v.members()) {
    const std::string name = lowerTrimmed(member.key);
    std::vector<std::string> values;
    bool wellFormed = !name.empty();
    const auto take = [&](const Value& text) {
      const std::string id = text.isString() ? lowerTrimmed(*text.string()) : std::string();
      // One bad id spoils the whole entry: ["acasa.ro", 5] is dropped altogether, not shortened to
      // its first id, so no entry is ever stored incomplete.
      if (id.empty()) wellFormed = false;
      values.push_back(id);
    };
    // An empty list goes to the else branch on purpose of this test: it is no text there, which
    // makes the entry malformed. Without the size check it would be stored with no ids.
    if (member.value.isArray() && member.value.size() > 0) {
      for (const Value element : member.value.elements()) take(element);
    } else {
      take(member.value);
    }
    if (wellFormed) {
      entries.emplace_back(name, std::move(values));
    } else {
      logDropped(where + "." + std::string(member.key), "not an id or a list of ids");
    }
  }
  return entries;
}

}  // namespace

// Each group is read independently, so a malformed "aliases" leaves "pilot" and the others intact.
LiveEpgIds LiveEpgIds::fromJson(const Value& ids) {
  if (ids.isAbsent()) return {};
  if (!ids.isObject()) {
    logDropped("live_epg_ids", "not an object");
    return {};
  }
  return {.pilot = idGroup(ids, "pilot"),
          .alternatives = idGroup(ids, "alternatives"),
          .aliases = idGroup(ids, "aliases"),
          .dedicated4k = idGroup(ids, "dedicated_4k"),
          .derived = idGroup(ids, "derived"),
          .archive = idGroup(ids, "archive")};
}

OperatorSettings OperatorSettings::fromJson(const Value& o) {
  // The value returned here is not entirely empty: the member initialisers still supply the public
  // TV show and radio directory addresses.
  if (!o.isObject()) {
    qCWarning(lcOperatorSettings) << "operator settings are not a JSON object; none applied";
    return {};
  }
  // The initialisers must follow the order of the members' declarations. The radio directory
  // fields are left out so that they start with their public defaults. For tvmaze_base_url only an
  // absent key gives the public address; "" or an unusable address leaves it empty, which turns
  // the lookups off.
  OperatorSettings s{
      .panelApiHosts = addressList(o, "panel_api_hosts"),
      .panelApiExtraHost = address(o, "panel_api_extra_host"),
      .trailerKeysHost = address(o, "trailer_keys_host"),
      .trailerKeysExcludedHostMark = plainText(o, "trailer_keys_excluded_host_mark"),
      .updateDownloadHost = address(o, "update_download_host"),
      .panelSyncHosts = addressList(o, "panel_sync_hosts"),
      .appKey = plainText(o, "app_key"),
      .backendHosts = addressList(o, "backend_hosts"),
      .emergencyBackendHosts = addressList(o, "emergency_backend_hosts"),
      .backendHostScores = scores(o, "backend_host_scores"),
      .operatorPanelDomains = nameList(o, "operator_panel_domains"),
      .liveCategoryIconHost = address(o, "live_category_icon_host"),
      .liveLogoImageHost = plainText(o, "live_logo_image_host"),
      .liveEpgIds = LiveEpgIds::fromJson(o["live_epg_ids"]),
      .operatorDomains = nameList(o, "operator_domains"),
      .homeLiveStripEpgIds = nameList(o, "home_live_strip_epg_ids"),
      .excludedBackendHosts = nameList(o, "excluded_backend_hosts"),
      .tvmazeBaseUrl = o["tvmaze_base_url"].isAbsent() ? std::string(kPublicTvmazeBaseUrl)
                                                       : address(o, "tvmaze_base_url"),
      .tmdbApiKey = plainText(o, "tmdb_api_key"),
      .pipedApiInstances = addressList(o, "piped_api_instances"),
  };
  // The test is for the key's presence, not for a usable result. A present but empty or malformed
  // list replaces the defaults with an empty one, so the file can switch the public servers off;
  // the same holds for the two keys below.
  if (!o["radio_directory_bases"].isAbsent()) {
    s.radioDirectoryBases = addressList(o, "radio_directory_bases");
  }
  if (!o["radio_directory_blocked_hosts"].isAbsent()) {
    s.radioDirectoryBlockedHosts = nameList(o, "radio_directory_blocked_hosts");
  }
  if (!o["radio_directory_discovery_base"].isAbsent()) {
    s.radioDirectoryDiscoveryBase = address(o, "radio_directory_discovery_base");
  }
  // An empty key just means "not set" and is skipped, to avoid a misleading log line. A rejected
  // key is cleared, so missingValues() reports it as well.
  if (!s.appKey.empty() && !isUsableKey(s.appKey)) {
    logDropped("app_key", "not printable ASCII without blanks");
    s.appKey.clear();
  }
  if (!s.tmdbApiKey.empty() && !isUsableKey(s.tmdbApiKey)) {
    logDropped("tmdb_api_key", "not printable ASCII without blanks");
    s.tmdbApiKey.clear();
  }
  return s;
}

std::vector<std::string> OperatorSettings::publicRadioDirectoryBases() {
  return {"https://de1.api.radio-browser.info", "https://nl1.api.radio-browser.info",
          kPublicRadioDirectoryDiscoveryBase};
}

std::vector<std::string> OperatorSettings::publicRadioDirectoryBlockedHosts() {
  return {"at1.api.radio-browser.info", "fr1.api.radio-browser.info", "fi1.api.radio-browser.info",
          "us1.api.radio-browser.info"};
}

OperatorSettings OperatorSettings::loadFile(const QString& path) {
  QFile file(path);
  // Checked before opening so that a missing file, an ordinary case, is logged as information and
  // only an existing but unreadable one as a warning.
  if (!file.exists()) {
    qCInfo(lcOperatorSettings).noquote() << "no operator settings file at" << path;
    return {};
  }
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcOperatorSettings).noquote() << "operator settings file unreadable:" << path;
    return {};
  }
  const QByteArray text = file.readAll();
  try {
    const auto doc =
        support::json::Document::parse(std::string_view(text.constData(), text.size()));
    return fromJson(doc.root());
  } catch (const support::json::JsonError&) {
    // The parser's message may quote the text, and the text holds the key: say only where.
    qCWarning(lcOperatorSettings).noquote() << "operator settings file is not JSON:" << path;
    return {};
  }
}

QString OperatorSettings::defaultFilePath() {
  const QString named = qEnvironmentVariable(kPathVariable);
  // A variable that is set but empty counts as not set.
  if (!named.isEmpty()) return named;
  // Qt knows the program's directory only once the application object exists; before that the
  // working directory stands in. As current() keeps its first result, calling it too early fixes
  // that choice for the whole run.
  const QString programDir =
      QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  return QDir(programDir).filePath(QStringLiteral("data/") + QLatin1String(kFileName));
}

const OperatorSettings& OperatorSettings::current() {
  // The initialiser runs on the first call only, so later edits to the file or the environment
  // variable have no effect until a restart. The log line holds key names, never values.
  static const OperatorSettings settings = [] {
    OperatorSettings loaded = loadFile(defaultFilePath());
    const auto missing = loaded.missingValues();
    if (!missing.empty()) {
      QStringList names;
      for (const auto& name : missing) names << QString::fromStdString(name);
      qCInfo(lcOperatorSettings).noquote() << "not set:" << names.join(QStringLiteral(", "))
                                           << "- the features that need them stay idle";
    }
    return loaded;
  }();
  return settings;
}

bool OperatorSettings::isOperatorPanel(std::string_view serverUrl) const {
  QString text = QString::fromUtf8(serverUrl.data(), static_cast<qsizetype>(serverUrl.size()));
  // Without a scheme, QUrl would take the host in "host:8080" for the scheme and find no host. The
  // prefix makes "tv.example:8080" parse to the host "tv.example".
  if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("http://"));
  const std::string host = QUrl(text).host().toLower().toStdString();
  if (host.empty()) return false;
  for (const auto& domain : operatorPanelDomains) {
    // The added dot keeps the match on label borders: for the domain "b.c", the hosts "b.c" and
    // "a.b.c" match but "ab.c" does not. The domains must already be lower case, as nameList()
    // leaves them.
    if (host == domain || (host.size() > domain.size() && host.ends_with("." + domain))) {
      return true;
    }
  }
  return false;
}

// Lists a selection, not every empty field: optional values such as the extra panel host or the
// movie database key are left out.
std::vector<std::string> OperatorSettings::missingValues() const {
  std::vector<std::string> missing;
  if (panelApiHosts.empty()) missing.emplace_back("panel_api_hosts");
  if (trailerKeysHost.empty()) missing.emplace_back("trailer_keys_host");
  if (updateDownloadHost.empty()) missing.emplace_back("update_download_host");
  if (panelSyncHosts.empty()) missing.emplace_back("panel_sync_hosts");
  if (appKey.empty()) missing.emplace_back("app_key");
  if (backendHosts.empty()) missing.emplace_back("backend_hosts");
  if (operatorPanelDomains.empty()) missing.emplace_back("operator_panel_domains");
  if (liveCategoryIconHost.empty()) missing.emplace_back("live_category_icon_host");
  if (liveLogoImageHost.empty()) missing.emplace_back("live_logo_image_host");
  // The pilot group alone decides here; settings that hold only aliases still report live_epg_ids
  // as missing.
  if (liveEpgIds.pilot.empty()) missing.emplace_back("live_epg_ids");
  return missing;
}

}  // namespace tarvio::data
