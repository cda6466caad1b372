#include "panel/guide/xmltv_parser.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "panel/guide/xmltv_date.h"
#include "panel/guide/xmltv_load_error.h"

namespace tarvio::panel {

namespace {

constexpr std::size_t kPiece = 256 * 1024;
// Bounds of what one programme keeps: each field (a joined list included), and all the text
// gathered for the programme's fields together. Real fields are a few kilobytes at most.
constexpr std::size_t kFieldBytes = 64 * 1024;
constexpr std::size_t kProgrammeTextBytes = 256 * 1024;
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

[[noreturn]] void fail(XmltvFailure kind, const std::string& message) {
  throw XmltvLoadError(kind, message);
}

// Turns a byte stream into well-formed UTF-8: each maximal ill-formed subsequence becomes one
// U+FFFD; a sequence cut at the end of a piece waits for the next one.
class Utf8Repair {
 public:
  // The repaired text of `in` (and of a sequence left open before it), appended to `out`.
  void feed(std::string_view in, std::string& out) {
    std::size_t run = 0;  // start of the bytes of `in` not yet copied
    for (std::size_t i = 0; i < in.size();) {
      const auto c = static_cast<unsigned char>(in[i]);
      if (m_need == 0) {
        if (c < 0x80) {
          ++i;
          continue;
        }
        out.append(in.data() + run, i - run);
        if (!startSequence(c)) out += kReplacement;
        ++i;
        run = i;
        continue;
      }
      if (c >= m_lo && c <= m_hi) {
        m_pending[m_pendingLen++] = static_cast<char>(c);
        m_lo = 0x80;
        m_hi = 0xBF;
        if (--m_need == 0) {
          out.append(m_pending, static_cast<std::size_t>(m_pendingLen));
          m_pendingLen = 0;
        }
        ++i;
        run = i;
        continue;
      }
      // The open sequence breaks off here; this byte starts afresh.
      out += kReplacement;
      m_need = 0;
      m_pendingLen = 0;
      run = i;
    }
    out.append(in.data() + run, in.size() - run);
  }

  // No sequence is open: the next bytes start afresh.
  bool idle() const { return m_need == 0; }

  void finish(std::string& out) {
    if (m_need > 0) out += kReplacement;
    m_need = 0;
    m_pendingLen = 0;
  }

 private:
  bool startSequence(unsigned char c) {
    m_lo = 0x80;
    m_hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      m_need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      m_need = 2;
      if (c == 0xE0) m_lo = 0xA0;  // no overlong forms
      if (c == 0xED) m_hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      m_need = 3;
      if (c == 0xF0) m_lo = 0x90;
      if (c == 0xF4) m_hi = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    m_pending[0] = static_cast<char>(c);
    m_pendingLen = 1;
    return true;
  }

  int m_need = 0;
  unsigned char m_lo = 0x80;
  unsigned char m_hi = 0xBF;
  char m_pending[4] = {};
  int m_pendingLen = 0;
};

// The length of the longest prefix made of whole, well-formed UTF-8 sequences (a sequence cut by
// the end of the text is left out).
std::size_t validUtf8Prefix(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int need = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return i;
    }
    if (i + static_cast<std::size_t>(need) >= n) return i;
    for (int k = 1; k <= need; ++k) {
      const unsigned char next = p[i + static_cast<std::size_t>(k)];
      if (next < lo || next > hi) return i;
      lo = 0x80;
      hi = 0xBF;
    }
    i += static_cast<std::size_t>(need) + 1;
  }
  return n;
}

// Appends `piece` to `out` while `out` stays within `cap` bytes, cut at a UTF-8 boundary (the
// pieces are well-formed UTF-8). Returns the bytes appended.
std::size_t appendCapped(std::string& out, std::string_view piece, std::size_t cap) {
  const std::size_t room = out.size() < cap ? cap - out.size() : 0;
  std::size_t n = piece.size();
  if (n > room) {
    n = room;
    while (n > 0 && (static_cast<unsigned char>(piece[n]) & 0xC0) == 0x80) --n;
  }
  out.append(piece.data(), n);
  return n;
}

void assignCapped(std::string& out, std::string_view piece) {
  out.clear();
  appendCapped(out, piece, kFieldBytes);
}

enum class Field : std::uint8_t {
  title,
  desc,
  description,
  category,
  date,
  starRating,
  creditActor,
  creditDirector,
  actor,
  director,
};

// Text gathered below one element of interest (all text and CDATA at any depth, except what lies
// inside a nested element of interest, which gathers its own: text is kept once, however deep
// captures nest).
struct Capture {
  Field field{};
  int depth = 0;      // of the captured element
  bool full = false;  // the field's bound is reached: further text is dropped
  std::string text;
  std::string value;  // the value attribute of a star-rating

