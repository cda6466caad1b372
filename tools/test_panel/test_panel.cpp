/*
 * Runs an HTTP or HTTPS server on its own thread that plays an IPTV panel and misbehaves on
 * request. Each request reaches one handler, which records it, takes at most one matching fault
 * and then answers from the fault, a redirect, an added route or the built-in endpoints, in that
 * order. The built-in ones cover the player API, pictures and streams. One mutex guards the
 * recorded requests, fault rules, redirects, routes and accounts that the test thread and the
 * server threads share. A condition variable wakes requests held by a fault when the test releases
 * them or the panel stops. Addresses built from the panel's port are right only after start().
 */
#include "test_panel.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "test_pictures.h"

namespace tarvio::test_panel {

namespace {

// Gives -1 for a character that is no hex digit, which decode() takes as a sign to leave the "%"
// as it stands.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding; in a query "+" is a blank, as PHP reads it.
std::string decode(const std::string& s, bool plusIsBlank) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Two characters must follow the "%": "%2F" becomes 2 * 16 + 15 = 47, a "/", while "%2" at the
    // end or "%zz" is copied unchanged. The output is not scanned again, so "%2541" gives "%41".
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hexValue(s[i + 1]);
      const int lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += (plusIsBlank && s[i] == '+') ? ' ' : s[i];
  }
  return out;
}

// Keeps empty parts, so "a//b" gives "a", "" and "b", and an empty string gives one empty part.
// Callers drop the empty ones themselves.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: std::tolower is undefined for a negative char, which a header byte
           // above 127 can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The query is parsed from the raw target, not taken from the server's sorted parameters, so order
// and repeats survive: "b=1&a&b=2" is kept as (b, 1), (a, empty), (b, 2).
RecordedRequest record(const httplib::Request& req) {
  RecordedRequest r;
  r.method = req.method;
  r.path = req.path;
  r.target = req.target;
  r.body = req.body;
  const auto q = req.target.find('?');
  if (q != std::string::npos) {
    for (const auto& pair : split(req.target.substr(q + 1), '&')) {
      if (pair.empty()) continue;
      // Only the first "=" separates, so a value may hold more of them. Without one, substr(0,
      // npos) makes the whole pair the key.
      const auto eq = pair.find('=');
      r.query.emplace_back(decode(pair.substr(0, eq), true),
                           eq == std::string::npos ? "" : decode(pair.substr(eq + 1), true));
    }
  }
  // httplib puts these four entries among the headers itself; leaving them out keeps the record to
  // what the client sent.
  for (const auto& [name, value] : req.headers) {
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
        name == "LOCAL_PORT")
      continue;
    r.headers.emplace_back(name, value);
  }
  return r;
}

std::multimap<std::string, std::string> queryMap(const RecordedRequest& r) {
  return {r.query.begin(), r.query.end()};
}

// The raw path split into decoded segments, so an encoded "/" inside a segment stays inside it.
std::vector<std::string> pathSegments(const std::string& target) {
  // Needs the raw target: in the server's already decoded path a "%2F" inside a user name could
  // not be told from a separator.
  const std::string rawPath = target.substr(0, target.find('?'));
  std::vector<std::string> segments;
  for (const auto& part : split(rawPath, '/')) {
    if (!part.empty()) segments.push_back(decode(part, false));
  }
  return segments;
}

void sendText(httplib::Response& res, int status, const std::string& body,
              const std::string& type = "text/plain") {
  res.status = status;
  res.set_content(body, type.c_str());
}

// Null means plain HTTP. The TLS server is handed out through its base class, so the rest of the
// panel treats both alike.
std::unique_ptr<httplib::Server> makeServer(const TlsIdentity* tls) {
  if (!tls) return std::make_unique<httplib::Server>();
  return std::make_unique<httplib::SSLServer>(tls->certificate(), tls->key());
}

}  // namespace

// Names match in any letter case and the first match wins. A missing header and an empty one both
// give an empty string.
std::string RecordedRequest::header(const std::string& name) const {
  for (const auto& [n, v] : headers) {
    if (sameName(n, name)) return v;
  }
  return "";
}

