#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>

struct z_stream_s;

namespace tarvio::support::http {

// Inflates a gzip or zlib ("deflate") coded answer body piece by piece, so that the client can
// stop at its body cap however far the data would expand (a Content-Encoding bomb costs no more
// than the cap). One thread at a time.
class ContentDecoder {
 public:
  enum class Coding { identity, inflate, unsupported };
  // What a Content-Encoding value asks for: none, "identity" and empty read as identity.
  static Coding codingOf(const QByteArray& contentEncoding);

  ContentDecoder();
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder&) = delete;
  ContentDecoder& operator=(const ContentDecoder&) = delete;

  // Appends what the bytes inflate to, stopping early once out holds more than limit bytes
  // (0: no limit). False when the data is damaged.
  bool feed(const QByteArray& bytes, QByteArray& out, std::int64_t limit);
  // True once the coded stream has ended, or when it never began (no bytes at all).
  bool complete() const { return m_ended || !m_started; }

 private:
  std::unique_ptr<z_stream_s> m_stream;
  bool m_started = false;
  bool m_ended = false;
};

}  // namespace tarvio::support::http
