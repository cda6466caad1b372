#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace tarvio::test_panel {

// The media the loopback server plays out. Every asset is small (160x90, 24 fps, mono AAC).
enum class MediaAsset {
  liveHls,           // six 2 s HLS segments, looped into a live playlist by the server
  liveTsGop05,       // 20 s MPEG-TS at a constant mux rate, a key frame every 0.5 s
  liveTsGop2,        // the same with a key frame every 2 s
  vod,               // an MP4 of exactly kVodDurationMs
  trailerMuxed,      // an MP4 trailer of kTrailerSeconds with picture and sound
  trailerVideoOnly,  // the same picture without sound
  trailerAudioOnly,  // the sound alone, in an M4A file
};

// Generates media with ffmpeg into a folder the caller owns (a QTemporaryDir in tests). Assets are
// made on first request only, so a test pays for what it plays. Not thread-safe: call ensure()
// from one thread; the server threads only read finished files (has() is safe from any thread).
class MediaLibrary {
 public:
  static constexpr int kHlsSegmentCount = 6;
  static constexpr int kHlsSegmentSeconds = 2;
  static constexpr int kTsSeconds = 20;
  static constexpr int kTsMuxRateBitsPerSecond = 250'000;
  static constexpr int kVodDurationMs = 4000;
  static constexpr int kTrailerSeconds = 3;
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 90;

  explicit MediaLibrary(std::filesystem::path folder);

  // Makes every listed asset that does not exist yet, running the ffmpeg jobs side by side.
  // Throws std::runtime_error with ffmpeg's output when a job fails.
  void ensure(std::initializer_list<MediaAsset> assets);

  bool has(MediaAsset asset) const;
  const std::filesystem::path& folder() const { return m_folder; }
  // The TS or MP4 file of an asset; for liveHls, segment 0 (see hlsSegment).
  std::filesystem::path file(MediaAsset asset) const;
  std::filesystem::path hlsSegment(int index) const;

 private:
  std::filesystem::path m_folder;
  std::array<std::atomic<bool>, 7> m_ready{};
};

}  // namespace tarvio::test_panel