// Keys come in the order sent, with repeats, so a test can check the exact shape of a query.
std::vector<std::string> RecordedRequest::queryKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, v] : query) keys.push_back(k);
  return keys;
}

// The first value of a repeated key wins. An absent key gives nullopt and "key=" an empty string,
// a difference the login check in servePlayerApi() rests on.
std::optional<std::string> RecordedRequest::queryValue(const std::string& key) const {
  for (const auto& [k, v] : query) {
    if (k == key) return v;
  }
  return std::nullopt;
}

TestPanel::TestPanel(CatalogueSize size, std::int64_t nowSec) : TestPanel(size, nowSec, nullptr) {}

// Uses the same guide time as the catalogue's default, which is also the timestamp_now that
// loginAnswer() reports.
TestPanel::TestPanel(const TlsIdentity& tls) : TestPanel({}, 1'709'323'200, &tls) {}

TestPanel::TestPanel(CatalogueSize size, std::int64_t nowSec, const TlsIdentity* tls)
    : m_catalogue(size, nowSec), m_server(makeServer(tls)), m_tls(tls != nullptr) {
  // A delayed, hanging or stalled request holds its worker thread until it ends, so the pool must
  // be large enough to answer others meanwhile. httplib owns the returned pool.
  m_server->new_task_queue = [] { return new httplib::ThreadPool(64); };
  // One request per connection ("Connection: close"): stopping never waits for an idle
  // keep-alive connection, which the server would otherwise hold open for its time-out.
  m_server->set_keep_alive_max_count(1);
  m_server->set_read_timeout(10);
  // The handler keeps a bare pointer to the panel, so the panel must outlive the server thread;
  // the destructor sees to that by calling stop().
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    handle(req, res);
  };
  // One pattern takes every path, which leaves all routing to handle(). httplib also sends HEAD
  // requests through the Get handlers.
  m_server->Get(".*", handler);
  m_server->Post(".*", handler);
  m_server->Put(".*", handler);
  m_server->Delete(".*", handler);
}

TestPanel::~TestPanel() { stop(); }

void TestPanel::start() { start("127.0.0.1", 0); }

// Does nothing while the panel runs. Port 0 lets the system choose a free port, and baseUrl() then
// names the chosen one.
void TestPanel::start(const std::string& host, int port) {
  if (m_thread.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    // Without this reset, every delay or hang after a restart would end at once as if the panel
    // were stopping.
    m_stopping = false;  // started again after a stop
  }
  m_host = host;
  // Both branches give -1 when binding fails. The throw comes before the thread is made, so a
  // failed start leaves nothing to join.
  m_port = port == 0 ? m_server->bind_to_any_port(host)
                     : (m_server->bind_to_port(host, port) ? port : -1);
  if (m_port <= 0) throw std::runtime_error("test panel: cannot bind " + host);
  // The port is bound already, so this thread only accepts. The wait after it lets start() return
  // only once the server runs, which httplib's stop() needs to have an effect.
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters: the flag and the wake-up come first so that held requests return. The join
// waits for the worker threads, and one still hanging would block it for ever. A second call finds
// no thread to join and does no harm.
void TestPanel::stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) {
    m_server->stop();
    m_thread.join();
  }
}

std::string TestPanel::baseUrl() const {
  return (m_tls ? "https://" : "http://") + m_host + ":" + std::to_string(m_port);
}

// Call it after start(), since the address holds the port. After a restart on another port it must
// be called again.
void TestPanel::servePictureAddresses() { m_catalogue.setPictureBase(baseUrl()); }

// Counts from the recorded requests, so clearRequests() sets it back to zero; requests for
// pictures that don't exist count too.
int TestPanel::pictureRequests() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(), [](const auto& r) {
    return r.path.starts_with("/pictures/");
  }));
}

void TestPanel::addAccount(TestAccount account) {
  std::lock_guard lock(m_mutex);
  m_accounts.push_back(std::move(account));
}

// Rules are kept in the order added and takeFault() uses the first that fits, so an earlier rule
// hides a later one until its times are used up.
void TestPanel::setFault(const std::string& path, PanelFault fault,
                         std::optional<std::string> action) {
  std::lock_guard lock(m_mutex);
  m_faults.push_back({path, std::move(action), std::move(fault)});
}

