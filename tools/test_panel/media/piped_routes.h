#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "test_panel/media/media_library.h"

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace tarvio::test_panel {

// How one Piped instance answers "/streams/<id>".
enum class PipedAnswer {
  muxedAndSplit,  // a 360p muxed stream, a 480p video-only stream and an audio stream
  muxedOnly,      // the muxed stream alone
  splitOnly,      // the video-only stream and the audio stream
  missingMedia,   // a muxed stream whose file answers 404
  serverError,    // status 500
  malformedJson,  // a body cut in the middle
  noStreams,      // an object with empty lists
};

// Piped API stand-ins at /piped/<n>/streams/<id> (instance n from 1) over the trailer media at
// /trailer/muxed.mp4, /trailer/video.mp4 and /trailer/audio.m4a. The stream addresses name the
// host the request came to. Every instance answers muxedAndSplit until told otherwise.
class PipedRoutes {
 public:
  static constexpr const char* kMuxedPath = "/trailer/muxed.mp4";
  static constexpr const char* kVideoPath = "/trailer/video.mp4";
  static constexpr const char* kAudioPath = "/trailer/audio.m4a";
  static constexpr const char* kMissingPath = "/trailer/missing.mp4";

  // The path of instance n's base address.
  static std::string instancePath(int instance);

  // serve answers an asset's file, or 404 while it is not generated.
  explicit PipedRoutes(std::function<void(MediaAsset, const char*, httplib::Response&)> serve);

  void setAnswer(int instance, PipedAnswer answer);
  void install(httplib::Server& server);

 private:
  PipedAnswer answerOf(int instance) const;

  std::function<void(MediaAsset, const char*, httplib::Response&)> m_serve;
  mutable std::mutex m_mutex;
  std::map<int, PipedAnswer> m_answers;
};

}  // namespace tarvio::test_panel
