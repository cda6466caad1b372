/*
 * Generates XMLTV guides for tests and packs bytes or files as gzip. A guide comes either from a
 * spec, computed from positions and passed to a sink in pieces, or from a catalogue, built whole
 * as one string. Both kinds write their times through xmltvTime. The functions keep no state
 * between calls.
 */
#include "xmltv_fixture.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <zlib.h>

#include <QDateTime>

#include "test_catalogue.h"

namespace tarvio::test_panel {

namespace {

constexpr const char* kGenres[] = {"News", "Movie", "Sports", "Documentary", "Kids"};
constexpr const char* kWords[] = {"evening", "report", "from", "the",  "studio",
                                  "with",    "guests", "and",  "live", "pictures"};

// Reads a sign and four digits: "+0200" gives 7200 and "-0330" gives -12600. Text of any other
// length, the empty zone included, counts as UTC.
int zoneSeconds(std::string_view zone) {
  if (zone.size() != 5) return 0;
  const int sign = zone[0] == '-' ? -1 : 1;
  return sign * (((zone[1] - '0') * 10 + (zone[2] - '0')) * 3600 +
                 ((zone[3] - '0') * 10 + (zone[4] - '0')) * 60);
}

}  // namespace

std::string xmltvTime(std::int64_t epochSecs, std::string_view zone) {
  // Shifting the instant and printing it as UTC yields the zone's wall clock without a time zone
  // database: 1709316000 with "+0200" prints 20240301200000.
  const QDateTime wall = QDateTime::fromSecsSinceEpoch(epochSecs + zoneSeconds(zone), Qt::UTC);
  std::string text = wall.toString("yyyyMMddHHmmss").toStdString();
  if (!zone.empty()) {
    text += ' ';
    text.append(zone);
  }
  return text;
}

void writeXmltvGuide(const XmltvGuideSpec& spec,
                     const std::function<void(std::string_view)>& sink) {
  std::string out;
  out.reserve(80 * 1024);
  // Runs after each whole programme, so a piece ends between elements. The sink must copy what it
  // needs, because the buffer is cleared and reused right after the call.
  const auto flush = [&](bool always) {
    if (always || out.size() >= 64 * 1024) {
      sink(out);
      out.clear();
    }
  };
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n";
  out += "<tv generator-info-name=\"tarvio-test-panel\">\n";
  char id[32];
  for (int c = 1; c <= spec.channels; ++c) {
    std::snprintf(id, sizeof id, "ch%04d.test", c);
    out += "  <channel id=\"";
    out += id;
    out += "\"><display-name>Channel ";
    out += std::to_string(c);
    out += "</display-name></channel>\n";
  }
  for (int c = 1; c <= spec.channels; ++c) {
    std::snprintf(id, sizeof id, "ch%04d.test", c);
    for (int p = 0; p < spec.programmesPerChannel; ++p) {
      // Widened before the multiplication, so a long guide cannot overflow int. Programme p stops
      // exactly where p + 1 starts.
      const std::int64_t start = spec.startSec + static_cast<std::int64_t>(p) * spec.programmeSecs;
      out += "<programme start=\"" + xmltvTime(start, spec.zone) + "\" stop=\"" +
             xmltvTime(start + spec.programmeSecs, spec.zone) + "\" channel=\"" + id + "\">";
      out += "<title lang=\"ro\">Programme " + std::to_string(p + 1) + " &amp; more</title>";
      out += "<desc lang=\"ro\">";
      std::size_t written = 0;
      // Whole words are added until the count is reached, so the text may run over: the first
      // programme of channel 1, with 40 wanted, goes from "report" to "live" and ends at 44. The
      // count must not be negative.
      for (int w = c + p; written < static_cast<std::size_t>(spec.descriptionChars); ++w) {
        const std::string_view word = kWords[w % 10];
        out += word;
        out += ' ';
        written += word.size() + 1;
      }
      out += "</desc><category>";
      out += kGenres[(c + p) % 5];
      out += "</category></programme>\n";
      flush(false);
    }
  }
  out += "</tv>\n";
  flush(true);
}

std::string makeXmltvGuide(const XmltvGuideSpec& spec) {
  std::string guide;
  writeXmltvGuide(spec, [&](std::string_view piece) { guide.append(piece); });
  return guide;
}

std::string makeCatalogueXmltv(const TestCatalogue& catalogue) {
  const auto escaped = [](const std::string& text) {
    std::string out;
    for (const char c : text) {
      if (c == '&') {
        out += "&amp;";
      } else if (c == '<') {
        out += "&lt;";
      } else {
        out.push_back(c);
      }
    }
    return out;
  };
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
  for (const auto& channel : catalogue.channels()) {
    out += "  <channel id=\"" + channel.epgChannelId + "\"><display-name>" + escaped(channel.name) +
           "</display-name></channel>\n";
  }
  // A second pass, since XMLTV wants the channels ahead of the programmes. Programmes are looked
  // up by stream id but tied to their channel by its epg id.
  for (const auto& channel : catalogue.channels()) {
    for (const auto& p : catalogue.programmes(channel.streamId)) {
      out += "<programme start=\"" + xmltvTime(p.startSec, "+0000") + "\" stop=\"" +
             xmltvTime(p.endSec, "+0000") + "\" channel=\"" + channel.epgChannelId +
             "\"><title lang=\"ro\">" + escaped(p.title) + "</title></programme>\n";
    }
  }
  return out + "</tv>\n";
}

std::string gzipBytes(std::string_view bytes) {
  z_stream zs{};
  // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own
  // wrapper.
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound covers the worst case, so a single Z_FINISH call can complete the stream.
  std::string out(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  // Freed before the result is checked, so the throw below leaks nothing.
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

void gzipFile(const std::string& from, const std::string& to) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(from.c_str(), "rb"),
                                                           &std::fclose);
  if (!in) throw std::runtime_error("cannot open " + from);
  const gzFile out = gzopen(to.c_str(), "wb6");
  if (!out) throw std::runtime_error("cannot create " + to);
  std::string piece(256 * 1024, '\0');
  std::size_t n = 0;
  while ((n = std::fread(piece.data(), 1, piece.size(), in.get())) > 0) {
    if (gzwrite(out, piece.data(), static_cast<unsigned>(n)) != static_cast<int>(n)) {
      gzclose(out);
      throw std::runtime_error("cannot write " + to);
    }
  }
  // Closing writes the buffered rest and the gzip trailer, so a full disk may show only here.
  if (gzclose(out) != Z_OK) throw std::runtime_error("cannot finish " + to);
}

}  // namespace tarvio::test_panel