void TestPanel::clearFaults() {
  std::lock_guard lock(m_mutex);
  m_faults.clear();
}

void TestPanel::releaseHangs() {
  {
    std::lock_guard lock(m_mutex);
    // A counter, not a flag: each waiting request compares it with the value it saw at its start.
    // A release therefore ends the waits under way, while later requests hang again.
    ++m_releaseGeneration;
  }
  m_wake.notify_all();
}

// One redirect per path; a second call for the same path replaces the first. An empty location
// sends the status without a Location header.
void TestPanel::setRedirect(const std::string& path, const std::string& location, int status) {
  std::lock_guard lock(m_mutex);
  m_redirects[path] = {location, status};
}

// Makes exactly `hops` redirects and returns every path, start and end included. For "/a" with 3
// hops as the first chain: "/a", "/chain/1/2", "/chain/1/3", "/chain/1/end". With absoluteUrl the
// panel must be started first, as the port goes into each location.
std::vector<std::string> TestPanel::addRedirectChain(const std::string& fromPath, int hops,
                                                     int status, RedirectForm form) {
  int chain = 0;
  {
    std::lock_guard lock(m_mutex);
    // A number of its own for each chain keeps two chains from sharing paths and overwriting each
    // other's redirects.
    chain = ++m_chains;
  }
  const std::string prefix = "/chain/" + std::to_string(chain) + "/";
  std::vector<std::string> paths{fromPath};
  for (int hop = 2; hop <= hops; ++hop) paths.push_back(prefix + std::to_string(hop));
  paths.push_back(prefix + "end");
  // Stops one short of the last path, which gets no redirect: serveStream() answers it with a body
  // and asks for no account.
  for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
    const std::string& next = paths[i + 1];
    std::string location;
    switch (form) {
      case RedirectForm::absoluteUrl:
        location = baseUrl() + next;
        break;
      case RedirectForm::absolutePath:
        location = next;
        break;
      case RedirectForm::relativePath:
        // Relative to the current path's folder: only the chain's own paths share a folder.
        location = i == 0 ? next : next.substr(prefix.size());
        break;
    }
    setRedirect(paths[i], location, status);
  }
  return paths;
}

// Routes are tried in the order added, after faults and redirects but before the built-in
// endpoints, so one can replace a built-in answer. The pattern must match the whole decoded path.
void TestPanel::addRoute(const std::string& method, const std::string& pathPattern,
                         Handler handler) {
  std::lock_guard lock(m_mutex);
  m_routes.push_back({method, std::regex(pathPattern), std::move(handler)});
}

// Returns a copy, because server threads may add requests while the caller reads.
std::vector<RecordedRequest> TestPanel::requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

std::vector<RecordedRequest> TestPanel::requests(const std::string& path) const {
  std::lock_guard lock(m_mutex);
  std::vector<RecordedRequest> out;
  std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(out),
               [&](const RecordedRequest& r) { return r.path == path; });
  return out;
}

std::map<std::string, int> TestPanel::requestsPerAction() const {
  std::lock_guard lock(m_mutex);
  std::map<std::string, int> counts;
  for (const auto& r : m_requests) {
    // A request without an action, which is a login, is counted under the empty key.
    if (r.path == "/player_api.php") ++counts[r.queryValue("action").value_or("")];
  }
  return counts;
}

// The counts of requests in flight stay, because those still running will subtract themselves when
// they end; clearing them would push the counts below zero.
void TestPanel::clearRequests() {
  std::lock_guard lock(m_mutex);
  m_requests.clear();
  m_maxInFlight.clear();
}

// The highest number of requests for the path that were inside handle() at once. A body sent by a
// content provider goes out after handle() returns, so its sending is not counted.
int TestPanel::maxConcurrent(const std::string& path) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_maxInFlight.find(path);
  return it == m_maxInFlight.end() ? 0 : it->second;
}

