#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

#include "saved_answers.h"
#include "test_catalogue.h"
#include "tls_identity.h"

namespace tarvio::test_panel {

// One account the panel knows.
struct TestAccount {
  std::string username;
  std::string password;
  std::string status = "Active";
  std::int64_t expDate = 1'893'456'000;  // Unix seconds (2030-01-01)
  int maxConnections = 1;
  int activeCons = 0;
  bool trial = false;
  // What user_info.username reports; none reports the name the request used. An empty text
  // reports "", and omitUsername leaves the key out.
  std::optional<std::string> reportedUsername{};
  bool omitUsername = false;
};

// What the panel does instead of its normal answer, for the requests a fault matches.
struct PanelFault {
  std::optional<int> status{};  // answer with this status (and the body below, or a short text)
  std::chrono::milliseconds delay{0};  // wait before answering
  bool hang = false;      // accept the request and never answer (until released or stopped)
  bool held = false;      // accept the request and answer as usual only once released
  bool truncate = false;  // announce the full length, send half, close
  // Answer 200 with a video type and a length, then send no byte (until released or stopped):
  // a reader of the headers alone is answered, a player's open never ends.
  bool stallBody = false;
  std::optional<std::string> body{};  // replace the body
  std::optional<std::string> contentType{};
  int times = -1;  // how many requests it hits; -1 for every one
  // A body of this many bytes ("[", blanks, "]") made while it is sent (never held whole), with
  // or without its Content-Length; 0 for none.
  std::int64_t hugeBytes = 0;
  bool announceLength = true;
  // That body sent gzip-coded (Content-Encoding: gzip): a few hundred kilobytes on the wire.
  bool gzipCoded = false;

  static PanelFault withStatus(int status) { return PanelFault{.status = status}; }
  static PanelFault delayed(std::chrono::milliseconds delay) { return PanelFault{.delay = delay}; }
  static PanelFault hanging() { return PanelFault{.hang = true}; }
  static PanelFault heldUntilReleased() { return PanelFault{.held = true}; }
  static PanelFault truncated() { return PanelFault{.truncate = true}; }
  static PanelFault stalledBody() { return PanelFault{.stallBody = true}; }
  static PanelFault malformedJson() {
    return PanelFault{.body = R"({"user_info":{"auth":1,"status":"Act)",
                      .contentType = "application/json"};
  }
  static PanelFault html() {
    return PanelFault{.body = "<html><body><h1>Welcome</h1></body></html>",
                      .contentType = "text/html"};
  }
  static PanelFault huge(std::int64_t bytes, bool announceLength, bool gzipCoded = false) {
    return PanelFault{.hugeBytes = bytes, .announceLength = announceLength, .gzipCoded = gzipCoded};
  }
  static PanelFault answer(std::string contentType, std::string body) {
    return PanelFault{.body = std::move(body), .contentType = std::move(contentType)};
  }
};

// How a redirect names its target.
enum class RedirectForm { absoluteUrl, absolutePath, relativePath };

// One request as the panel received it.
struct RecordedRequest {
  std::string method;
  std::string path;    // percent-decoded
  std::string target;  // as sent: path and query, still encoded
  // The query in the order sent, decoded the way PHP decodes it ("+" is a blank).
  std::vector<std::pair<std::string, std::string>> query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::string header(const std::string& name) const;  // "" when absent
  std::vector<std::string> queryKeys() const;
  std::optional<std::string> queryValue(const std::string& key) const;
};

