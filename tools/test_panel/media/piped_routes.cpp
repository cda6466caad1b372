/*
 * Answers stream lookups with JSON put together by hand, then serves the trailer files which that
 * JSON names. A lookup takes the instance number from its path, finds the answer chosen for it and
 * builds addresses on the host the client used, so the follow-up requests reach the file handlers
 * registered here. The choices sit behind a mutex because tests may change them while server
 * threads read them. The handlers hold this object's address, so it must outlive their use.
 */
#include "test_panel/media/piped_routes.h"

#include <utility>

#include <httplib.h>

namespace tarvio::test_panel {
namespace {

std::string stream(const std::string& origin, const char* path, const char* quality, int bitrate,
                   bool videoOnly) {
  return std::string(R"({"url":")") + origin + path + R"(","quality":")" + quality +
         R"(","bitrate":)" + std::to_string(bitrate) + R"(,"mimeType":"video/mp4","videoOnly":)" +
         (videoOnly ? "true" : "false") + "}";
}

std::string answerBody(PipedAnswer answer, const std::string& origin) {
  const std::string muxed = stream(origin, PipedRoutes::kMuxedPath, "360p", 700'000, false);
  const std::string video = stream(origin, PipedRoutes::kVideoPath, "480p", 1'000'000, true);
  const std::string audio = std::string(R"({"url":")") + origin + PipedRoutes::kAudioPath +
                            R"(","quality":"128 kbps","bitrate":128000,"mimeType":"audio/mp4"})";
  switch (answer) {
    case PipedAnswer::muxedAndSplit:
      return R"({"title":"t","videoStreams":[)" + muxed + "," + video + R"(],"audioStreams":[)" +
             audio + "]}";
    case PipedAnswer::muxedOnly:
      return R"({"videoStreams":[)" + muxed + R"(],"audioStreams":[]})";
    case PipedAnswer::splitOnly:
      return R"({"videoStreams":[)" + video + R"(],"audioStreams":[)" + audio + "]}";
    // The address is well formed, but install() registers no handler for it, so a client fails
    // only when it fetches the media.
    case PipedAnswer::missingMedia:
      return R"({"videoStreams":[)" +
             stream(origin, PipedRoutes::kMissingPath, "360p", 700'000, false) +
             R"(],"audioStreams":[]})";
    case PipedAnswer::noStreams:
      return R"({"videoStreams":[],"audioStreams":[]})";
    // Ends inside the url string, so a JSON parser must reject it.
    case PipedAnswer::malformedJson:
      return R"({"videoStreams":[{"url":"http)";
    // install() sends the 500 itself before it would ask for a body, so this case needs none.
    case PipedAnswer::serverError:
      break;
  }
  return {};
}

}  // namespace

std::string PipedRoutes::instancePath(int instance) { return "/piped/" + std::to_string(instance); }

PipedRoutes::PipedRoutes(std::function<void(MediaAsset, const char*, httplib::Response&)> serve)
    : m_serve(std::move(serve)) {}

void PipedRoutes::setAnswer(int instance, PipedAnswer answer) {
  std::lock_guard lock(m_mutex);
  m_answers[instance] = answer;
}

// Looks up with find, so asking about an unknown instance adds no entry to the map.
PipedAnswer PipedRoutes::answerOf(int instance) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_answers.find(instance);
  return it == m_answers.end() ? PipedAnswer::muxedAndSplit : it->second;
}

void PipedRoutes::install(httplib::Server& server) {
  server.Get(R"(/piped/(\d+)/streams/([^/]+))",
             [this](const httplib::Request& req, httplib::Response& res) {
               // Read once into a copy, so the status test and the body agree even if setAnswer()
               // runs in between. The video id in the path plays no part.
               const PipedAnswer answer = answerOf(std::stoi(req.matches[1]));
               if (answer == PipedAnswer::serverError) {
                 res.status = 500;
                 res.set_content(R"({"error":"instance down"})", "application/json");
                 return;
               }
               const std::string origin = "http://" + req.get_header_value("Host");
               res.set_content(answerBody(answer, origin), "application/json");
             });
  // Makes one handler per file; asset and type are captured by value because the handler outlives
  // this call.
  const auto file = [this](MediaAsset asset, const char* type) {
    return [this, asset, type](const httplib::Request&, httplib::Response& res) {
      m_serve(asset, type, res);
    };
  };
  server.Get(kMuxedPath, file(MediaAsset::trailerMuxed, "video/mp4"));
  server.Get(kVideoPath, file(MediaAsset::trailerVideoOnly, "video/mp4"));
  server.Get(kAudioPath, file(MediaAsset::trailerAudioOnly, "audio/mp4"));
}

}  // namespace tarvio::test_panel