// The bytes depend only on the path, so a test can work out what a stream must hold without
// fetching it. A shorter size gives the beginning of a longer body.
std::string TestPanel::streamBody(const std::string& path, std::size_t size) {
  std::string body;
  body.reserve(size);
  std::size_t seed = std::hash<std::string>{}(path);
  while (body.size() < size) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    body += static_cast<char>(seed >> 56);
  }
  return body;
}

// Binding to port 0 makes the system pick a free loopback port, and getsockname reads which. The
// socket never listens and is closed again, so the port is free when this returns but not
// reserved.
int TestPanel::unusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

std::optional<PanelFault> TestPanel::takeFault(const std::string& path, const std::string* action) {
  std::lock_guard lock(m_mutex);
  for (auto& rule : m_faults) {
    // A count of 0 means used up, and the search goes on to later rules. A negative count never
    // runs out, as only positive ones are lowered.
    if (rule.path != path || rule.fault.times == 0) continue;
    // A rule without an action fits every request for its path. One with an empty action fits a
    // player API request that names none, such as a login, and also paths outside the API, where
    // `action` is null.
    if (rule.action && (!action ? !rule.action->empty() : *rule.action != *action)) continue;
    if (rule.fault.times > 0) --rule.fault.times;
    return rule.fault;
  }
  return std::nullopt;
}

// Returns false when the panel is stopping, and the caller then gives up the answer. With a delay
// only stopping cuts the wait short; without one, releaseHangs() ends it too.
bool TestPanel::waitOrStop(std::optional<std::chrono::milliseconds> delay) {
  std::unique_lock lock(m_mutex);
  // Read under the lock, so a release made before this request began to wait does not free it.
  const int generation = m_releaseGeneration;
  const auto done = [&] { return m_stopping || m_releaseGeneration != generation; };
  if (delay) {
    m_wake.wait_for(lock, *delay, [&] { return m_stopping; });
  } else {
    m_wake.wait(lock, done);
  }
  return !m_stopping;
}

void TestPanel::handle(const httplib::Request& req, httplib::Response& res) {
  // Answered before anything is recorded, so asking for the counts neither changes them nor meets
  // a fault.
  if (req.method == "GET" && req.path == kRequestCountsPath) {
    QJsonObject counts;
    for (const auto& [action, count] : requestsPerAction())
      counts.insert(QString::fromStdString(action), count);
    return sendText(res, 200, QJsonDocument(counts).toJson(QJsonDocument::Compact).toStdString(),
                    "application/json");
  }
  RecordedRequest r = record(req);
  {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(r);
    // Raised on arrival, before any fault's wait, so delayed and hanging requests count as
    // concurrent. With two overlapping requests the second sees 2, and the maximum keeps it.
    auto& inFlight = ++m_inFlight[r.path];
    m_maxInFlight[r.path] = std::max(m_maxInFlight[r.path], inFlight);
  }
  // Lowers the count on every way out of handle(), early returns and exceptions included.
  struct Leave {
    TestPanel* panel;
    std::string path;
    ~Leave() {
      std::lock_guard lock(panel->m_mutex);
      --panel->m_inFlight[path];
    }
  } leave{this, r.path};

  const auto action = r.queryValue("action");
  const bool isApi = r.path == "/player_api.php";
  std::string noAction;
  // The fault is used up on arrival, not when the answer goes out: with times = 1, a second
  // request during the first one's delay is answered normally.
  const auto fault = takeFault(r.path, isApi ? (action ? &*action : &noAction) : nullptr);
  if (fault) {
    if (fault->delay.count() > 0 && !waitOrStop(fault->delay)) return;
    // A hang ends in a 503 once released, while a held request goes on to its usual answer below.
    if (fault->hang) {
      waitOrStop(std::nullopt);
      sendText(res, 503, "released");
      return;
    }
    if (fault->held && !waitOrStop(std::nullopt)) return;
  }

  // The first kind that is set wins: stalled, huge, then a fixed status or body. A fault with only
  // a delay or a hold falls through to the normal answer.
  if (fault && fault->stallBody) {
    serveStalled(res);
  } else if (fault && fault->hugeBytes > 0) {
    serveHuge(*fault, res);
  } else if (fault && (fault->status || fault->body)) {
    // Either half may be missing: a body alone goes out with 200, a status of 500 alone with the
    // text "status 500".
    const int status = fault->status.value_or(200);
    sendText(res, status, fault->body.value_or("status " + std::to_string(status)),
             fault->contentType.value_or("text/plain"));
  } else {
    serveNormally(req, r, res);
  }

  if (fault && fault->truncate) {
    // The provider runs after handle() has returned, so it shares ownership of a copy of the body.
    auto body = std::make_shared<std::string>(res.body);
    const std::string type = res.get_header_value("Content-Type");
    res.body.clear();
    // set_content_provider adds a Content-Type of its own; with the old one left in, the answer
    // would carry two.
    res.headers.erase("Content-Type");
    // The full length is announced but only half is sent: of 10 bytes, 5 go out, then the provider
    // fails and the client sees a body cut short.
    res.set_content_provider(body->size(), type.empty() ? "application/octet-stream" : type,
                             [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               const std::size_t half = body->size() / 2;
                               if (offset >= half) return false;  // closes the connection early
                               sink.write(body->data() + offset, half - offset);
                               return true;
                             });
  }
}

