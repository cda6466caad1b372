#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace tarvio::test_panel {

// A generated body for one movie or episode id, with the faults a download client must survive.
// Its bytes are computed from id, version and offset (DownloadBodies::byteAt), never held whole.
struct DownloadBody {
  std::int64_t size = 0;
  // The file's version: its bytes, ETag "<id>-v<version>" and Last-Modified follow it.
  int version = 1;

  bool ignoreRanges = false;  // every ranged request answers 200 with the whole file
  // Each answer closes once the file position reaches this offset (its length still announced);
  // shortTimes answers are cut, -1 for all of them.
  std::int64_t shortAt = -1;
  int shortTimes = -1;
  // Once this many bytes of the file were sent in all, the answer closes and the version goes up.
  std::int64_t newVersionAfter = -1;
  std::int64_t bytesPerSecond = 0;  // 0: as fast as the connection takes it
  bool noContentLength = false;     // the body ends by closing the connection
  bool headRefused = false;         // HEAD answers 405
  int status = 0;                   // answer every request with this status (404, 461, 500...)
  bool noContentRange = false;      // 206 without a Content-Range header
  bool unknownTotal = false;        // Content-Range "bytes a-b/*"
};

// The download bodies by id, served at the panel's movie and episode addresses in place of the
// VOD file. A ranged request gets 206 (the validators in If-Range must match, else 200 whole);
// a range from the end or beyond gets 416 with "bytes */<size>". Any thread.
class DownloadBodies {
 public:
  static unsigned char byteAt(std::int64_t id, int version, std::int64_t offset);
  static std::string etag(std::int64_t id, int version);
  static std::string lastModified(int version);
  // The whole file as the body of `id` gives it now; for tests' small checks.
  std::string contents(std::int64_t id) const;

  void set(std::int64_t id, DownloadBody body);
  void clear();
  std::optional<DownloadBody> find(std::int64_t id) const;
  // Bytes of the file sent for `id` so far, over every answer.
  std::int64_t sentBytes(std::int64_t id) const;

  // Answers a GET or HEAD for `id`; false when the id has no body.
  bool serve(std::int64_t id, const httplib::Request& req, httplib::Response& res);

 private:
  struct Entry {
    DownloadBody body;
    std::int64_t sent = 0;
    int cutsLeft = 0;
  };
  // Counts bytes sent; moves to the next version once newVersionAfter bytes went out.
  void account(std::int64_t id, int version, std::int64_t bytes);

  mutable std::mutex m_mutex;
  std::map<std::int64_t, Entry> m_entries;
};

}  // namespace tarvio::test_panel
