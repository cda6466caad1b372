/*
 * Serves manifest requests from a queue that the test fills beforehand. The test and the clients
 * made by the factory share one ManifestScript, so the counters and ids go on across clients. A
 * request is counted and its id noted first, then it waits out the delay, then it takes the front
 * answer.
 */
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoro/QCoroTimer>

#include "playback/trailers/youtube_manifest_client.h"

namespace tarvio::playback {

// What the scripted client answers, call by call; an empty script answers with an error.
struct ManifestScript {
  std::deque<std::optional<YoutubeStreamManifest>> answers;  // none: that call fails
  std::chrono::milliseconds delay{0};
  int calls = 0;
  int closes = 0;
  std::vector<std::string> ids;
};

class ScriptedManifestClient : public YoutubeManifestClient {
 public:
  explicit ScriptedManifestClient(std::shared_ptr<ManifestScript> script)
      : m_script(std::move(script)) {}
  QCoro::Task<YoutubeStreamManifest> streamManifest(std::string videoId) override {
    // The coroutine holds its own reference, so the script outlives the sleep even if the client
    // is destroyed meanwhile.
    auto script = m_script;
    ++script->calls;
    script->ids.push_back(videoId);
    if (script->delay.count() > 0) co_await QCoro::sleepFor(script->delay);
    if (script->answers.empty()) throw std::runtime_error("no answer scripted");
    auto answer = script->answers.front();
    script->answers.pop_front();
    if (!answer) throw std::runtime_error("manifest refused");
    co_return *answer;
  }
  void close() override {
    // Counted before the throw, so a test sees the attempt although the call fails.
    ++m_script->closes;
    throw std::runtime_error("close fails, which the owner ignores");
  }

 private:
  std::shared_ptr<ManifestScript> m_script;
};

inline YoutubeStreamManifest scriptedManifest() {
  return {{{"https://yt.example/muxed360", 700'000, 360}},
          {{"https://yt.example/video480", 1'000'000, 480}},
          {{"https://yt.example/audio", 128'000, 0}}};
}

inline YoutubeManifestClientFactory scriptedClients(std::shared_ptr<ManifestScript> script) {
  return [script] { return std::make_unique<ScriptedManifestClient>(script); };
}

}  // namespace tarvio::playback