void TestPanel::serveStalled(httplib::Response& res) {
  int generation = 0;
  {
    std::lock_guard lock(m_mutex);
    // Taken before the headers go out, so a release that comes between them and the provider's
    // first call still ends the stall.
    generation = m_releaseGeneration;
  }
  res.status = 200;
  res.set_content_provider(std::size_t{64} * 1024 * 1024, "video/mp4",
                           [this, generation](std::size_t, std::size_t, httplib::DataSink& sink) {
                             // The headers are out; the body never starts. A closed peer ends the
                             // wait.
                             std::unique_lock lock(m_mutex);
                             const auto done = [&] {
                               return m_stopping || m_releaseGeneration != generation;
                             };
                             // A closed connection does not signal m_wake, so the loop wakes every
                             // 50 ms to look at the socket. The wait gives up the mutex meanwhile,
                             // and other requests go on.
                             while (!done() && sink.is_writable())
                               m_wake.wait_for(lock, std::chrono::milliseconds(50));
                             return false;
                           });
}

void TestPanel::serveHuge(const PanelFault& fault, httplib::Response& res) {
  // "[", blanks, "]": an empty JSON list of any length, made 64 KiB at a time. Sent as
  // octet-stream, which the server leaves uncompressed.
  const auto total = static_cast<std::size_t>(fault.hugeBytes);
  // The piece at an offset, written into one reused buffer.
  const auto fill = [total](std::size_t offset, std::string& piece) {
    // Callers keep offset below total, so the subtraction cannot wrap. A total of 100,000 gives
    // pieces of 65,536 and 34,464 bytes, the first opening the list and the second closing it.
    piece.assign(std::min<std::size_t>(64 * 1024, total - offset), ' ');
    if (offset == 0) piece.front() = '[';
    if (offset + piece.size() == total) piece.back() = ']';
  };
  const auto write = [total, fill](std::size_t offset, httplib::DataSink& sink) {
    if (offset >= total) return false;
    std::string piece;
    fill(offset, piece);
    return sink.write(piece.data(), piece.size());
  };
  res.status = 200;
  if (fault.gzipCoded) {
    // Coded piece by piece, so the whole body is never held.
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer, as the
    // Content-Encoding below promises.
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string coded;
    std::string out(64 * 1024, '\0');
    std::string piece;
    for (std::size_t offset = 0; offset < total;) {
      fill(offset, piece);  // one buffer throughout: no churn of 300 MiB of pieces
      offset += piece.size();
      zs.next_in = reinterpret_cast<Bytef*>(piece.data());
      zs.avail_in = static_cast<uInt>(piece.size());
      // Z_FINISH goes with the last piece only; it makes zlib write out what it still holds and
      // the trailer.
      const int flush = offset < total ? Z_NO_FLUSH : Z_FINISH;
      // A full output buffer means zlib may have more to give, so the same input is continued
      // until some room is left over.
      do {
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, flush);
        coded.append(out.data(), out.size() - zs.avail_out);
      } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    res.set_header("Content-Encoding", "gzip");
    res.set_content(coded, "application/octet-stream");
    return;
  }
  // With the length announced, httplib passes the offset to send from. Without it the body goes
  // out in chunks, and the end is known only from the closing chunk.
  if (fault.announceLength) {
    res.set_content_provider(total, "application/octet-stream",
                             [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               return write(offset, sink);
                             });
    return;
  }
  // Shared, because the provider is a copyable function object: every copy must see the same
  // position.
  auto sent = std::make_shared<std::size_t>(0);
  res.set_chunked_content_provider("application/octet-stream",
                                   [write, sent, total](std::size_t, httplib::DataSink& sink) {
                                     if (*sent >= total) {
                                       // Ends the chunked body properly. Returning false here
                                       // would break off the connection instead.
                                       sink.done();
                                       return true;
                                     }
                                     const std::size_t offset = *sent;
                                     *sent += std::min<std::size_t>(64 * 1024, total - offset);
                                     return write(offset, sink);
                                   });
}

