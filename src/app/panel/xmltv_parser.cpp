/*
 * Turns an XMLTV guide, plain or gzip-compressed and delivered in pieces of any size, into a list
 * of programme entries. Bytes pass from feed() through format sniffing, inflation when needed, the
 * size limits and UTF-8 repair into expat, whose callbacks drive start(), text gathering and
 * end(). Two stacks, of open programmes and open captures, are matched against a shared element
 * depth, and a programme becomes an entry when its end tag arrives. An exception inside a callback
 * is stored and rethrown once expat has returned. finish() must come after the last piece: it
 * flushes what is still held back and hands the listings over.
 */
#include "panel/xmltv_parser.h"

#include <expat.h>
#include <zlib.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "panel/xmltv_date.h"
#include "panel/xmltv_load_error.h"

namespace tarvio::panel {

namespace {

// Both the slice that parse() feeds at a time and the size of the inflate output buffer, so it
// also sets how often cancellation is asked for.
constexpr std::size_t kPiece = 256 * 1024;
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Compares ASCII characters directly, so no locale is involved and the bytes of a multi-byte UTF-8
// character never count as blank; a no-break space stays in the text.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Trims in place and hands the text over.
std::string trimmed(std::string&& s) {
  // The tail is cut before the head, so the erase moves fewer bytes: " a b " shrinks to " a b" and
  // then to "a b". A text of blanks alone ends up empty.
  std::size_t end = s.size();
  while (end > 0 && isBlank(s[end - 1])) --end;
  s.resize(end);
  std::size_t begin = 0;
  while (begin < s.size() && isBlank(s[begin])) ++begin;
  if (begin > 0) s.erase(0, begin);
  return std::move(s);
}

std::string trimmed(std::string_view s) { return trimmed(std::string(s)); }

// Blank items are dropped before the separator is added, so "A", "" and "B" give "A, B" with no
// empty place in the list.
void appendJoined(std::string& list, std::string&& item) {
  if (item.empty()) return;
  if (!list.empty()) list += ", ";
  list += item;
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
        // The ASCII run before this byte must go out first, or the replacement or the completed
        // sequence would land ahead of it.
        out.append(in.data() + run, i - run);
        if (!startSequence(c)) out += kReplacement;
        ++i;
        run = i;
        continue;
      }
      // The narrowed bounds hold for the second byte of a sequence only; after it, each further
      // byte may be anything from 0x80 to 0xBF.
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
      // The index stays where it is, so the loop meets this byte again with no sequence open and
      // it can be ASCII or a new lead byte. E2 82 41 thus gives one U+FFFD followed by "A".
      m_need = 0;
      m_pendingLen = 0;
      run = i;
    }
    // With a sequence still open, run equals the size of the input and nothing is copied here; its
    // bytes wait in m_pending.
    out.append(in.data() + run, in.size() - run);
  }

  // No more bytes will come, so a sequence still open becomes a single U+FFFD.
  void finish(std::string& out) {
    if (m_need > 0) out += kReplacement;
    m_need = 0;
    m_pendingLen = 0;
  }

 private:
  // Opens a sequence on a lead byte and sets how many bytes must follow and the bounds of the next
  // one. Stray continuation bytes, C0, C1 and F5 to FF are refused, and feed() replaces each of
  // them on its own.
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

  // Continuation bytes still to come; 0 means no sequence is open. This and the fields below
  // outlive a feed() call, which is how a character split between two pieces is joined.
  int m_need = 0;
  unsigned char m_lo = 0x80;
  unsigned char m_hi = 0xBF;
  char m_pending[4] = {};
  int m_pendingLen = 0;
};

// The credit values are for people named inside <credits>, the plain actor and director for direct
// children of the programme. They are gathered apart so that addEntry() can prefer the credits.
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

// Text gathered below one element of interest (all text and CDATA at any depth).
struct Capture {
  Field field;
  int depth;  // of the captured element
  std::string text;
  std::string value;  // the value attribute of a star-rating
};

