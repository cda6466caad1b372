// inspect catalogue URL USER PASS DIR: loads the live, movie and series catalogues of a panel
// the way the screens first ask for them (categories, then the first list of each kind), once
// on the cache in DIR/tarvio.db as it is (cold when new) and once more with new repositories on
// the cache the first load left (warm), and prints the counts and times of each. When the panel
// is the loopback test panel, each line also gives the player API requests per action that the
// load sent, read from the panel's own request log. With --guide it then loads the whole live
// list and every channel's guide the way the player's guide asks for it, into the guide cache.
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "catalogue/catalogue_epg_channel_lookup.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "command.h"
#include "data/local/database_helper.h"
#include "panel/guide/epg_repository.h"
#include "panel/xtream_credentials.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_client.h"

namespace tarvio::inspect {

namespace {

using support::blockingWait;

using RequestCounts = std::map<std::string, int>;

struct Load {
  std::size_t categories = 0;
  std::size_t items = 0;
  std::int64_t total = 0;
  qint64 ms = 0;
};

// The loopback panel's request counts per action (TestPanel::kRequestCountsPath); none from any
// other panel.
class PanelRequestLog {
 public:
  explicit PanelRequestLog(const std::string& serverUrl)
      : m_url(QUrl(QString::fromStdString(serverUrl + "/test_panel/requests"))),
        m_client(quickOptions()) {}

  std::optional<RequestCounts> read() {
    if (m_absent) return std::nullopt;
    try {
      const auto response = blockingWait(m_client.get(m_url));
      const auto document = QJsonDocument::fromJson(response.body);
      if (response.declaresJson() && document.isObject()) {
        RequestCounts counts;
        const auto object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it)
          counts[it.key().toStdString()] = it.value().toInt();
        return counts;
      }
    } catch (const std::exception&) {
      // Not the loopback panel (or it is gone): the loads are not counted.
    }
    m_absent = true;
    return std::nullopt;
  }

 private:
  static support::http::HttpClientOptions quickOptions() {
    support::http::HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(5);
    options.receiveTimeout = std::chrono::seconds(5);
    return options;
  }

  QUrl m_url;
  support::http::HttpClient m_client;
  bool m_absent = false;
};

void print(const char* pass, const char* kind, const Load& load,
           const std::optional<RequestCounts>& before, const std::optional<RequestCounts>& after) {
  std::printf("%s %-6s categories=%zu first_list=%zu total=%lld ms=%lld", pass, kind,
              load.categories, load.items, static_cast<long long>(load.total),
              static_cast<long long>(load.ms));
  if (!before || !after) {
    std::printf(" requests=uncounted\n");
    return;
  }
  int sent = 0;
  std::string perAction;
  for (const auto& [action, count] : *after) {
    const auto earlier = before->find(action);
    const int delta = count - (earlier == before->end() ? 0 : earlier->second);
    if (delta <= 0) continue;
    sent += delta;
    perAction +=
        " " + (action.empty() ? std::string("sign_in") : action) + "=" + std::to_string(delta);
  }
  std::printf(" requests=%d%s\n", sent, perAction.c_str());
}

// Every live channel's guide through the panel, stored in the guide cache.
void loadGuide(std::int64_t account, const panel::XtreamCredentials& credentials,
               const data::PlaybackUrls& urls, data::DatabaseHelper& database) {
  QElapsedTimer timer;
  timer.start();
  const auto groups = std::make_shared<catalogue::LiveChannelGroupService>();
  catalogue::LiveRepository repo(account, credentials, urls, false, database, groups);
  const auto streams = blockingWait(repo.getAllLiveStreams(true));  // the whole list, stored
  const auto guide = panel::EpgRepository::create(
      account, nullptr, credentials,
      {.database = &database,
       .lookup = std::make_shared<catalogue::CatalogueEpgChannelLookup>(groups)});
  std::size_t programmes = 0;
  for (const auto& stream : streams)
    programmes += blockingWait(guide->getGridForStream(stream.streamId, stream)).size();
  std::printf("guide  channels=%zu programmes=%zu ms=%lld\n", streams.size(), programmes,
              static_cast<long long>(timer.elapsed()));
}

}  // namespace

int catalogueCommand(const QStringList& argsIn) {
  QStringList args = argsIn;
  const bool guide = args.size() == 5 && args.back() == "--guide";
  if (guide) args.removeLast();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: inspect catalogue URL USER PASS DIR [--guide]\n");
    return kExitBadInput;
  }
  const panel::XtreamCredentials credentials{args[0].toStdString(), args[1].toStdString(),
                                             args[2].toStdString()};
  data::DatabaseHelper database(args[3]);
  try {
    auto db = blockingWait(database.database());
    // A second run on the same folder loads into the account the first one made.
    db->execute(
        "INSERT INTO accounts (server_url, username, password, display_name) "
        "VALUES (?, ?, '', 'inspect catalogue') ON CONFLICT (server_url, username) DO NOTHING",
        credentials.serverUrl, credentials.username);
    const auto id = db->queryValue("SELECT id FROM accounts WHERE server_url = ? AND username = ?",
                                   credentials.serverUrl, credentials.username);
    const auto account = std::get<std::int64_t>(id.value());
    const data::PlaybackUrls urls(credentials.serverUrl, credentials.username,
                                  credentials.password);
    PanelRequestLog log(credentials.serverUrl);
    const auto groups = std::make_shared<catalogue::LiveChannelGroupService>();
    for (const char* pass : {"cold", "warm"}) {
      QElapsedTimer timer;
      Load live;
      auto counted = log.read();
      // Times leave out the reads of the request log.
      const auto finish = [&](const char* pass, const char* kind, Load& load) {
        load.ms = timer.elapsed();
        auto now = log.read();
        print(pass, kind, load, counted, now);
        counted = std::move(now);
        timer.restart();
      };
      timer.start();
      {
        catalogue::LiveRepository repo(account, credentials, urls, false, database, groups);
        const auto categories = blockingWait(repo.getCategories());
        live.categories = categories.size();
        for (const auto& category : categories) {
          if (category.isVirtual) continue;
          live.items =
              blockingWait(repo.getStreamsForCategory(category.categoryId, category.categoryName))
                  .size();
          live.total = category.channelCount;
          break;
        }
      }
      finish(pass, "live", live);

      Load vod;
      {
        catalogue::VodRepository repo(account, credentials, urls, false, database);
        vod.categories = blockingWait(repo.getCategories()).size();
        const auto page =
            blockingWait(repo.getMoviesPage(catalogue::VodRepository::kAllId, std::nullopt));
        vod.items = page.movies.size();
        vod.total = page.totalCount;
      }
      finish(pass, "movies", vod);

      Load series;
      {
        catalogue::SeriesRepository repo(account, credentials, false, database);
        series.categories = blockingWait(repo.getCategories()).size();
        series.items = blockingWait(repo.getSeriesForCategory(catalogue::SeriesRepository::kAllId,
                                                              std::nullopt, false, 200))
                           .size();
        series.total =
            blockingWait(repo.countSeriesForCategory(catalogue::SeriesRepository::kAllId));
      }
      finish(pass, "series", series);
    }
    if (guide) loadGuide(account, credentials, urls, database);
  } catch (const std::exception& error) {
    // Panel errors carry no credentials; the text is the client's own.
    std::fprintf(stderr, "inspect: %s\n", error.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tarvio::inspect