void TestPanel::serveNormally(const httplib::Request& req, const RecordedRequest& r,
                              httplib::Response& res) {
  // The redirect and routes are copied under the lock and used after it is released: a route's
  // handler may take its time or call the panel, and must not hold up other requests.
  std::optional<Redirect> redirect;
  std::vector<Route> routes;
  {
    std::lock_guard lock(m_mutex);
    if (const auto it = m_redirects.find(r.path); it != m_redirects.end()) redirect = it->second;
    routes = m_routes;
  }
  if (redirect) {
    res.status = redirect->status;
    if (!redirect->location.empty()) res.set_header("Location", redirect->location);
    res.set_content("redirect", "text/plain");
    return;
  }
  for (const auto& route : routes) {
    const bool methodMatches =
        route.method == req.method || (route.method == "GET" && req.method == "HEAD");
    if (methodMatches && std::regex_match(r.path, route.pattern)) return route.handler(req, res);
  }
  serveBuiltIn(r, res);
}

void TestPanel::serveBuiltIn(const RecordedRequest& r, httplib::Response& res) {
  if (r.path == "/player_api.php") return servePlayerApi(r, res);
  if (r.path.starts_with("/pictures/")) {
    // The picture is made from the path alone, so a path no picture belongs to gets a 404, and so
    // does an address broken on purpose.
    if (auto picture = TestPictures::forPath(r.path)) {
      res.set_content(std::move(*picture), "image/png");
    } else {
      res.status = 404;
      res.set_content("no such picture", "text/plain");
    }
    return;
  }
  if (r.path.starts_with("/live/") || r.path.starts_with("/movie/") ||
      r.path.starts_with("/series/") || r.path == "/streaming/timeshift.php" ||
      r.path.starts_with("/chain/")) {
    return serveStream(r, res);
  }
  sendText(res, 404, "not found");
}

// Both parts must match exactly. Returns a copy, which stays valid while the test adds more
// accounts.
std::optional<TestAccount> TestPanel::account(const std::string& username,
                                              const std::string& password) const {
  std::lock_guard lock(m_mutex);
  for (const auto& a : m_accounts) {
    if (a.username == username && a.password == password) return a;
  }
  return std::nullopt;
}

// Numbers such as exp_date and max_connections go out as strings, while auth is a number. The user
// name is left out, replaced by reportedUsername or given back as the client typed it, depending
// on the account.
std::string TestPanel::loginAnswer(const TestAccount& a, const std::string& usedName) const {
  QJsonObject user{{"password", QString::fromStdString(a.password)},
                   {"message", "Welcome"},
                   {"auth", 1},
                   {"status", QString::fromStdString(a.status)},
                   {"exp_date", QString::number(a.expDate)},
                   {"is_trial", a.trial ? "1" : "0"},
                   {"active_cons", QString::number(a.activeCons)},
                   {"created_at", "1700000000"},
                   {"max_connections", QString::number(a.maxConnections)},
                   {"allowed_output_formats", QJsonArray{"m3u8", "ts"}}};
  if (!a.omitUsername)
    user.insert("username", QString::fromStdString(a.reportedUsername.value_or(usedName)));
  const QJsonObject server{{"url", "127.0.0.1"},
                           {"port", QString::number(m_port)},
                           {"https_port", ""},
                           {"server_protocol", "http"},
                           {"rtmp_port", ""},
                           {"timezone", "Europe/Bucharest"},
                           {"timestamp_now", 1709323200},
                           {"time_now", "2024-03-01 20:00:00"},
                           {"process", true}};
  return QJsonDocument(QJsonObject{{"user_info", user}, {"server_info", server}})
      .toJson(QJsonDocument::Compact)
      .toStdString();
}

