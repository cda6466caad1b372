#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>

#include "radio/records/radio_browser_country.h"
#include "radio/records/radio_browser_station.h"
#include "radio/records/radio_browser_tag.h"
#include "support/http/http_client.h"
#include "support/time/clock.h"

namespace tarvio::radio {

// The one client of the public radio directory: every request runs through one failover loop
// over the mirror bases (last good, preferred, discovered, built-in); the mirror that answers is
// remembered and saved as the preferred one for the next run. UI thread only. A request that
// outlives the client is fine: the client's state lives until its last request ends.
class RadioBrowserApiClient {
 public:
  static constexpr const char* kPreferredMirrorFileName = "radio_browser_mirror.txt";
  static constexpr std::int64_t kDiscoveryLifetimeMs = 30LL * 60 * 1000;
  // More mirrors than the directory has: a longer server list is cut here.
  static constexpr std::size_t kMaxDiscoveredBases = 32;
  // Far above any real directory answer (the country list is about 50 KB).
  static constexpr std::int64_t kMaxBodyBytes = 8LL * 1024 * 1024;

  struct Options {
    std::vector<std::string> builtInBases;  // tried last, in order
    std::vector<std::string> blockedHosts;  // never used, whatever names them
    std::string discoveryBase;              // asked for /json/servers; empty: no discovery
    QString appSupportFolder;               // holds the preferred-mirror file; empty: no file
    const support::Clock* clock = &support::Clock::system();
    std::chrono::milliseconds connectTimeout{12000};
    std::chrono::milliseconds receiveTimeout{25000};
    std::chrono::milliseconds discoveryReceiveTimeout{12000};
  };

  explicit RadioBrowserApiClient(Options options);
  ~RadioBrowserApiClient();
  RadioBrowserApiClient(const RadioBrowserApiClient&) = delete;
  RadioBrowserApiClient& operator=(const RadioBrowserApiClient&) = delete;

  // The directory's public servers and the operator's choices of them.
  static Options optionsFromOperatorSettings(QString appSupportFolder);

  // Runs on every request just before it is sent (tests put a loopback port there).
  void addRequestInterceptor(support::http::HttpClient::RequestInterceptor interceptor);

  // Each fails with RadioBrowserApiException when no mirror answers.
  QCoro::Task<std::vector<RadioBrowserCountry>> getCountries();
  // Only a code of two letters A-Z (after trimming and upper-casing) is asked; any other gives
  // an empty list with no request.
  QCoro::Task<std::vector<RadioBrowserStation>> getByCountryCode(std::string code);
  QCoro::Task<std::vector<RadioBrowserTag>> getTags(int limit);
  QCoro::Task<std::vector<RadioBrowserStation>> getTopVoted(int limit);
  // A blank query gives an empty list with no request.
  QCoro::Task<std::vector<RadioBrowserStation>> search(std::string query);
  QCoro::Task<std::vector<RadioBrowserStation>> getByTag(std::string tag);
  QCoro::Task<std::vector<RadioBrowserStation>> searchHasExtendedInfo(int limit);
  // Name, tag and exact-tag searches at once, merged by uuid; never fails.
  QCoro::Task<std::vector<RadioBrowserStation>> searchManele(int limit);
  // Registers a play; only a uuid of hex digits and dashes is sent. Never fails.
  QCoro::Task<void> registerClick(std::string stationuuid);
  // Forgets the last good, preferred and discovered mirrors and deletes the file.
  void resetMirrorSelection();

  // scheme://host of the text (https put in front when it has no scheme), or none: unparseable,
  // no host, a blocked host, or, when `strict`, not https or with user info.
  static std::optional<std::string> _normalizeBase(std::string_view text,
                                                   const std::vector<std::string>& blockedHosts,
                                                   bool strict = false);
  bool _isBlocked(std::string_view address) const;
  // The bases in the order the next request tries them.
  QCoro::Task<std::vector<std::string>> _orderedBases();
  std::string _userAgent() const;
  QString _prefsFileHandle() const;
  std::optional<std::string> lastGoodBase() const;
  std::optional<std::string> preferredBase() const;

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace tarvio::radio