// One <programme> being read.
struct Programme {
  // Depth of the <programme> tag itself: a direct child sits at depth + 1, and the end tag is
  // recognised by an equal depth.
  int depth = 0;
  // Set when the channel is blank or a time can't be read; the content is then ignored and no
  // entry is made.
  bool skip = false;
  std::string channel;
  std::int64_t start = 0;
  std::int64_t stop = 0;
  // The has-flags are set at the start tag, so the first element of a kind wins even when its text
  // turns out empty.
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
};

// Expat passes names and values alternately, closed by a null name. The pointer returned belongs
// to expat and holds only during the callback, so callers copy the text.
const char* attribute(const XML_Char** atts, const char* name) {
  for (; atts[0]; atts += 2) {
    if (std::strcmp(atts[0], name) == 0) return atts[1];
  }
  return nullptr;
}

}  // namespace

// Expat keeps this object's address as its user data, so the object must not move while the parser
// lives.
struct XmltvParser::Impl {
  enum class Stage { sniffing, plain, gzip };

  explicit Impl(XmltvLimits l) : limits(l) {
    // The document is read as UTF-8 whatever its declaration says.
    xml = XML_ParserCreate("UTF-8");
    if (!xml) throw std::bad_alloc();
    XML_SetUserData(xml, this);
    XML_SetElementHandler(xml, &Impl::onStart, &Impl::onEnd);
    XML_SetCharacterDataHandler(xml, &Impl::onText);
    // Any entity declaration ends the load through onEntityDecl, before a reference in the body
    // could be expanded. With parameter entity parsing off, an external DTD subset is not read
    // either.
    XML_SetEntityDeclHandler(xml, &Impl::onEntityDecl);
    XML_SetParamEntityParsing(xml, XML_PARAM_ENTITY_PARSING_NEVER);
  }

  ~Impl() {
    XML_ParserFree(xml);
    // The zlib state may be released only if inflateInit2 succeeded, which is what the flag
    // records.
    if (inflating) inflateEnd(&zs);
  }

  // --- bytes in ---------------------------------------------------------------------------

