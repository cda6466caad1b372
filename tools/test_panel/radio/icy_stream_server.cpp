/*
 * Serves looping audio as HTTP/1.0 internet radio with ICY metadata, plus redirects and HLS files.
 * start() binds a loopback port and runs an accept thread; a connection gets its own worker, which
 * reads one request head, picks an answer by path and query, and writes it until done or cut
 * short. Audio flows from AudioSource through PacedWriter, which sets the rate, to Connection,
 * which makes the socket calls. Socket waits are cut into short polls so that the shared
 * m_stopping flag is noticed. stop() joins the acceptor before the workers, as the acceptor adds
 * to their list.
 */
#include "icy_stream_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "test_panel/media/media_library.h"

namespace tarvio::test_panel {

namespace {

using Clock = std::chrono::steady_clock;
using Params = std::map<std::string, std::string>;

// The longest single poll: a waiting thread looks at m_stopping again at least this often.
constexpr std::chrono::milliseconds kSlice{20};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns '+' into a space and %XX into its byte. A '%' without two hex digits after it is kept as
// it stands, so "50%" stays "50%".
std::string percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Leaves '/' readable but escapes '?', '=' and '&', so a whole path with its query fits into one
// parameter: "/icy/hop.mp3?titles=Hop" becomes "/icy/hop.mp3%3Ftitles%3DHop".
std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// Splits before decoding, so an escaped '&' or '=' stays inside its value. A key without '=' maps
// to "", and the last of several equal keys wins.
Params parseQuery(std::string_view query) {
  Params params;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const auto eq = pair.find('=');
    params[percentDecode(pair.substr(0, eq))] =
        eq == std::string_view::npos ? "" : percentDecode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return params;
}

// The fallback stands in for an absent name only; a parameter given as "name=" yields "".
std::string param(const Params& params, const std::string& name, std::string fallback = {}) {
  const auto it = params.find(name);
  return it == params.end() ? std::move(fallback) : it->second;
}

// A request header's value by its name in lower case; "" without it.
std::string headerOf(const std::string& head, std::string_view name) {
  // The search starts at the first line break, which skips the request line.
  std::size_t at = head.find("\r\n");
  while (at != std::string::npos && at + 2 < head.size()) {
    const std::size_t start = at + 2;
    const std::size_t end = head.find("\r\n", start);
    const std::string line = head.substr(start, end == std::string::npos ? end : end - start);
    const std::size_t colon = line.find(':');
    // Comparing lengths first spares lowering the keys that cannot match.
    if (colon == name.size()) {
      std::string key = line.substr(0, colon);
      std::transform(key.begin(), key.end(), key.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (key == name) {
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
      }
    }
    at = end;
  }
  return {};
}

// Keeps empty pieces: "A|" gives "A" and "", and empty text gives one empty title. The result
// therefore has at least one element, which the modulo by titles.size() in serve() needs.
std::vector<std::string> splitTitles(const std::string& text) {
  std::vector<std::string> titles;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto bar = text.find('|', start);
    titles.push_back(
        text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return titles;
}

// The interval the server frames with: digits only, above 0; anything else sends no blocks.
std::optional<std::int64_t> framingInterval(const std::string& text) {
  // Twelve digits at most keep std::stoll below within 64 bits, so it cannot throw.
  if (text.empty() || text.size() > 12 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::int64_t value = std::stoll(text);
  return value > 0 ? std::optional(value) : std::nullopt;
}

// A metadata block: the length byte and the entry padded with zeros to whole 16-byte units.
std::string metadataBlock(const std::string& entry) {
  // The count must fit one byte, so an entry is cut at 255 * 16 = 4080 bytes. An entry of 29 bytes
  // takes (29 + 15) / 16 = 2 units, a block of 33 bytes with its length byte.
  const std::size_t units = std::min<std::size_t>((entry.size() + 15) / 16, 255);
  std::string block(1, static_cast<char>(units));
  block += entry.substr(0, units * 16);
  block.resize(1 + units * 16, '\0');
  return block;
}

// A file that cannot be opened reads as "", which the callers take as absent: HLS answers 404 and
// audio falls back to the pattern.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One client connection: reads of its request and paced, stoppable writes of the answer.
class Connection {
 public:
  // The descriptor is borrowed; the worker thread closes it after serve() returns. TCP_NODELAY
  // lets small pieces leave without waiting to be merged with later ones.
  Connection(int fd, const std::atomic<bool>& stopping) : m_fd(fd), m_stopping(stopping) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }

  // Collects bytes up to the blank line that ends the head. Gives nothing on a stop, a closed peer
  // or after five seconds; a head that reaches 16384 bytes is returned even without its blank
  // line.
  std::optional<std::string> readHead() {
    std::string head;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    char buffer[2048];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
      if (m_stopping || Clock::now() > deadline) return std::nullopt;
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(kSlice.count())) <= 0) continue;
      const auto n = ::recv(m_fd, buffer, sizeof buffer, 0);
      if (n <= 0) return std::nullopt;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
  }

  // False once the peer has gone or the server stops.
  bool send(std::string_view data) {
    while (!data.empty()) {
      if (m_stopping) return false;
      pollfd p{m_fd, POLLOUT, 0};
      if (::poll(&p, 1, static_cast<int>(kSlice.count())) <= 0) continue;
      if ((p.revents & (POLLERR | POLLHUP)) != 0) return false;
      // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE could
      // end the process. A short write is normal, and the loop sends the rest.
      const auto n = ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Waits, sending nothing; false once the peer has gone or the server stops.
  bool idle(std::chrono::milliseconds span) {
    const auto until = Clock::now() + span;
    while (Clock::now() < until) {
      if (m_stopping) return false;
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(kSlice.count())) > 0) {
        // A readable socket means either stray input or a closed peer, and only a read tells them
        // apart: 0 or less is the end. Stray bytes are drained, or the next poll would return at
        // once and the loop would spin.
        char byte = 0;
        if (::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return false;
        char drain[512];
        if (::recv(m_fd, drain, sizeof drain, MSG_DONTWAIT) <= 0) return false;
      }
    }
    return true;
  }

  // Idles until the peer goes or the server stops.
  void hold() {
    while (idle(std::chrono::milliseconds(200))) {
    }
  }

 private:
  int m_fd;
  const std::atomic<bool>& m_stopping;
};

// Appends the closing field and the blank line, so a caller that wants an unfinished header must
// build it by hand, as endless-header does.
std::string headOf(const std::string& status, const std::vector<std::string>& fields) {
  std::string head = "HTTP/1.0 " + status + "\r\n";
  for (const auto& field : fields) head += field + "\r\n";
  return head + "Connection: close\r\n\r\n";
}

// An endless supply of audio: the bytes repeat from the start when they run out. They are never
// empty, because take() divides by their size and would make no progress without them.
class AudioSource {
 public:
  explicit AudioSource(std::string bytes) : m_bytes(std::move(bytes)) {
    if (m_bytes.empty()) {
      m_bytes.resize(4096);
      for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        m_bytes[i] = static_cast<char>(0x40 + i % 61);
      }
    }
  }
  std::string take(std::size_t count) {
    std::string out;
    out.reserve(count);
    while (out.size() < count) {
      // Copies up to the end of the bytes, then wraps. With the 4096-byte pattern, a first
      // take(8000) copies 4096 and then 3904, leaving m_pos at 3904.
      const std::size_t n = std::min(count - out.size(), m_bytes.size() - m_pos);
      out.append(m_bytes, m_pos, n);
      m_pos = (m_pos + n) % m_bytes.size();
    }
    return out;
  }

 private:
  std::string m_bytes;
  std::size_t m_pos = 0;
};

// Sends at 16,000 bytes a second when paced, in writes of `pieces` bytes (or random ones).
class PacedWriter {
 public:
  PacedWriter(Connection& connection, bool paced, bool randomPieces)
      : m_connection(connection), m_paced(paced), m_random(randomPieces), m_start(Clock::now()) {}