  void reset(Field f, int d) {
    field = f;
    depth = d;
    full = false;
    text.clear();
    value.clear();
  }
};

// One <programme> being read. Reused from one programme to the next, so its buffers keep
// their capacity and reading a programme allocates nothing.
struct Programme {
  int depth = 0;
  bool skip = false;
  std::size_t gathered = 0;  // text bytes kept for this programme's fields
  std::string channel;
  std::int64_t start = 0;
  std::int64_t stop = 0;
  bool hasTitle = false;
  bool hasDesc = false;
  bool hasDescription = false;
  bool hasDate = false;
  bool hasCredits = false;
  bool hasCreditDirector = false;
  bool hasDirector = false;
  int creditsDepth = -1;  // depth of the first <credits> while inside it
  std::string title, lang, desc, description, genre, date, rating;
  std::string creditActors, creditDirector, actors, director;

  void reset(int d) {
    depth = d;
    skip = false;
    gathered = 0;
    start = stop = 0;
    hasTitle = hasDesc = hasDescription = hasDate = false;
    hasCredits = hasCreditDirector = hasDirector = false;
    creditsDepth = -1;
    for (std::string* s : {&channel, &title, &lang, &desc, &description, &genre, &date, &rating,
                           &creditActors, &creditDirector, &actors, &director}) {
      s->clear();
    }
  }
};

// A stack whose popped elements stay to be reused.
template <class T>
class ReuseStack {
 public:
  template <class... Args>
  T& push(Args... args) {
    if (m_size == m_items.size()) m_items.emplace_back();
    T& item = m_items[m_size++];
    item.reset(args...);
    return item;
  }
  void pop() { --m_size; }
  bool empty() const { return m_size == 0; }
  T& back() { return m_items[m_size - 1]; }
  auto begin() { return m_items.begin(); }
  auto end() { return m_items.begin() + static_cast<std::ptrdiff_t>(m_size); }

 private:
  std::vector<T> m_items;
  std::size_t m_size = 0;
};

std::string_view trimView(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

void appendJoined(std::string& list, std::string_view item) {
  item = trimView(item);
  if (item.empty() || list.size() >= kFieldBytes) return;
  if (!list.empty()) appendCapped(list, ", ", kFieldBytes);
  appendCapped(list, item, kFieldBytes);
}

// The attributes of a start tag as the XML reader hands them over: five pointers each (local
// name, prefix, namespace, value start, value end); values are not NUL-terminated.
struct Attributes {
  const xmlChar** raw = nullptr;
  int count = 0;

  std::optional<std::string_view> get(const char* name) const {
    for (int i = 0; i < count; ++i) {
      const xmlChar** a = raw + 5 * i;
      if (std::strcmp(reinterpret_cast<const char*>(a[0]), name) == 0) {
        return std::string_view(reinterpret_cast<const char*>(a[3]),
                                static_cast<std::size_t>(a[4] - a[3]));
      }
    }
    return std::nullopt;
  }
};

void initXmlLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

}  // namespace

struct XmltvParser::Impl {
  enum class Stage { sniffing, plain, gzip };