// A loopback IPTV panel for tests and demos: the player API over a generated catalogue, stream
// addresses (live, movie, episode, timeshift) with byte ranges, redirect chains, and faults per
// path. Listens on 127.0.0.1 on a port the system picks. Every setter is thread-safe and may be
// called while the panel runs; requests are served on the panel's own threads.
class TestPanel {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit TestPanel(CatalogueSize size = {}, std::int64_t nowSec = 1'709'323'200);
  // Serves https with the identity (which must outlive the panel) instead of http.
  explicit TestPanel(const TlsIdentity& tls);
  ~TestPanel();
  TestPanel(const TestPanel&) = delete;
  TestPanel& operator=(const TestPanel&) = delete;

  void start();
  // Listens on this loopback address and port (0: one the system picks) instead.
  void start(const std::string& host, int port);
  void stop();
  int port() const { return m_port; }
  std::string baseUrl() const;  // "http://127.0.0.1:<port>" (https with a TLS identity)
  const std::string& host() const { return m_host; }
  const TestCatalogue& catalogue() const { return m_catalogue; }
  // Pictures (opt-in): the lists name a pattern picture per id under this panel (call after
  // start), and pictureRequests() counts what was asked for them.
  void servePictureAddresses();
  int pictureRequests() const;

  void addAccount(TestAccount account);

  // A fault for one path ("/player_api.php", "/movie/u/p/1.mkv"); on the player API it may be
  // narrowed to one action ("" is the login request, which has none).
  void setFault(const std::string& path, PanelFault fault,
                std::optional<std::string> action = std::nullopt);
  void clearFaults();
  // Serves the saved answers of a real panel in place of the generated catalogue's, for the
  // actions that have one.
  void setSavedAnswers(std::shared_ptr<SavedAnswers> answers);
  // Sends the stream addresses of a known account (live, its playlists and segments, movie,
  // episode, archive) on with a 302 to the same address under `base` (a MediaServer's url("")),
  // which plays them, instead of answering the generated body; empty: the body again.
  void setStreamServer(std::string base);
  // Lets every hanging request go; they answer 503 (held ones answer as usual; stalled bodies
  // end).
  void releaseHangs();

  // Answers the path with a redirect; an empty location sends none.
  void setRedirect(const std::string& path, const std::string& location, int status = 302);
  // hops redirect answers, the first at fromPath; the last points at a path that answers with
  // content. Returns the paths asked in order: fromPath, the chain's hops, and the end path.
  std::vector<std::string> addRedirectChain(const std::string& fromPath, int hops, int status = 302,
                                            RedirectForm form = RedirectForm::absoluteUrl);

  // A route of a later test; checked before the built-in routes, after faults and redirects.
  void addRoute(const std::string& method, const std::string& pathPattern, Handler handler);

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(const std::string& path) const;
  // Player API requests per action ("" for the sign-in, which has none) since the last
  // clearRequests.
  std::map<std::string, int> requestsPerAction() const;
  void clearRequests();
  // GET of this path answers requestsPerAction() as a JSON object, for a tool in another
  // process; it is neither recorded nor counted itself.
  static constexpr const char* kRequestCountsPath = "/test_panel/requests";
  // The most requests to the path that were in flight at the same time.
  int maxConcurrent(const std::string& path) const;

  // The deterministic body every stream address serves (its size in bytes).
  static std::string streamBody(const std::string& path, std::size_t size = 64 * 1024);
  // A port on 127.0.0.1 that nothing listens on (free at the time of the call).
  static int unusedPort();

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
  };
  struct FaultRule {
    std::string path;
    std::optional<std::string> action;
    PanelFault fault;
  };
  struct Redirect {
    std::string location;
    int status;
  };

  void handle(const httplib::Request& req, httplib::Response& res);
  std::optional<PanelFault> takeFault(const std::string& path, const std::string* action);
  bool waitOrStop(std::optional<std::chrono::milliseconds> delay);  // false when the panel stops
  static void serveHuge(const PanelFault& fault, httplib::Response& res);
  void serveStalled(httplib::Response& res);
  void serveNormally(const httplib::Request& req, const RecordedRequest& record,
                     httplib::Response& res);
  void serveBuiltIn(const RecordedRequest& record, httplib::Response& res);
  void servePlayerApi(const RecordedRequest& record, httplib::Response& res);
  void serveStream(const RecordedRequest& record, httplib::Response& res);
  std::optional<TestAccount> account(const std::string& username,
                                     const std::string& password) const;
  std::string loginAnswer(const TestAccount& account, const std::string& usedName) const;

  TestPanel(CatalogueSize size, std::int64_t nowSec, const TlsIdentity* tls);

  TestCatalogue m_catalogue;
  std::unique_ptr<httplib::Server> m_server;
  bool m_tls = false;
  std::string m_host = "127.0.0.1";
  std::thread m_thread;
  int m_port = 0;

  mutable std::mutex m_mutex;
  std::vector<TestAccount> m_accounts;
  std::shared_ptr<SavedAnswers> m_saved;
  std::string m_streamServer;
  std::vector<FaultRule> m_faults;
  std::map<std::string, Redirect> m_redirects;
  std::vector<Route> m_routes;
  std::vector<RecordedRequest> m_requests;
  std::map<std::string, int> m_inFlight;
  std::map<std::string, int> m_maxInFlight;
  int m_chains = 0;

  std::condition_variable m_wake;
  bool m_stopping = false;
  int m_releaseGeneration = 0;
};

}  // namespace tarvio::test_panel
