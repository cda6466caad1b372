/*
 * Answers HTTP downloads with generated bodies and the faults set for them. serve copies an entry
 * under the mutex, settles status and headers, then hands httplib a provider that makes each piece
 * with fill and reports it to account. That adds up the bytes sent and can move the entry to its
 * next version, which changes the content and validators of later answers. The provider keeps a
 * pointer to this object, so the object must outlive its answers.
 */
#include "test_panel/media/download_bodies.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace tarvio::test_panel {

namespace {

constexpr std::int64_t kChunk = 64 * 1024;
constexpr auto kPaceStep = std::chrono::milliseconds(20);

struct RangeAsked {
  std::int64_t from = 0;
  std::optional<std::int64_t> to;
};

// Takes one range with a start, as "bytes=100-" or "bytes=100-199", both ends inclusive. Suffix
// ranges such as "bytes=-500" and lists give none, and serve then sends the whole body.
std::optional<RangeAsked> parseRange(const std::string& header) {
  static const std::regex form(R"(^bytes=(\d+)-(\d*)$)");
  std::smatch m;
  if (!std::regex_match(header, m, form)) return std::nullopt;
  RangeAsked range{std::stoll(m[1]), std::nullopt};
  if (m[2].length() > 0) range.to = std::stoll(m[2]);
  return range;
}

void fill(std::vector<char>& out, std::int64_t id, int version, std::int64_t from,
          std::int64_t length) {
  out.resize(static_cast<std::size_t>(length));
  for (std::int64_t k = 0; k < length; ++k) {
    out[static_cast<std::size_t>(k)] =
        static_cast<char>(DownloadBodies::byteAt(id, version, from + k));
  }
}

}  // namespace

// Depends only on id, version and absolute offset, so a resumed range joins the earlier part
// exactly and no body needs storing. Offset 1 with id 0 and version 0 gives 187 ^ 205 = 118.
unsigned char DownloadBodies::byteAt(std::int64_t id, int version, std::int64_t offset) {
  const auto mixed = static_cast<std::uint64_t>(offset) * 2654435761u +
                     static_cast<std::uint64_t>(id) * 40503u +
                     static_cast<std::uint64_t>(version) * 977u;
  return static_cast<unsigned char>((mixed >> 13) ^ (mixed >> 5));
}

// Texts are printed rather than concatenated: GCC 12 at -O3 warns of a string built by "+".
std::string DownloadBodies::etag(std::int64_t id, int version) {
  char text[64];
  std::snprintf(text, sizeof text, "\"%lld-v%d\"", static_cast<long long>(id), version);
  return text;
}

std::string DownloadBodies::lastModified(int version) {
  char text[64];
  std::snprintf(text, sizeof text, "Mon, 01 Jan 2024 00:00:%02d GMT", version % 60);
  return text;
}

std::string DownloadBodies::contents(std::int64_t id) const {
  const auto body = find(id);
  if (!body) return {};
  std::vector<char> out;
  fill(out, id, body->version, 0, body->size);
  return {out.begin(), out.end()};
}

void DownloadBodies::set(std::int64_t id, DownloadBody body) {
  std::lock_guard lock(m_mutex);
  // The count of sent bytes starts again at zero and the cuts are renewed, even when the id was
  // already set.
  const int cuts = body.shortTimes;
  m_entries[id] = Entry{std::move(body), 0, cuts};
}

void DownloadBodies::clear() {
  std::lock_guard lock(m_mutex);
  m_entries.clear();
}

std::optional<DownloadBody> DownloadBodies::find(std::int64_t id) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_entries.find(id);
  if (it == m_entries.end()) return std::nullopt;
  return it->second.body;
}

std::int64_t DownloadBodies::sentBytes(std::int64_t id) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_entries.find(id);
  return it == m_entries.end() ? 0 : it->second.sent;
}

// Takes the mutex itself, so call it without the lock. The version test keeps an answer begun
// under an older version from advancing the entry again, and -1 ends the switching until the next
// set.
void DownloadBodies::account(std::int64_t id, int version, std::int64_t bytes) {
  std::lock_guard lock(m_mutex);
  auto& entry = m_entries[id];
  entry.sent += bytes;
  if (entry.body.newVersionAfter >= 0 && entry.sent >= entry.body.newVersionAfter &&
      entry.body.version == version) {
    entry.body.version = version + 1;
    entry.body.newVersionAfter = -1;
  }
}