  void feed(std::string_view bytes) {
    if (bytes.empty()) return;
    if (stage == Stage::sniffing) {
      // The gzip mark is two bytes long and the first piece may hold just one, so bytes are
      // collected until both are there and then passed on together.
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
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
      fail(XmltvFailure::badGzip, "gzip reader failed");
    inflating = true;
    inflated.resize(kPiece);
  }

  void inflateSome(std::string_view bytes) {
    // The count runs over all pieces and gzip members, and is checked before any of the new bytes
    // are inflated.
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
        // A byte of 0x1F is taken as the start of another member; padding or other trailing bytes
        // are dropped without an error.
        if (*zs.next_in != 0x1F) {
          zs.avail_in = 0;
          return;
        }
        // The reset readies the stream for the next member and leaves the remaining input in
        // place. The byte counts are not reset, so the limits cover all members together.
        inflateReset(&zs);
        memberEnded = false;
      }
      if (zs.avail_in == 0 && !outputPending) return;
      zs.next_out = reinterpret_cast<Bytef*>(inflated.data());
      zs.avail_out = static_cast<uInt>(inflated.size());
      const int rc = inflate(&zs, Z_NO_FLUSH);
      const std::size_t produced = inflated.size() - zs.avail_out;
      // Output goes on before the return code is examined, because the call that ends a member or
      // reports damage can also have produced text. The buffer is overwritten in the next round.
      if (produced > 0) text(std::string_view(inflated.data(), produced));
      if (rc == Z_STREAM_END) {
        memberEnded = true;
        outputPending = false;
        continue;
      }
      // Not damage: if the text filled the buffer exactly, outputPending forces one more call,
      // which has neither input nor output to work on and reports this code.
      if (rc == Z_BUF_ERROR) return;  // nothing more without more input
      if (rc != Z_OK) {
        fail(XmltvFailure::badGzip,
             std::string("gzip data is damaged: ") + (zs.msg ? zs.msg : "inflate failed"));
      }
      outputPending = zs.avail_out == 0;
    }
  }

  void text(std::string_view bytes) {
    // Counted after inflation, so a small gzip file that expands hugely is stopped within one
    // output buffer of the limit.
    documentBytes += static_cast<std::int64_t>(bytes.size());
    if (documentBytes > limits.maxDocumentBytes) {
      fail(XmltvFailure::tooLarge,
           "the guide is larger than " + std::to_string(limits.maxDocumentBytes) + " bytes");
    }
    repairedText.clear();
    utf8.feed(bytes, repairedText);
    parseXml(repairedText, false);
  }

  void parseXml(const std::string& piece, bool last) {
    if (XML_Parse(xml, piece.data(), static_cast<int>(piece.size()), last ? 1 : 0) ==
        XML_STATUS_ERROR) {
      // A stopped parser reports only that it was aborted, so the stored exception has to be
      // looked at first to keep the real reason.
      if (handlerError) std::rethrow_exception(handlerError);
      fail(XmltvFailure::notXml, std::string("the guide is not well-formed XML (line ") +
                                     std::to_string(XML_GetCurrentLineNumber(xml)) +
                                     "): " + XML_ErrorString(XML_GetErrorCode(xml)));
    }
  }

  XmltvListings finish() {
    // A document of fewer than two bytes never left the sniffing stage; it is passed on as plain
    // text so that expat judges it.
    if (stage == Stage::sniffing) {
      stage = Stage::plain;
      std::string rest;
      rest.swap(sniffed);
      text(rest);
    }
    // Without the end of the last member the file was cut off, even if the XML received so far
    // looks complete.
    if (stage == Stage::gzip && !memberEnded) fail(XmltvFailure::badGzip, "gzip data ends early");
    repairedText.clear();
    // A character left open must reach expat before the closing call. That call, with last set, is
    // what reports elements that were never closed.
    utf8.finish(repairedText);
    parseXml(repairedText, true);
    listings.finish();
    return std::move(listings);
  }

  // --- XML events (C callbacks: nothing may throw through them) ---------------------------

  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** atts) {
    static_cast<Impl*>(self)->guarded([&](Impl& p) { p.start(name, atts); });
  }
  static void XMLCALL onEnd(void* self, const XML_Char* name) {
    static_cast<Impl*>(self)->guarded([&](Impl& p) { p.end(name); });
  }
  static void XMLCALL onText(void* self, const XML_Char* s, int len) {
    auto& p = *static_cast<Impl*>(self);
    if (p.captures.empty()) return;
    p.guarded([&](Impl& q) {
      // Expat may deliver one text in several parts, hence the append. Nested captures all receive
      // it: inside <credits>, an actor within an actor adds its name to both.
      for (auto& capture : q.captures) capture.text.append(s, static_cast<std::size_t>(len));
    });
  }
  static void XMLCALL onEntityDecl(void* self, const XML_Char*, int, const XML_Char*, int,
                                   const XML_Char*, const XML_Char*, const XML_Char*,
                                   const XML_Char*) {
    static_cast<Impl*>(self)->guarded([](Impl&) {
      fail(XmltvFailure::notXml, "the guide declares entities, which are not accepted");
    });
  }

  template <class F>
  void guarded(F&& f) {
    // Expat can still deliver a few events after it is told to stop; they are ignored so that the
    // first error is the one reported.
    if (handlerError) return;
    try {
      f(*this);
    } catch (...) {
      handlerError = std::current_exception();
      XML_StopParser(xml, XML_FALSE);
    }
  }

  void start(const char* name, const XML_Char** atts) {
    // The root has depth 1, so in a usual guide a programme is at 2 and its title at 3.
    ++depth;
    if (!sawRoot) {
      sawRoot = true;
      if (std::strcmp(name, "tv") != 0)
        fail(XmltvFailure::notXmltv, "the guide's root is not <tv>");
      return;
    }
    // Accepted at any depth below the root, also inside another programme, which is why open
    // programmes form a stack.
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
        capture(Field::creditActor);
      } else if (std::strcmp(name, "director") == 0 && !p.hasCreditDirector) {
        p.hasCreditDirector = true;
        capture(Field::creditDirector);
      }
    }
  }

  void startProgramme(const XML_Char** atts) {
    Programme p;
    p.depth = depth;
    const char* channel = attribute(atts, "channel");
    p.channel = channel ? trimmed(std::string_view(channel)) : std::string();
    const char* startText = attribute(atts, "start");
    const char* stopText = attribute(atts, "stop");
    const auto start = parseXmltvDate(startText ? startText : "", clock);
    const auto stop = parseXmltvDate(stopText ? stopText : "", clock);
    p.skip = p.channel.empty() || !start || !stop;
    if (!p.skip) {
      p.start = *start;
      p.stop = *stop;
    }
    // A skipped programme is pushed as well: start() then ignores its content instead of testing
    // it against an enclosing programme.
    programmes.push_back(std::move(p));
  }

  void startChild(Programme& p, const char* name, const XML_Char** atts) {
    switch (name[0]) {
      case 't':
        if (std::strcmp(name, "title") == 0 && !p.hasTitle) {
          p.hasTitle = true;
          const char* lang = attribute(atts, "lang");
          p.lang = lang ? lang : "";
          capture(Field::title);
        }
        break;
      case 'd':
        if (std::strcmp(name, "desc") == 0 && !p.hasDesc) {
          p.hasDesc = true;
          capture(Field::desc);
        } else if (std::strcmp(name, "description") == 0 && !p.hasDescription) {
          p.hasDescription = true;
          capture(Field::description);
        } else if (std::strcmp(name, "date") == 0 && !p.hasDate) {
          p.hasDate = true;
          capture(Field::date);
        } else if (std::strcmp(name, "director") == 0 && !p.hasDirector) {
          p.hasDirector = true;
          capture(Field::director);
        }
        break;
      case 'c':
        if (std::strcmp(name, "category") == 0) {
          capture(Field::category);
        } else if (std::strcmp(name, "credits") == 0 && !p.hasCredits) {
          p.hasCredits = true;
          // Opens the branch in start() that looks for actors and directors at any depth below
          // this element; end() closes it again.
          p.creditsDepth = depth;
        }
        break;
      case 's':
        if (std::strcmp(name, "star-rating") == 0) {
          const char* value = attribute(atts, "value");
          capture(Field::starRating).value = value ? value : "";
        }
        break;
      case 'a':
        if (std::strcmp(name, "actor") == 0) capture(Field::actor);
        break;
      default:
        break;
    }
  }

  Capture& capture(Field field) {
    captures.push_back(Capture{field, depth, {}, {}});
    return captures.back();
  }

  void end(const char*) {
    // The capture is closed before the programme, which must still be on the stack to receive the
    // text. Programmes nested inside the captured element have been popped by now, so the last one
    // is the owner.
    if (!captures.empty() && captures.back().depth == depth) {
      endCapture(programmes.back(), std::move(captures.back()));
      captures.pop_back();
    }
    if (!programmes.empty()) {
      Programme& p = programmes.back();
      if (p.creditsDepth == depth) p.creditsDepth = -1;
      if (p.depth == depth) {
        if (!p.skip) addEntry(std::move(p));
        programmes.pop_back();
      }
    }
    // Must come last, since the comparisons above need the depth this element had at its start
    // tag.
    --depth;
  }

  static void endCapture(Programme& p, Capture&& c) {
    switch (c.field) {
      case Field::title:
        p.title = trimmed(std::move(c.text));
        break;
      case Field::desc:
        p.desc = trimmed(std::move(c.text));
        break;
      case Field::description:
        p.description = trimmed(std::move(c.text));
        break;
      case Field::category:
        appendJoined(p.genre, trimmed(std::move(c.text)));
        break;
      case Field::date:
        p.date = std::move(c.text);
        break;
      case Field::starRating:
        // The first star-rating that yields something wins, its value attribute before its text: a
        // blank value with the text "7/10" gives "7/10".
        if (p.rating.empty()) {
          p.rating = trimmed(std::move(c.value));
          if (p.rating.empty()) p.rating = trimmed(std::move(c.text));
        }
        break;
      case Field::creditActor:
        appendJoined(p.creditActors, trimmed(std::move(c.text)));
        break;
      case Field::creditDirector:
        p.creditDirector = trimmed(std::move(c.text));
        break;
      case Field::actor:
        appendJoined(p.actors, trimmed(std::move(c.text)));
        break;
      case Field::director:
        p.director = trimmed(std::move(c.text));
        break;
    }
  }

  void addEntry(Programme&& p) {
    data::EpgEntry e;
    // Channel "c1" with start 1700000000 gives "c1-1700000000000". Two programmes of one channel
    // with the same start share an id.
    e.id = p.channel + "-" + std::to_string(p.start * 1000);
    e.epgId = p.channel;
    e.title = std::move(p.title);
    e.lang = std::move(p.lang);
    e.start = localIsoText(p.start, clock);
    e.end = localIsoText(p.stop, clock);
    // Presence decides here: an empty <desc> still hides a filled <description>. For actors and
    // director below, content decides, so blank credits fall back to the direct children.
    e.description = p.hasDesc ? std::move(p.desc) : std::move(p.description);
    e.startTimestamp = p.start;
    e.stopTimestamp = p.stop;
    e.source = "XMLTV";
    e.genre = std::move(p.genre);
    e.year = p.hasDate ? xmltvYear(p.date) : "";
    e.rating = std::move(p.rating);
    e.actors = p.creditActors.empty() ? std::move(p.actors) : std::move(p.creditActors);
    e.director = p.creditDirector.empty() ? std::move(p.director) : std::move(p.creditDirector);
    // The channel is moved only now because the id and epgId above are still built from it.
    e.channelId = std::move(p.channel);
    listings.append(std::move(e));
  }

  XmltvLimits limits;
  XML_Parser xml = nullptr;
  Stage stage = Stage::sniffing;
  // Between calls it holds at most one byte, and nothing once the stage is decided.
  std::string sniffed;
  z_stream zs{};
  bool inflating = false;
  // Kept between pieces, so a member may end with one piece and the next begin with another.
  bool memberEnded = false;
  std::string inflated;
  std::int64_t compressedBytes = 0;
  std::int64_t documentBytes = 0;
  Utf8Repair utf8;
  std::string repairedText;
  std::exception_ptr handlerError;

  int depth = 0;
  bool sawRoot = false;
  std::vector<Programme> programmes;  // open <programme> elements, innermost last
  std::vector<Capture> captures;      // open elements whose text is gathered, innermost last
  LocalTimeCache clock;
  XmltvListings listings;
};

XmltvParser::XmltvParser(XmltvLimits limits) : m(std::make_unique<Impl>(limits)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
XmltvParser::~XmltvParser() = default;

void XmltvParser::feed(std::string_view bytes) { m->feed(bytes); }

XmltvListings XmltvParser::finish() { return m->finish(); }

XmltvListings XmltvParser::parse(std::string_view bytes, XmltvLimits limits,
                                 const std::function<bool()>& cancelled) {
  XmltvParser parser(limits);
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    // Asked before each slice: 600000 bytes make slices of 262144, 262144 and 75712, so three
    // checks. An empty input goes straight to finish().
    if (cancelled && cancelled()) fail(XmltvFailure::superseded, "a newer guide load started");
    parser.feed(bytes.substr(at, kPiece));
  }
  return parser.finish();
}

}  // namespace tarvio::panel