  // Cuts the data into pieces and, when paced, waits after each one until its due time. False
  // means the peer has gone or the server stops, and the caller should end the connection.
  bool write(const std::string& data) {
    std::size_t at = 0;
    while (at < data.size()) {
      const std::size_t piece =
          m_random ? std::uniform_int_distribution<std::size_t>(1, 5000)(m_engine) : 1400;
      const std::size_t n = std::min(piece, data.size() - at);
      if (!m_connection.send(std::string_view(data).substr(at, n))) return false;
      at += n;
      m_sent += n;
      if (m_paced) {
        // The due time comes from the total sent since m_start, not from the last piece, so
        // rounding and late wake-ups do not add up. After the first 1400 bytes it is 87.5 ms past
        // the start.
        const auto due =
            m_start + std::chrono::microseconds(static_cast<std::int64_t>(m_sent) * 1'000'000 /
                                                IcyStreamServer::kBytesPerSecond);
        const auto wait = due - Clock::now();
        if (wait > Clock::duration::zero() &&
            !m_connection.idle(std::chrono::duration_cast<std::chrono::milliseconds>(wait))) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  Connection& m_connection;
  bool m_paced;
  bool m_random;
  Clock::time_point m_start;
  // Counts body bytes, metadata blocks included; the response header goes straight through
  // Connection and is not paced.
  std::size_t m_sent = 0;
  // The fixed seed makes each connection cut its stream at the same random sizes, so a run can be
  // repeated.
  std::mt19937 m_engine{52};
};

}  // namespace

IcyStreamServer::IcyStreamServer(const MediaLibrary* library) : m_library(library) {}

IcyStreamServer::~IcyStreamServer() { stop(); }

// Binds with port 0, so the system picks a free port, and getsockname() reads it back. m_port is
// set before the accept thread starts; url() is of use only after that. On failure m_listener
// keeps the descriptor for stop() to close.
void IcyStreamServer::start() {
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(m_listener, 64) != 0 ||
      ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    throw std::runtime_error("icy server: cannot listen on 127.0.0.1");
  }
  m_port = ntohs(addr.sin_port);
  m_acceptor = std::thread([this] { acceptLoop(); });
}

// Can be called again: the second call finds nothing to join or close. m_stopping is not reset, so
// one object serves for one start().
void IcyStreamServer::stop() {
  m_stopping = true;
  if (m_acceptor.joinable()) m_acceptor.join();
  std::list<std::thread> workers;
  {
    // The list is taken out under the lock but joined outside it. Finished workers stay in the
    // list until this point.
    std::lock_guard lock(m_mutex);
    workers.swap(m_workers);
  }
  for (auto& worker : workers) worker.join();
  if (m_listener >= 0) ::close(m_listener);
  m_listener = -1;
}

std::string IcyStreamServer::url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + pathAndQuery;
}

// The literal is split because a hex escape swallows every hex digit after it: "\x1bA" would be
// read as one escape, not as a control byte and an 'A'.
std::string IcyStreamServer::controlTitleBytes() {
  return "Ctl\x1b"
         "A\x07"
         "B\nC\x7f"
         "D\xc2\x85"
         "E";
}

std::string IcyStreamServer::utf8TitleBytes() { return "\xc8\x98tefan B\xc4\x83nic\xc4\x83"; }

void IcyStreamServer::acceptLoop() {
  while (!m_stopping) {
    pollfd p{m_listener, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(kSlice.count())) <= 0) continue;
    const int fd = ::accept(m_listener, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(m_mutex);
    m_workers.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

std::vector<std::string> IcyStreamServer::userAgents() const {
  const std::lock_guard lock(m_agentsMutex);
  return m_userAgents;
}

void IcyStreamServer::serve(int fd) {
  Connection connection(fd, m_stopping);
  const auto head = connection.readHead();
  // Without a complete read there is no request, so neither the agents nor the connection log get
  // an entry.
  if (!head) return;
  const auto lineEnd = head->find("\r\n");
  std::istringstream requestLine(head->substr(0, lineEnd));
  std::string method;
  std::string target;
  requestLine >> method >> target;
  const auto question = target.find('?');
  const std::string path = target.substr(0, question);
  const Params params =
      parseQuery(question == std::string::npos ? std::string_view{}
                                               : std::string_view(target).substr(question + 1));
  const std::string fault = param(params, "fault");
  {
    const std::lock_guard lock(m_agentsMutex);
    m_userAgents.push_back(headerOf(*head, "user-agent"));
  }
  const std::size_t logIndex = m_log.opened(target);
  // Marks the connection closed in the log on whichever return ends serve().
  struct CloseMark {
    StreamConnectionLog& log;
    std::size_t index;
    ~CloseMark() { log.closed(index); }
  } mark{m_log, logIndex};

  if (path == "/icy/redirect") {
    std::string location;
    // The Location below carries hops and `to` but not the fault, so redirect-loop is a chain of
    // six 302 answers: the next request asks for hops=5 and counts down to `to`.
    const int hops =
        fault == "redirect-loop" ? 6 : std::max(1, std::stoi(param(params, "hops", "1")));
    const std::string to = param(params, "to", "/icy/hop.mp3?titles=Hop");
    if (fault == "redirect-file") {
      location = "file:///etc/passwd";
    } else if (hops > 1) {
      // `to` was decoded when this request was parsed, so it must be encoded again to pass the
      // next parse whole.
      location = "/icy/redirect?hops=" + std::to_string(hops - 1) + "&to=" + percentEncode(to);
    } else {
      location = to;
    }
    connection.send(headOf("302 Found", {"Location: " + location, "Content-Length: 0"}));
    return;
  }
  if (path.rfind("/icy/hls/", 0) == 0) {
    const std::string file = path.substr(9);
    // The name is joined to the playlist's directory, so one holding a slash or ".." is answered
    // with 404. The path is not percent-decoded, so the check sees the same text that is opened.
    const bool known = m_library != nullptr && m_library->has(MediaAsset::radioHls) &&
                       file.find('/') == std::string::npos && file.find("..") == std::string::npos;
    const std::string body =
        known ? readFile(m_library->file(MediaAsset::radioHls).parent_path() / file)
              : std::string();
    if (body.empty()) {
      connection.send(headOf("404 Not Found", {"Content-Length: 0"}));
      return;
    }
    const bool playlist = file.size() > 5 && file.substr(file.size() - 5) == ".m3u8";
    connection.send(headOf("200 OK", {playlist ? "Content-Type: application/vnd.apple.mpegurl"
                                               : "Content-Type: video/mp2t",
                                      "Content-Length: " + std::to_string(body.size())}) +
                    body);
    return;
  }
  if (path.rfind("/icy/", 0) != 0) {
    connection.send(headOf("404 Not Found", {"Content-Length: 0"}));
    return;
  }

  const bool aac = path.size() > 4 && path.substr(path.size() - 4) == ".aac";
  const MediaAsset asset = aac ? MediaAsset::radioAac : MediaAsset::radioMp3;
  AudioSource audio(m_library != nullptr && m_library->has(asset) ? readFile(m_library->file(asset))
                                                                  : std::string());
  const std::string contentType = aac ? "Content-Type: audio/aac" : "Content-Type: audio/mpeg";
  PacedWriter writer(connection, param(params, "paced", "1") != "0", fault == "split-blocks");

  if (fault == "endless-header") {
    // The blank line that would end the header is never sent; one more filler field follows each
    // second while the client stays.
    if (!connection.send("HTTP/1.0 200 OK\r\n" + contentType + "\r\n")) return;
    for (int line = 0; connection.idle(std::chrono::seconds(1)); ++line) {
      if (!connection.send("X-Filler-" + std::to_string(line) + ": x\r\n")) return;
    }
    return;
  }
  if (path == "/icy/name-only" || path == "/icy/plain.mp3") {
    std::vector<std::string> fields{contentType};
    if (path == "/icy/name-only") fields.push_back(std::string("icy-name: ") + kStationName);
    if (!connection.send(headOf("200 OK", fields))) return;
    // 1600 bytes are a tenth of a second of audio at the paced rate.
    while (writer.write(audio.take(1600))) {
    }
    return;
  }

  // Sent in the header as written, even when it is no number; framingInterval() decides separately
  // whether blocks follow.
  std::string metaintText = param(params, "metaint", "8000");
  if (fault == "huge-metaint") metaintText = "2000000000";
  const double period = std::max(0.01, std::stod(param(params, "period", "2")));
  std::vector<std::string> titles = splitTitles(param(params, "titles", "Artist - Title"));
  if (fault == "control-title") titles = {controlTitleBytes()};
  if (fault == "utf8-title") titles = {utf8TitleBytes()};
  // A lone 0xE9 byte before a space is not valid UTF-8.
  if (fault == "latin1-title") titles = {"Caf\xe9 Latin"};
  // The quotes go unescaped into StreamTitle='Rock 'n' Roll';, so a reader that stops at the first
  // quote cuts the title short.
  if (fault == "apostrophe-title") titles = {"Rock 'n' Roll"};
  const bool once = param(params, "loops") == "1";

  if (!connection.send(
          headOf("200 OK", {contentType, "icy-metaint: " + metaintText,
                            std::string("icy-name: ") + kStationName, "icy-br: 128"}))) {
    return;
  }
  const auto interval = fault == "huge-metaint" ? std::nullopt : framingInterval(metaintText);
  if (!interval) {
    while (writer.write(audio.take(1600))) {
    }
    return;
  }
  const auto bytesPerTitle = static_cast<std::int64_t>(period * kBytesPerSecond);
  constexpr std::int64_t kZeroBlockBytes = 1024 * 1024;
  std::int64_t sent = 0;
  for (std::int64_t block = 0;; ++block) {
    if (fault == "close-early") {
      // Half an interval of audio, then the connection ends before the first block.
      writer.write(audio.take(static_cast<std::size_t>(*interval / 2)));
      return;
    }
    if (fault == "stall" && block == 2) {
      connection.hold();
      return;
    }
    std::string data = audio.take(static_cast<std::size_t>(*interval));
    sent += *interval;
    // Counts audio bytes only, and the - 1 keeps a block that ends right on a boundary with the
    // old title. With metaint 8000 and period 2 a title lasts 32000 bytes: the fourth block gives
    // 31999 / 32000 = 0, the fifth 39999 / 32000 = 1.
    const std::int64_t titleIndex = (sent - 1) / std::max<std::int64_t>(1, bytesPerTitle);
    if (once && titleIndex >= static_cast<std::int64_t>(titles.size())) return;
    if (fault == "zero-blocks" && sent <= kZeroBlockBytes) {
      // A length byte of zero is a whole block with no entry. Real titles begin once the audio
      // passes 1 MiB, at the index reached by then.
      data += '\0';
    } else if (fault == "big-block") {
      // The entry is 11 + 4060 + 2 = 4073 bytes, which rounds up to 255 units, the largest a block
      // can be.
      data += metadataBlock("StreamUrl='" + std::string(4060, 'u') + "';");
    } else {
      const auto& title = titles[static_cast<std::size_t>(titleIndex) % titles.size()];
      data += metadataBlock("StreamTitle='" + title + "';StreamUrl='';");
    }
    // Audio and block go out as one string, so a piece may end inside the block, even right after
    // its length byte.
    if (!writer.write(data)) return;
  }
}

}  // namespace tarvio::test_panel
