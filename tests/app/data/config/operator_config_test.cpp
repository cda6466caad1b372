/*
 * Checks how operator settings are read from JSON and how other configuration code turns them, or
 * a version text, into addresses, manifest names and feature switches. The settings tests feed
 * good and bad values together and expect bad ones to be dropped singly, with their key logged
 * where a test captures the log. The address tests build settings directly and compare whole
 * lists, so order and duplicates count. Tests that inspect the log start the capture before the
 * read they are about.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/data/local/temp_store.h"
#include "app/data/records/record_test_util.h"
#include "data/app_version.h"
#include "data/config/cinema_shell_config.h"
#include "data/config/intro_catalog_config.h"
#include "data/config/operator_settings.h"
#include "data/config/panel_api_config.h"
#include "data/config/update_config.h"
#include "support/json/document.h"
#include "support/log_capture.h"

using namespace tarvio::data;
using tarvio::data::test::readAs;
using tarvio::data::test::writeFile;
using Urls = std::vector<std::string>;

namespace {

// The JSON texts below spell this value out again, so a change here has to be made there too. The
// log tests search for its first word.
constexpr const char* kKey = "quiet-river-stone";

// Fills only the two host settings; all others keep their defaults, so a test using it depends on
// nothing else.
OperatorSettings hosts(std::vector<std::string> panelHosts, std::string extra = {}) {
  return OperatorSettings{.panelApiHosts = std::move(panelHosts),
                          .panelApiExtraHost = std::move(extra)};
}

}  // namespace

TEST(OperatorSettings, ReadsEveryValueAndDropsWhatCannotBeUsed) {
  const auto s = readAs<OperatorSettings>(R"json({
    "panel_api_hosts": ["https://a.example", "ftp://b.example", 7, "http://c.example:8080/"],
    "panel_api_extra_host": "javascript:alert(1)",
    "trailer_keys_host": "https://keys.example",
    "trailer_keys_excluded_host_mark": "mirror",
    "update_download_host": "https://dl.example",
    "panel_sync_hosts": "https://sync.example",
    "app_key": "quiet-river-stone",
    "backend_hosts": ["http://edge1.example:8080", "edge2.example"],
    "emergency_backend_hosts": ["http://edge1.example:8080"],
    "backend_host_scores": {"edge1.example": 86.1, "edge2.example": 85, "edge3.example": "x"},
    "operator_panel_domains": [" Panel.Example ", "http://x.example", 3],
    "live_category_icon_host": "https://img.example",
    "live_logo_image_host": "imghost",
    "live_epg_ids": {"pilot": {"pro tv": "protv.ro"}},
    "operator_domains": [" Tarvio.Example ", "", 5, "bad domain", "op-2.example"],
    "home_live_strip_epg_ids": [" ProTV.ro", "antena1.ro"],
    "excluded_backend_hosts": "old.example"
  })json");
  // Trimmed and put in lower case. The entry with a scheme is not a bare domain and the number is
  // not a text, so both are dropped without losing the good one.
  EXPECT_EQ(s.operatorPanelDomains, (Urls{"panel.example"}));
  EXPECT_EQ(s.liveCategoryIconHost, "https://img.example");
  EXPECT_EQ(s.liveLogoImageHost, "imghost");
  // Only the host of an address counts: scheme and port are ignored, and so is case.
  EXPECT_TRUE(s.isOperatorPanel("http://PANEL.example:8080"));
  EXPECT_TRUE(s.isOperatorPanel("tv.panel.example"));
  // A subdomain matches only after a dot, so "tv.panel.example" passes while "otherpanel.example",
  // which merely ends in the same letters, does not. The next case shows that the domain must also
  // stand at the end.
  EXPECT_FALSE(s.isOperatorPanel("http://otherpanel.example"));
  EXPECT_FALSE(s.isOperatorPanel("http://panel.example.evil.test"));
  EXPECT_FALSE(s.isOperatorPanel(""));
  // The trailing slash is kept: reading only filters the entries, and PanelApiConfig folds slashes
  // when it builds addresses.
  EXPECT_EQ(s.panelApiHosts, (Urls{"https://a.example", "http://c.example:8080/"}));
  EXPECT_EQ(s.panelApiExtraHost, "");
  EXPECT_EQ(s.trailerKeysHost, "https://keys.example");
  EXPECT_EQ(s.trailerKeysExcludedHostMark, "mirror");
  EXPECT_EQ(s.updateDownloadHost, "https://dl.example");
  EXPECT_TRUE(s.panelSyncHosts.empty());  // a text where a list belongs
  EXPECT_EQ(s.appKey, kKey);
  // "edge2.example" has no scheme and is dropped, although the same bare form is accepted as a key
  // in the score table.
  EXPECT_EQ(s.backendHosts, (Urls{"http://edge1.example:8080"}));
  EXPECT_EQ(s.emergencyBackendHosts, (Urls{"http://edge1.example:8080"}));
  // The score given as a text is dropped with its host, and the other two keep the order of the
  // file. The whole number 85 reads as 85.0.
  ASSERT_EQ(s.backendHostScores.size(), 2u);
  EXPECT_EQ(s.backendHostScores[0].first, "edge1.example");
  EXPECT_DOUBLE_EQ(s.backendHostScores[0].second, 86.1);
  EXPECT_DOUBLE_EQ(s.backendHostScores[1].second, 85.0);
  // Of five entries two remain: the empty text, the number and the name with a blank in it cannot
  // be domains.
  EXPECT_EQ(s.operatorDomains, (Urls{"tarvio.example", "op-2.example"}));
  EXPECT_EQ(s.homeLiveStripEpgIds, (Urls{"protv.ro", "antena1.ro"}));
  EXPECT_TRUE(s.excludedBackendHosts.empty());  // a text where a list belongs
  // Both lists are optional: empty ones strip and exclude nothing.
  EXPECT_EQ(s.missingValues(), (Urls{"panel_sync_hosts"}));
}

TEST(OperatorSettings, LiveEpgIdsOfTheWrongKindAreDroppedByKey) {
  tarvio::test::LogCapture log;
  const auto s = readAs<OperatorSettings>(R"json({"live_epg_ids": {
    "pilot": {" Pro TV ": " ProTV.RO ", "hbo": 7, "acasa": ["acasa.ro", ""], "digi 24": []},
    "aliases": ["not", "an", "object"],
    "archive": {"acasa": ["acasa.ro", "acasatv.ro"]}
  }})json");
  using Group = LiveEpgIds::Group;
  // A single text becomes a list of one, trimmed and in lower case like its key. "acasa" is
  // dropped whole because one of its two ids is empty, and "digi 24" because its list has none.
  EXPECT_EQ(s.liveEpgIds.pilot, (Group{{"pro tv", {"protv.ro"}}}));
  EXPECT_TRUE(s.liveEpgIds.aliases.empty());
  // The same name with two good ids is kept here, so a bad entry in one group does not affect
  // another.
  EXPECT_EQ(s.liveEpgIds.archive, (Group{{"acasa", {"acasa.ro", "acasatv.ro"}}}));
  // Each dropped entry is logged under its full dotted path, so an operator can find it in the
  // file.
  for (const char* key : {"live_epg_ids.pilot.hbo", "live_epg_ids.pilot.acasa",
                          "live_epg_ids.pilot.digi 24", "live_epg_ids.aliases"}) {
    EXPECT_TRUE(log.text().contains(QLatin1String(key))) << key;
  }
  EXPECT_EQ(readAs<OperatorSettings>(R"json({"live_epg_ids": "x"})json").liveEpgIds, LiveEpgIds{});
}

TEST(OperatorSettings, TheApplicationKeyIsNeverLogged) {
  QTemporaryDir dir;
  const QString broken = dir.filePath("broken.json");
  // Malformed JSON whose text holds the key: the parse failure must not quote it.
  writeFile(broken, QByteArray(R"({"app_key": ")") + kKey + R"(", "panel_api_hosts": [)");
  // This file is well-formed JSON, so it passes the parser and the value itself has to be refused;
  // the first file fails earlier, in parsing.
  const QString unusable = dir.filePath("unusable.json");
  writeFile(unusable, QByteArray(R"({"app_key": "quiet river stone"})"));

  tarvio::test::LogCapture log;
  // A file that cannot be parsed gives the defaults instead of an exception, and so does an absent
  // one below.
  EXPECT_EQ(OperatorSettings::loadFile(broken), OperatorSettings{});
  const auto s = OperatorSettings::loadFile(unusable);
  EXPECT_EQ(s.appKey, "");  // a blank could split a header line
  EXPECT_EQ(OperatorSettings::loadFile(dir.filePath("absent.json")), OperatorSettings{});
  // Both keys begin with this word, so one search covers the parse failure and the refused value.
  EXPECT_FALSE(log.text().contains("quiet"));
  EXPECT_TRUE(log.text().contains("app_key"));  // the setting is named, its value never
}

TEST(OperatorSettings, TheShowDatabaseIsPublicUnlessNamedAndTheMovieKeyIsASecret) {
  const auto read = [](const char* json) {
    // Kept in a local variable so that the document is still alive while fromJson walks its root.
    const auto doc = tarvio::support::json::Document::parse(json);
    return OperatorSettings::fromJson(doc.root());
  };
  EXPECT_EQ(read("{}").tvmazeBaseUrl, "https://api.tvmaze.com");
  EXPECT_EQ(read("{}").tmdbApiKey, "");
  // An explicit empty text stays empty; only an absent key brings the public default.
  EXPECT_EQ(read(R"({"tvmaze_base_url": ""})").tvmazeBaseUrl, "");
  EXPECT_EQ(read(R"({"tvmaze_base_url": "http://127.0.0.1:9"})").tvmazeBaseUrl,
            "http://127.0.0.1:9");
  EXPECT_EQ(read(R"({"tmdb_api_key": "a1b2c3"})").tmdbApiKey, "a1b2c3");

  // Started after the valid reads, so the log holds only what the two refused values below cause.
  tarvio::test::LogCapture log;
  // A refused address leaves the setting empty and does not fall back to the public default.
  EXPECT_EQ(read(R"({"tvmaze_base_url": "file:///etc/passwd"})").tvmazeBaseUrl, "");
  EXPECT_EQ(read(R"({"tmdb_api_key": "quiet river"})").tmdbApiKey, "");
  EXPECT_FALSE(log.text().contains("quiet"));
  EXPECT_TRUE(log.text().contains("tmdb_api_key"));
}

TEST(OperatorSettings, PipedInstancesAreHttpAddressesAndOptional) {
  const auto read = [](const char* json) {
    const auto doc = tarvio::support::json::Document::parse(json);
    return OperatorSettings::fromJson(doc.root()).pipedApiInstances;
  };
  using Urls = std::vector<std::string>;
  EXPECT_EQ(read("{}"), Urls{});
  // Plain http on a loopback address is accepted; the ftp entry alone is dropped and the order of
  // the others is kept.
  EXPECT_EQ(read(R"({"piped_api_instances": ["https://p1.example", "ftp://p2.example",
                                             "http://127.0.0.1:9"]})"),
            (Urls{"https://p1.example", "http://127.0.0.1:9"}));
}

TEST(OperatorSettings, TheEnvironmentNamesAnotherFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("trial.json");
  writeFile(path,
            R"({"panel_sync_hosts": ["http://127.0.0.1:9"], "app_key": "quiet-river-stone"})");
  // The environment belongs to the whole process, so the old value is kept and put back below. The
  // checks in between are EXPECTs, which let the test run on to that step even when one fails.
  const QByteArray before = qgetenv(OperatorSettings::kPathVariable);
  qputenv(OperatorSettings::kPathVariable, path.toUtf8());
  EXPECT_EQ(OperatorSettings::defaultFilePath(), path);
  const auto s = OperatorSettings::loadFile(OperatorSettings::defaultFilePath());
  // Unset before the next check, because the built-in path is used only without the variable.
  qunsetenv(OperatorSettings::kPathVariable);
  EXPECT_TRUE(OperatorSettings::defaultFilePath().endsWith("/data/operator_settings.json"));
  if (!before.isEmpty()) qputenv(OperatorSettings::kPathVariable, before);
  EXPECT_EQ(s.panelSyncHosts, (Urls{"http://127.0.0.1:9"}));
  EXPECT_EQ(s.appKey, kKey);
}

TEST(PanelApiConfig, BuildsOneAddressPerHostInOrder) {
  struct Case {
    const char* name;
    OperatorSettings settings;
    const char* path;
    Urls expected;
  };
  const Case cases[] = {
      {"path without its slash",
       hosts({"https://a.example", "https://b.example"}),
       "api/x.php",
       {"https://a.example/api/x.php", "https://b.example/api/x.php"}},
      {"trailing slashes fold into one host",
       hosts({"https://a.example//", "https://a.example"}),
       "/x",
       {"https://a.example/x"}},
      {"extra host after the fixed ones",
       hosts({"https://a.example"}, "https://z.example/"),
       "/x",
       {"https://a.example/x", "https://z.example/x"}},
      {"extra host equal to a fixed one",
       hosts({"https://a.example"}, "https://a.example"),
       "/x",
       {"https://a.example/x"}},
      {"nothing configured", OperatorSettings{}, "/x", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PanelApiConfig(c.settings).apiUrls(c.path), c.expected);
  }
  EXPECT_EQ(PanelApiConfig(hosts({"https://a.example"})).topContentUrls(),
            (Urls{"https://a.example/api/v1/top_content.php"}));
}

TEST(PanelApiConfig, TrailerKeysAskTheirOwnHostFirst) {
  // The keys host is also listed as a panel host, to show what happens when it turns up twice.
  auto s = hosts({"https://mirror1.example", "https://main.example", "https://keys.example"});
  s.trailerKeysHost = "https://keys.example";
  s.trailerKeysExcludedHostMark = "mirror";
  const std::string path = "/api/v1/tmdb_trailer_keys.php";
  // The mirror is left out by its mark. The keys host leads and then appears again in its place
  // among the panel hosts, so this list, unlike apiUrls(), keeps the repeat.
  EXPECT_EQ(PanelApiConfig(s).tmdbTrailerKeysUrls(),
            (Urls{"https://keys.example" + path, "https://main.example" + path,
                  "https://keys.example" + path}));
  s.trailerKeysExcludedHostMark = "";  // an empty mark excludes nothing
  // One address for the keys host plus three for the panel hosts, the mirror now included.
  EXPECT_EQ(PanelApiConfig(s).tmdbTrailerKeysUrls().size(), 4u);
  s.trailerKeysHost = "";
  // Without a keys host the list simply starts with the first panel host.
  EXPECT_EQ(PanelApiConfig(s).tmdbTrailerKeysUrls().front(), "https://mirror1.example" + path);
}

TEST(IntroCatalogConfig, OneAddressPerPanelHostWithoutTheExtraHost) {
  const auto s =
      hosts({"https://a.example/", "https://a.example", "https://b.example"}, "https://z.example");
  // The first two hosts differ only by a slash and fold into one address; the extra host, which
  // apiUrls() would append, is left out.
  EXPECT_EQ(IntroCatalogConfig(s).catalogUrls(),
            (Urls{"https://a.example/downloads/skip_intro_catalog.json",
                  "https://b.example/downloads/skip_intro_catalog.json"}));
}

TEST(UpdateConfig, ManifestFilesPerDeviceAndChannel) {
  struct Case {
    const char* channel;
    Urls windows;
    Urls fireTv;
    Urls androidTv;
    const char* other;
  };
  // Channel names are matched with their case: "Beta" gets the Windows and Fire TV files of
  // "stable", not those of "beta". Its Android TV list has two files, as the longer list of four
  // belongs to "stable" exactly.
  const Case cases[] = {
      {"beta",
       {"latest-windows-beta.json", "latest-windows.json"},
       {"latest-firetv-beta.json", "latest-firetv-ui300.json"},
       {"latest-firetv-ui300.json", "latest-firetv-beta.json"},
       "latest-beta.json"},
      {"internal",
       {"latest-windows-internal.json", "latest-windows-beta.json"},
       {"latest-firetv.json", "latest-firetv-ui300.json"},
       {"latest-firetv-ui300.json", "latest-firetv-beta.json"},
       "latest.json"},
      {"stable",
       {"latest-windows.json", "latest-windows-beta.json"},
       {"latest-firetv.json", "latest-firetv-ui300.json"},
       {"latest-firetv-ui300.json", "latest-firetv-beta.json", "latest-firetv.json", "latest.json"},
       "latest.json"},
      {"Beta",
       {"latest-windows.json", "latest-windows-beta.json"},
       {"latest-firetv.json", "latest-firetv-ui300.json"},
       {"latest-firetv-ui300.json", "latest-firetv-beta.json"},
       "latest.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    EXPECT_EQ(UpdateConfig::manifestFilesForWindows(c.channel), c.windows);
    EXPECT_EQ(UpdateConfig::manifestFilesForFireTv(c.channel), c.fireTv);
    EXPECT_EQ(UpdateConfig::manifestFilesForAndroidTv(c.channel), c.androidTv);
    EXPECT_EQ(UpdateConfig::manifestFileFor(c.channel), c.other);
    // The flag pairs true/true and false/false both give the Fire TV list. True/false is checked
    // through manifestFileFor, which returns the head of the Android TV list.
    EXPECT_EQ(UpdateConfig::manifestFilesForTv(c.channel, true, true), c.fireTv);
    EXPECT_EQ(UpdateConfig::manifestFilesForTv(c.channel, false, false), c.fireTv);
    EXPECT_EQ(UpdateConfig::manifestFileFor(c.channel, true, false), c.androidTv.front());
  }
}

TEST(UpdateConfig, DownloadAddressesNeedTheirHost) {
  // The trailing slash of the host must not double up with the slash before "downloads".
  const UpdateConfig configured(OperatorSettings{.updateDownloadHost = "https://dl.example/"});
  EXPECT_EQ(configured.otaManifestUrlsForFile("latest-windows.json"),
            (Urls{"https://dl.example/downloads/latest-windows.json"}));
  EXPECT_EQ(configured.rollbackCatalogUrls(),
            (Urls{"https://dl.example/downloads/ota-rollback-catalog.json"}));
  // Without a host the list is empty, so a caller never gets an address that lacks one.
  EXPECT_TRUE(UpdateConfig(OperatorSettings{}).rollbackCatalogUrls().empty());
}

TEST(CinemaShellConfig, VersionGates) {
  struct Case {
    const char* version;
    bool androidCosmicLine;
  };
  // The version must be on the 2.9 line with a third piece of at least 633. A "+12" or a fourth
  // piece changes nothing, "2.10.0" is newer but on another line, and a missing or non-numeric
  // third piece fails.
  const Case cases[] = {
      {"2.9.633", true}, {"2.9.633+12", true}, {"2.9.633.1", true},
      {"2.9.700", true}, {"2.9.632", false},   {"2.10.0", false},
      {"2.9", false},    {"2.9.x", false},     {" 2.9.633", false},  // does not start with "2.9."
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(isAndroidCosmicLine(c.version), c.androidCosmicLine);
  }
  EXPECT_TRUE(versionAtLeast("2.9.633", {2, 9, 633}));
  EXPECT_TRUE(versionAtLeast("2.9.633+12", {2, 9, 633}));
  EXPECT_TRUE(versionAtLeast("2.9.633.1", {2, 9, 633}));
  EXPECT_FALSE(versionAtLeast("2.9.632", {2, 9, 633}));
  // Decided by the first piece, 3 against 2, so the missing ones do not matter. Unlike the line
  // check above, this is a plain comparison and a newer line passes.
  EXPECT_TRUE(versionAtLeast("3", {2, 9, 633}));
  EXPECT_FALSE(versionAtLeast("2.9", {2, 9, 633}));  // missing pieces count 0

  // The version is pinned here, so raising it means changing this line as well.
  EXPECT_EQ(kAppVersion, "300.2.179+3257");
  EXPECT_TRUE(cosmicHomeEnabled());
  EXPECT_TRUE(cinemaBackdropEnabled());
  EXPECT_TRUE(cosmicShellBackdropEnabled());
  // "30.0" is above 2.9.633 yet closes all three gates, so none of them is a plain at-least check
  // against that version.
  EXPECT_FALSE(cosmicHomeEnabled("30.0"));
  EXPECT_FALSE(cinemaBackdropEnabled("30.0"));
  EXPECT_FALSE(cosmicShellBackdropEnabled("30.0"));
  // A version on the 2.9 line separates the gates: the shell backdrop opens while the home stays
  // closed.
  EXPECT_FALSE(cosmicHomeEnabled("2.9.700"));
  EXPECT_TRUE(cosmicShellBackdropEnabled("2.9.700"));
}

TEST(OperatorSettings, TheRadioDirectoryDefaultsToItsPublicServers) {
  const auto defaults = readAs<OperatorSettings>("{}");
  EXPECT_EQ(defaults.radioDirectoryBases.size(), 3u);
  // By default the discovery address is also the last of the three servers, so a change to one
  // default has to keep the other in step.
  EXPECT_EQ(defaults.radioDirectoryBases.back(), defaults.radioDirectoryDiscoveryBase);
  EXPECT_EQ(defaults.radioDirectoryBlockedHosts.size(), 4u);

  const auto chosen = readAs<OperatorSettings>(R"json({
    "radio_directory_bases": ["https://r1.example", "ftp://r2.example", 3],
    "radio_directory_blocked_hosts": ["Old.Example", "not a host"],
    "radio_directory_discovery_base": "https://r1.example"
  })json");
  // A list in the file replaces the default servers instead of adding to them, and its unusable
  // entries are dropped singly.
  EXPECT_EQ(chosen.radioDirectoryBases, Urls{"https://r1.example"});
  // Put in lower case like the domain lists; the entry with blanks cannot be a host.
  EXPECT_EQ(chosen.radioDirectoryBlockedHosts, Urls{"old.example"});
  EXPECT_EQ(chosen.radioDirectoryDiscoveryBase, "https://r1.example");
  // An explicit empty list stays empty, so an operator can switch the default servers off; only an
  // absent key brings them in.
  EXPECT_TRUE(
      readAs<OperatorSettings>(R"({"radio_directory_bases": []})").radioDirectoryBases.empty());
}
