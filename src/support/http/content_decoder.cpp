/*
 * Inflates a coded body through one zlib stream whose state carries over between feed() calls, so
 * the input may be split at any byte. feed() grows the caller's buffer piece by piece and looks at
 * the limit after each piece. The end of the coded stream is remembered, which lets complete()
 * tell a whole body from one cut short.
 */
#include "support/http/content_decoder.h"

#include <stdexcept>

#include <zlib.h>

namespace tarvio::support::http {

namespace {

constexpr int kOutputPiece = 64 * 1024;
constexpr int kGzipOrZlibHeader = 32 + MAX_WBITS;  // inflate finds out which one it is

}  // namespace

ContentDecoder::Coding ContentDecoder::codingOf(const QByteArray& contentEncoding) {
  const QByteArray coding = contentEncoding.trimmed().toLower();
  if (coding.isEmpty() || coding == "identity") return Coding::identity;
  if (coding == "gzip" || coding == "x-gzip" || coding == "deflate") return Coding::inflate;
  return Coding::unsupported;
}

ContentDecoder::ContentDecoder() : m_stream(std::make_unique<z_stream>()) {
  if (inflateInit2(m_stream.get(), kGzipOrZlibHeader) != Z_OK) {
    throw std::bad_alloc();
  }
}

ContentDecoder::~ContentDecoder() { inflateEnd(m_stream.get()); }

bool ContentDecoder::feed(const QByteArray& bytes, QByteArray& out, std::int64_t limit) {
  if (bytes.isEmpty()) return true;
  m_started = true;
  if (m_ended) return true;  // anything after the coded stream is not part of the body
  z_stream& zs = *m_stream;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  // An avail_out of 0 means the last piece was filled, so zlib may hold more output even with the
  // input used up.
  while (zs.avail_in > 0 || zs.avail_out == 0) {
    const qsizetype before = out.size();
    out.resize(before + kOutputPiece);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
    zs.avail_out = kOutputPiece;
    const int rc = inflate(&zs, Z_NO_FLUSH);
    // Trims the piece to what was written: with 64536 of 65536 bytes still free, 1000 are kept.
    out.resize(before + (kOutputPiece - static_cast<qsizetype>(zs.avail_out)));
    if (rc == Z_STREAM_END) {
      m_ended = true;
      return true;
    }
    if (rc == Z_BUF_ERROR) return true;  // needs more input
    if (rc != Z_OK) return false;
    // Tested once per piece, so out passes the limit by 64 KiB at most. Input not yet read is
    // dropped, so decoding cannot resume after this stop.
    if (limit > 0 && out.size() > limit) return true;
  }
  return true;
}

}  // namespace tarvio::support::http
