#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

namespace tarvio::playback {

struct YoutubeManifestStream {
  std::string url;
  std::int64_t bitrateBps = 0;
  int heightPx = 0;  // 0 for audio
};

// A video's streams: muxed (picture and sound), video-only and audio-only.
struct YoutubeStreamManifest {
  std::vector<YoutubeManifestStream> muxed;
  std::vector<YoutubeManifestStream> videoOnly;
  std::vector<YoutubeManifestStream> audioOnly;
};

// Lists a YouTube video's streams. An implementation never evaluates code it downloads. After an
// error the owner closes it and makes a new one.
class YoutubeManifestClient {
 public:
  virtual ~YoutubeManifestClient() = default;
  // Throws on any failure.
  virtual QCoro::Task<YoutubeStreamManifest> streamManifest(std::string videoId) = 0;
  // May throw; the owner ignores it.
  virtual void close() = 0;
};

// Makes a client on first use; none: the manifest path gives nothing and Piped is asked.
using YoutubeManifestClientFactory = std::function<std::unique_ptr<YoutubeManifestClient>()>;

}  // namespace tarvio::playback
