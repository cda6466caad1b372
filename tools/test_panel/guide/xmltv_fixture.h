#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvio::test_panel {

class TestCatalogue;

// A generated XMLTV guide: `channels` channels ("ch0001.test" ...) with `programmesPerChannel`
// back-to-back programmes each, the first one starting at startSec, written channel by channel
// with a zone suffix. Every value is derived from the positions, so two guides of the same spec
// are equal.
struct XmltvGuideSpec {
  int channels = 3;
  int programmesPerChannel = 4;
  std::int64_t startSec = 1'709'316'000;  // 2024-03-01 18:00 UTC
  int programmeSecs = 1800;
  std::string zone = "+0200";  // as written after the 14 digits; "" writes none
  int descriptionChars = 40;
};

// Writes the guide in pieces of about 64 KiB, so a large guide is never held whole.
void writeXmltvGuide(const XmltvGuideSpec& spec, const std::function<void(std::string_view)>& sink);
std::string makeXmltvGuide(const XmltvGuideSpec& spec);
// The XMLTV date-time text of an instant in the given zone ("+0200": local = UTC + 2 h).
std::string xmltvTime(std::int64_t epochSecs, std::string_view zone);

// The XMLTV guide of a catalogue's channels (their epg ids), with the programmes of its short
// EPG; the sport line-up's matches are on air at the catalogue's time.
std::string makeCatalogueXmltv(const TestCatalogue& catalogue);

// gzip of the bytes (a single member).
std::string gzipBytes(std::string_view bytes);
// gzip of a file into another, read and written in pieces. Throws std::runtime_error.
void gzipFile(const std::string& from, const std::string& to);

}  // namespace tarvio::test_panel