void TestPanel::servePlayerApi(const RecordedRequest& r, httplib::Response& res) {
  const std::string username = r.queryValue("username").value_or("");
  const auto a = account(username, r.queryValue("password").value_or(""));
  // A wrong login is still a 200; only "auth":0 tells the client that it failed.
  if (!a) return sendText(res, 200, R"({"user_info":{"auth":0}})", "application/json");
  const auto action = r.queryValue("action");
  if (!action) return sendText(res, 200, loginAnswer(*a, username), "application/json");
  std::shared_ptr<SavedAnswers> saved;
  {
    std::lock_guard lock(m_mutex);
    // Copying the pointer keeps the answers alive for this request even if setSavedAnswers()
    // replaces them meanwhile.
    saved = m_saved;
  }
  if (saved) {
    // Saved answers come first; an action they have nothing for falls back to the generated
    // catalogue.
    if (auto body = saved->answer(*action, r.queryValue("category_id"))) {
      return sendText(res, 200, *body, "application/json");
    }
  }
  sendText(res, 200, m_catalogue.answer(*action, queryMap(r)), "application/json");
}

void TestPanel::setSavedAnswers(std::shared_ptr<SavedAnswers> answers) {
  std::lock_guard lock(m_mutex);
  m_saved = std::move(answers);
}

// The base should not end in "/", since the request's target, which starts with one, is appended
// to it. An empty base makes the panel serve the streams itself.
void TestPanel::setStreamServer(std::string base) {
  std::lock_guard lock(m_mutex);
  m_streamServer = std::move(base);
}

void TestPanel::serveStream(const RecordedRequest& r, httplib::Response& res) {
  std::string streamServer;
  {
    std::lock_guard lock(m_mutex);
    streamServer = m_streamServer;
  }
  const bool chain = r.path.starts_with("/chain/");
  std::string user;
  std::string pass;
  if (r.path == "/streaming/timeshift.php") {
    user = r.queryValue("username").value_or("");
    pass = r.queryValue("password").value_or("");
  } else if (!chain) {
    // A stream server plays HLS too, whose segments lie below the stream's address.
    const auto segments = pathSegments(r.target);
    // "/live/user/pass/5.ts" has exactly 4 segments. With a stream server set, longer paths pass
    // as well, but never shorter ones, as the two lines below read segments 1 and 2.
    if (segments.size() != 4 && (streamServer.empty() || segments.size() < 4))
      return sendText(res, 404, "not found");
    user = segments[1];
    pass = segments[2];
  }
  // Checked before the redirect, so a wrong account gets 403 and is never sent on to the stream
  // server.
  if (!chain && !account(user, pass)) return sendText(res, 403, "forbidden");
  if (!chain && !streamServer.empty()) {
    res.status = 302;
    // The raw target is passed on, which keeps the query and the percent-encoding as the client
    // sent them.
    res.set_header("Location", streamServer + r.target);
    return;
  }
  // The segment's name is relative: from "/live/u/p/5.m3u8" a player asks for
  // "/live/u/p/segment0.ts", which has 4 segments again and is served by this same method.
  if (r.path.ends_with(".m3u8")) {
    return sendText(
        res, 200, "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nsegment0.ts\n",
        "application/vnd.apple.mpegurl");
  }
  // The server cuts the body to the asked range; the status says so.
  sendText(res, r.header("Range").empty() ? 200 : 206, streamBody(r.path),
           r.path.ends_with(".ts") ? "video/mp2t" : "application/octet-stream");
}

}  // namespace tarvio::test_panel
