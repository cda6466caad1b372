#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "panel/guide/xmltv_listings.h"

namespace tarvio::panel {

// Bounds of one XMLTV document; passing one fails the load with XmltvFailure::tooLarge.
struct XmltvLimits {
  std::int64_t maxCompressedBytes = 64LL << 20;  // gzip bytes as received
  std::int64_t maxDocumentBytes = 512LL << 20;   // document bytes (after inflating, or as received)
};

// Reads an XMLTV document given in pieces, as a stream: never a tree, never the whole text at
// once. Gzip is recognised by its first two bytes alone; the bytes are read as UTF-8 whatever
// the document declares, malformed sequences becoming U+FFFD. Entity declarations are refused,
// and no external DTD or entity is ever loaded. Every <programme> anywhere below the <tv> root
// becomes an EpgEntry filed under its trimmed channel attribute; a programme without a channel or
// with an unusable start or stop is skipped. A programme without stop ends where the next later
// programme of its channel starts (the channel's last such one is skipped). Each field keeps at
// most 64 KiB (cut at a UTF-8 boundary) and a programme 256 KiB of text in all, so memory stays a
// small multiple of the guide kept; running out of memory fails with XmltvFailure::tooLarge.
//
// Pure: it touches no shared state, so a parse may run on a worker thread (one thread per
// parser). Failures throw XmltvLoadError.
class XmltvParser {
 public:
  explicit XmltvParser(XmltvLimits limits = {});
  ~XmltvParser();
  XmltvParser(const XmltvParser&) = delete;
  XmltvParser& operator=(const XmltvParser&) = delete;

  void feed(std::string_view bytes);
  // Ends the document; the listings, each channel sorted by start.
  XmltvListings finish();

  // A whole document in memory, read in pieces. `cancelled` is asked between pieces; when it says
  // true the parse stops with XmltvFailure::superseded.
  static XmltvListings parse(std::string_view bytes, XmltvLimits limits = {},
                             const std::function<bool()>& cancelled = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace tarvio::panel