bool DownloadBodies::serve(std::int64_t id, const httplib::Request& req, httplib::Response& res) {
  DownloadBody body;
  bool cut = false;
  std::int64_t untilNewVersion = -1;
  {
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) return false;
    auto& entry = it->second;
    body = entry.body;
    // A negative cutsLeft cuts every time, a positive one counts down, and zero cuts no more. HEAD
    // requests use none up, but an answer that ends in a fault status does.
    if (req.method != "HEAD" && body.shortAt >= 0 && entry.cutsLeft != 0) {
      cut = true;
      if (entry.cutsLeft > 0) --entry.cutsLeft;
    }
    if (body.newVersionAfter >= 0) untilNewVersion = body.newVersionAfter - entry.sent;
  }
  if (body.status != 0) {
    res.status = body.status;
    res.set_content("download fault", "text/plain");
    return true;
  }
  res.set_header("ETag", etag(id, body.version));
  res.set_header("Last-Modified", lastModified(body.version));
  res.set_header("Accept-Ranges", "bytes");
  if (req.method == "HEAD") {
    if (body.headRefused) {
      res.status = 405;
      return true;
    }
    res.status = 200;
    res.set_content_provider(static_cast<std::size_t>(body.size), "video/mp4",
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    return true;
  }
  // This answer sets its own status and Content-Range: the server's range handling stays out.
  // (The request object is the server's own, not a constant one.)
  const_cast<httplib::Request&>(req).ranges.clear();
  auto range = req.has_header("Range") ? parseRange(req.get_header_value("Range")) : std::nullopt;
  if (range && body.ignoreRanges) range.reset();
  // A stale validator drops the range, so the client gets the whole new version with 200 instead
  // of bytes that do not fit its part.
  if (range && req.has_header("If-Range")) {
    const std::string validator = req.get_header_value("If-Range");
    if (validator != etag(id, body.version) && validator != lastModified(body.version)) {
      range.reset();
    }
  }
  if (range && range->from >= body.size) {
    res.status = 416;
    char range[64];
    std::snprintf(range, sizeof range, "bytes */%lld", static_cast<long long>(body.size));
    res.set_header("Content-Range", range);
    return true;
  }
  const std::int64_t from = range ? range->from : 0;
  // Both ends are inclusive: of 1000 bytes, "bytes=900-2000" gives 900 to 999, length 100. An
  // empty body gives to = -1 and length 0.
  const std::int64_t to = range && range->to ? std::min(*range->to, body.size - 1) : body.size - 1;
  const std::int64_t length = std::max<std::int64_t>(0, to - from + 1);
  res.status = range ? 206 : 200;
  if (range && !body.noContentRange) {
    char range[96];
    std::snprintf(range, sizeof range, "bytes %lld-%lld/%s", static_cast<long long>(from),
                  static_cast<long long>(to),
                  body.unknownTotal ? "*" : std::to_string(body.size).c_str());
    res.set_header("Content-Range", range);
  }
  // The position where this answer stops early, when it does.
  std::int64_t stopAt = from + length;
  // shortAt is a position in the whole body, so a range that starts beyond it sends nothing: from
  // 600 with shortAt 400 stops at 600.
  if (cut) stopAt = std::min(stopAt, std::max(from, body.shortAt));
  // This limit counts sent bytes, not positions, so it is added to from: with a switch at 100000
  // and 65536 already sent, 34464 more go out.
  if (untilNewVersion >= 0)
    stopAt = std::min(stopAt, from + std::max<std::int64_t>(0, untilNewVersion));
  // The 50 matches the 20 ms of kPaceStep, so change both together. At 1000000 bytes per second
  // each piece is at most 20000 bytes; rates under 50 still send one byte at a time.
  const std::int64_t step =
      body.bytesPerSecond > 0 ? std::max<std::int64_t>(1, body.bytesPerSecond / 50) : kChunk;
  const int version = body.version;
  // The version is copied in, so an answer keeps its content to the end even if the entry moves on
  // meanwhile.
  const auto write = [this, id, version, from, stopAt, step, paced = body.bytesPerSecond > 0](
                         std::int64_t offset, std::int64_t wanted, httplib::DataSink& sink) {
    const std::int64_t position = from + offset;
    if (sink.is_writable && !sink.is_writable()) return false;
    if (position >= stopAt) return false;  // closes the connection: the answer stays short
    const std::int64_t n = std::min({wanted, step, stopAt - position});
    std::vector<char> bytes;
    fill(bytes, id, version, position, n);
    if (!sink.write(bytes.data(), bytes.size())) return false;
    account(id, version, n);
    if (paced) std::this_thread::sleep_for(kPaceStep);
    return true;
  };
  // Without a length, done() marks a complete body; an answer cut short gets false from write
  // instead and never reaches it.
  if (body.noContentLength) {
    res.set_content_provider("video/mp4",
                             [write, length](std::size_t offset, httplib::DataSink& sink) {
                               const auto at = static_cast<std::int64_t>(offset);
                               if (at >= length) {
                                 sink.done();
                                 return true;
                               }
                               return write(at, length - at, sink);
                             });
  } else {
    res.set_content_provider(
        static_cast<std::size_t>(length), "video/mp4",
        [write](std::size_t offset, std::size_t wanted, httplib::DataSink& sink) {
          return write(static_cast<std::int64_t>(offset), static_cast<std::int64_t>(wanted), sink);
        });
  }
  return true;
}

}  // namespace tarvio::test_panel