  explicit Impl(XmltvLimits l) : limits(l) {
    initXmlLibrary();
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &Impl::onStart;
    sax.endElementNs = &Impl::onEnd;
    sax.characters = &Impl::onText;
    sax.cdataBlock = &Impl::onText;
    sax.ignorableWhitespace = &Impl::onText;
    sax.entityDecl = &Impl::onEntityDecl;  // refused: the only entities are the predefined five
    sax.serror = &Impl::onError;
    xml = xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr);
    if (!xml) throw std::bad_alloc();
    // Read as UTF-8 whatever the declaration says; never touch the network; the predefined
    // entities replaced in attribute values as in text (no other entity can exist).
    xmlCtxtUseOptions(xml, XML_PARSE_IGNORE_ENC | XML_PARSE_NONET | XML_PARSE_NOENT);
  }

  ~Impl() {
    // The reader keeps a declared entity in a document of its own (for its SAX compatibility),
    // which is ours to free.
    if (xml->myDoc) xmlFreeDoc(xml->myDoc);
    xmlFreeParserCtxt(xml);
    if (inflating) inflateEnd(&zs);
  }

  // --- bytes in ---------------------------------------------------------------------------

  void feed(std::string_view bytes) {
    if (bytes.empty()) return;
    if (stage == Stage::sniffing) {
      sniffed.append(bytes);
      if (sniffed.size() < 2) return;
      const bool gzip = static_cast<unsigned char>(sniffed[0]) == 0x1F &&
                        static_cast<unsigned char>(sniffed[1]) == 0x8B;
      stage = gzip ? Stage::gzip : Stage::plain;
      if (gzip) startInflate();
      std::string first;
      first.swap(sniffed);
      route(first);
      return;
    }
    route(bytes);
  }

  void route(std::string_view bytes) {
    if (stage == Stage::plain) {
      text(bytes);
    } else {
      inflateSome(bytes);
    }
  }

  void startInflate() {
    zs = z_stream{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
      fail(XmltvFailure::badGzip, "gzip reader failed");
    inflating = true;
    inflated.resize(kPiece);
  }

  void inflateSome(std::string_view bytes) {
    compressedBytes += static_cast<std::int64_t>(bytes.size());
    if (compressedBytes > limits.maxCompressedBytes) {
      fail(XmltvFailure::tooLarge,
           "the gzip guide is larger than " + std::to_string(limits.maxCompressedBytes) + " bytes");
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    bool outputPending = false;  // the last call filled the buffer: more may be waiting
    while (true) {
      if (memberEnded) {
        // Another gzip member may follow; anything else after the end is ignored.
        if (zs.avail_in == 0) return;
        if (*zs.next_in != 0x1F) {
          zs.avail_in = 0;
          return;
        }
        inflateReset(&zs);
        memberEnded = false;
      }
      if (zs.avail_in == 0 && !outputPending) return;
      zs.next_out = reinterpret_cast<Bytef*>(inflated.data());
      zs.avail_out = static_cast<uInt>(inflated.size());
      const int rc = inflate(&zs, Z_NO_FLUSH);
      const std::size_t produced = inflated.size() - zs.avail_out;
      if (produced > 0) text(std::string_view(inflated.data(), produced));
      if (rc == Z_STREAM_END) {
        memberEnded = true;
        outputPending = false;
        continue;
      }
      if (rc == Z_BUF_ERROR) return;  // nothing more without more input
      if (rc != Z_OK) {
        fail(XmltvFailure::badGzip,
             std::string("gzip data is damaged: ") + (zs.msg ? zs.msg : "inflate failed"));
      }
      outputPending = zs.avail_out == 0;
    }
  }

  void text(std::string_view bytes) {
    documentBytes += static_cast<std::int64_t>(bytes.size());
    if (documentBytes > limits.maxDocumentBytes) {
      fail(XmltvFailure::tooLarge,
           "the guide is larger than " + std::to_string(limits.maxDocumentBytes) + " bytes");
    }
    if (utf8.idle()) {
      // Well-formed text (the usual case) goes to the XML reader as it is.
      const std::size_t whole = validUtf8Prefix(bytes);
      if (whole > 0) parseXml(bytes.substr(0, whole), false);
      bytes.remove_prefix(whole);
      if (bytes.empty()) return;
    }
    repairedText.clear();
    utf8.feed(bytes, repairedText);
    parseXml(repairedText, false);
  }

  void parseXml(std::string_view piece, bool last) {
    xmlParseChunk(xml, piece.data(), static_cast<int>(piece.size()), last ? 1 : 0);
    if (handlerError) std::rethrow_exception(handlerError);
    if (!xml->wellFormed) {
      fail(XmltvFailure::notXml, "the guide is not well-formed XML (line " +
                                     std::to_string(errorLine) + "): " + errorText);
    }
    if (last && !sawRoot) fail(XmltvFailure::notXml, "the guide is not well-formed XML: no root");
  }

  XmltvListings finish() {
    if (documentBytes == 0 && sniffed.empty()) fail(XmltvFailure::notXml, "the guide is empty");
    if (stage == Stage::sniffing) {
      stage = Stage::plain;
      std::string rest;
      rest.swap(sniffed);
      text(rest);
    }
    if (stage == Stage::gzip && !memberEnded) fail(XmltvFailure::badGzip, "gzip data ends early");
    repairedText.clear();
    utf8.finish(repairedText);
    parseXml(repairedText, true);
    listings.finish();
    return std::move(listings);
  }

  // --- XML events (C callbacks: nothing may throw through them) ---------------------------

  static void onStart(void* self, const xmlChar* name, const xmlChar*, const xmlChar*, int,
                      const xmlChar**, int count, int, const xmlChar** raw) {
    static_cast<Impl*>(self)->guarded([&](Impl& p) {
      p.start(reinterpret_cast<const char*>(name), Attributes{raw, count});
    });
  }
  static void onEnd(void* self, const xmlChar*, const xmlChar*, const xmlChar*) {
    static_cast<Impl*>(self)->guarded([](Impl& p) { p.end(); });
  }
  static void onText(void* self, const xmlChar* s, int len) {
    auto& p = *static_cast<Impl*>(self);
    if (p.captures.empty() || p.captures.back().full) return;
    p.guarded([&](Impl& q) {
      q.gather(std::string_view(reinterpret_cast<const char*>(s), static_cast<std::size_t>(len)));
    });
  }
  static void onEntityDecl(void* self, const xmlChar*, int, const xmlChar*, const xmlChar*,
                           xmlChar*) {
    static_cast<Impl*>(self)->guarded([](Impl&) {
      fail(XmltvFailure::notXml, "the guide declares entities, which are not accepted");
    });
  }
  static void onError(void* self, xmlErrorPtr error) {
    auto& p = *static_cast<Impl*>(self);
    if (!error || error->level < XML_ERR_FATAL || !p.errorText.empty()) return;
    p.errorText = error->message ? trimView(error->message) : "unknown error";
    p.errorLine = error->line;
  }

  template <class F>
  void guarded(F&& f) {
    if (handlerError) return;
    try {
      f(*this);
    } catch (...) {
      handlerError = std::current_exception();
      xmlStopParser(xml);
    }
  }

  // Text for the innermost capture only, within the field's and the programme's bounds.
  void gather(std::string_view piece) {
    Capture& c = captures.back();
    Programme& p = programmes.back();  // captures open only inside a programme
    if (c.text.empty()) {
      while (!piece.empty() && isBlank(piece.front())) piece.remove_prefix(1);
      if (piece.empty()) return;
    }
    const std::size_t budget = kProgrammeTextBytes - p.gathered;
    const std::size_t cap = std::min(kFieldBytes, c.text.size() + budget);
    const std::size_t kept = appendCapped(c.text, piece, cap);
    p.gathered += kept;
    if (kept < piece.size()) c.full = true;
  }

  void start(const char* name, const Attributes& atts) {
    ++depth;
    if (!sawRoot) {
      sawRoot = true;
      if (std::strcmp(name, "tv") != 0)
        fail(XmltvFailure::notXmltv, "the guide's root is not <tv>");
      return;
    }
    if (std::strcmp(name, "programme") == 0) {
      startProgramme(atts);
      return;
    }
    if (programmes.empty() || programmes.back().skip) return;
    Programme& p = programmes.back();
    if (depth == p.depth + 1) {
      startChild(p, name, atts);
    } else if (p.creditsDepth >= 0 && depth > p.creditsDepth) {
      if (std::strcmp(name, "actor") == 0) {
        captures.push(Field::creditActor, depth);
      } else if (std::strcmp(name, "director") == 0 && !p.hasCreditDirector) {
        p.hasCreditDirector = true;
        captures.push(Field::creditDirector, depth);
      }
    }
  }

  void startProgramme(const Attributes& atts) {
    Programme& p = programmes.push(depth);
    if (const auto channel = atts.get("channel")) assignCapped(p.channel, trimView(*channel));
    const auto start = parseXmltvDate(atts.get("start").value_or(""), clock);
    // Many guides leave stop out: such a programme ends where the channel's next one starts.
    const std::string_view stopText = trimView(atts.get("stop").value_or(""));
    const auto stop = stopText.empty() ? std::optional(XmltvListings::kOpenStop)
                                       : parseXmltvDate(stopText, clock);
    p.skip = p.channel.empty() || !start || !stop;
    if (!p.skip) {
      p.start = *start;
      p.stop = *stop;
    }
  }

  void startChild(Programme& p, const char* name, const Attributes& atts) {
    switch (name[0]) {
      case 't':
        if (std::strcmp(name, "title") == 0 && !p.hasTitle) {
          p.hasTitle = true;
          if (const auto lang = atts.get("lang")) assignCapped(p.lang, *lang);
          captures.push(Field::title, depth);
        }
        break;
      case 'd':
        if (std::strcmp(name, "desc") == 0 && !p.hasDesc) {
          p.hasDesc = true;
          captures.push(Field::desc, depth);
        } else if (std::strcmp(name, "description") == 0 && !p.hasDescription) {
          p.hasDescription = true;
          captures.push(Field::description, depth);
        } else if (std::strcmp(name, "date") == 0 && !p.hasDate) {
          p.hasDate = true;
          captures.push(Field::date, depth);
        } else if (std::strcmp(name, "director") == 0 && !p.hasDirector) {
          p.hasDirector = true;
          captures.push(Field::director, depth);
        }
        break;
      case 'c':
        if (std::strcmp(name, "category") == 0) {
          captures.push(Field::category, depth);
        } else if (std::strcmp(name, "credits") == 0 && !p.hasCredits) {
          p.hasCredits = true;
          p.creditsDepth = depth;
        }
        break;
      case 's':
        if (std::strcmp(name, "star-rating") == 0) {
          Capture& c = captures.push(Field::starRating, depth);
          if (const auto value = atts.get("value")) assignCapped(c.value, *value);
        }
        break;
      case 'a':
        if (std::strcmp(name, "actor") == 0) captures.push(Field::actor, depth);
        break;
      default:
        break;
    }
  }

  void end() {
    if (!captures.empty() && captures.back().depth == depth) {
      endCapture(programmes.back(), captures.back());
      captures.pop();
    }
    if (!programmes.empty()) {
      Programme& p = programmes.back();
      if (p.creditsDepth == depth) p.creditsDepth = -1;
      if (p.depth == depth) {
        if (!p.skip) addProgramme(p);
        programmes.pop();
      }
    }
    --depth;
  }

  static void endCapture(Programme& p, const Capture& c) {
    const std::string_view text = trimView(c.text);
    switch (c.field) {
      case Field::title:
        p.title.assign(text);
        break;
      case Field::desc:
        p.desc.assign(text);
        break;
      case Field::description:
        p.description.assign(text);
        break;
      case Field::category:
        appendJoined(p.genre, text);
        break;
      case Field::date:
        p.date.assign(text);
        break;
      case Field::starRating:
        if (p.rating.empty()) {
          const std::string_view value = trimView(c.value);
          p.rating.assign(value.empty() ? text : value);
        }
        break;
      case Field::creditActor:
        appendJoined(p.creditActors, text);
        break;
      case Field::creditDirector:
        p.creditDirector.assign(text);
        break;
      case Field::actor:
        appendJoined(p.actors, text);
        break;
      case Field::director:
        p.director.assign(text);
        break;
    }
  }

  void addProgramme(const Programme& p) {
    XmltvListings::Programme r;
    r.start = p.start;
    r.stop = p.stop;
    r.title = listings.store(p.title);
    r.lang = listings.store(p.lang);
    r.description = listings.store(p.hasDesc ? p.desc : p.description);
    r.genre = listings.store(p.genre);
    if (p.hasDate) r.year = listings.store(xmltvYear(p.date));
    r.rating = listings.store(p.rating);
    r.actors = listings.store(p.creditActors.empty() ? p.actors : p.creditActors);
    r.director = listings.store(p.creditDirector.empty() ? p.director : p.creditDirector);
    listings.append(p.channel, r);
  }

  XmltvLimits limits;
  xmlParserCtxtPtr xml = nullptr;
  std::string errorText;  // the first fatal error the reader reported
  int errorLine = 0;
  Stage stage = Stage::sniffing;
  std::string sniffed;
  z_stream zs{};
  bool inflating = false;
  bool memberEnded = false;
  std::string inflated;
  std::int64_t compressedBytes = 0;
  std::int64_t documentBytes = 0;
  Utf8Repair utf8;
  std::string repairedText;
  std::exception_ptr handlerError;

  int depth = 0;
  bool sawRoot = false;
  ReuseStack<Programme> programmes;  // open <programme> elements, innermost last
  ReuseStack<Capture> captures;      // open elements whose text is gathered, innermost last
  LocalTimeCache clock;
  XmltvListings listings;
};

XmltvParser::XmltvParser(XmltvLimits limits) : m(std::make_unique<Impl>(limits)) {}

XmltvParser::~XmltvParser() = default;

namespace {

// Memory running out while reading (a guide built to blow up) is a guide too large to read, never
// an abort of the program.
template <class F>
auto outOfMemoryIsTooLarge(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    fail(XmltvFailure::tooLarge, "the guide is too large for the memory available");
  }
}

}  // namespace

void XmltvParser::feed(std::string_view bytes) {
  outOfMemoryIsTooLarge([&] { m->feed(bytes); });
}

XmltvListings XmltvParser::finish() {
  return outOfMemoryIsTooLarge([&] { return m->finish(); });
}

XmltvListings XmltvParser::parse(std::string_view bytes, XmltvLimits limits,
                                 const std::function<bool()>& cancelled) {
  XmltvParser parser(limits);
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    if (cancelled && cancelled()) fail(XmltvFailure::superseded, "a newer guide load started");
    parser.feed(bytes.substr(at, kPiece));
  }
  return parser.finish();
}

}  // namespace tarvio::panel
