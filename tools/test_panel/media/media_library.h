#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
  radioMp3,          // 20 s of a sine tone as 128 kbps MP3 (no tag, no Xing frame), for radio
  radioAac,          // the same tone as ADTS AAC
  radioHls,          // the tone as audio-only HLS (file() is its playlist)
};

// A channel whose every frame is one colour, so a test can tell from a pixel which channel a
// surface shows.
struct SolidColour {
  const char* name;
  std::uint32_t rgb;  // 0xRRGGBB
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

  // The solid-colour channels, one per stream id: id n shows kSolidColours[(n - 1) % size].
  static constexpr std::array<SolidColour, 6> kSolidColours{{
      {"red", 0xFF0000},
      {"green", 0x00FF00},
      {"blue", 0x0000FF},
      {"yellow", 0xFFFF00},
      {"magenta", 0xFF00FF},
      {"cyan", 0x00FFFF},
  }};
  static constexpr int kSolidColourSeconds = 20;

  explicit MediaLibrary(std::filesystem::path folder);

  // The colour index (into kSolidColours) of a live stream id.
  static int solidColourIndex(std::int64_t streamId);

  // Makes every listed asset that does not exist yet, running the ffmpeg jobs side by side.
  // Throws std::runtime_error with ffmpeg's output when a job fails.
  void ensure(std::initializer_list<MediaAsset> assets);

  bool has(MediaAsset asset) const;
  const std::filesystem::path& folder() const { return m_folder; }
  // The TS or MP4 file of an asset; for liveHls, segment 0 (see hlsSegment).
  std::filesystem::path file(MediaAsset asset) const;
  std::filesystem::path hlsSegment(int index) const;

  // Makes the solid-colour channels that do not exist yet: per colour a looped MPEG-TS at the
  // same mux rate as the live TS assets (a key frame every 0.5 s) and kSolidColourSeconds / 2
  // HLS segments of 2 s. Throws like ensure().
  void ensureSolidColours();
  bool hasSolidColours() const { return m_solidReady; }
  std::filesystem::path solidColourTs(int colourIndex) const;
  std::filesystem::path solidColourHlsSegment(int colourIndex, int index) const;
  static constexpr int kSolidColourHlsSegments = kSolidColourSeconds / kHlsSegmentSeconds;

  // The demo's channels: channel `number` in a colour of its own with the number drawn in the
  // top right corner, larger than the test assets so the number reads on a full screen, a white
  // block that moves (kNumberedSweepBand) and a quiet tone. Each is a looped MPEG-TS at the live
  // mux rate and kSolidColourHlsSegments HLS segments, the solid colours' loop. A channel is made
  // on its first request and kept; unlike the rest of the library these are safe from any thread
  // (the server's threads ask as clients tune in), one channel made at a time. Throw like ensure().
  static constexpr int kNumberedWidth = 320;
  static constexpr int kNumberedHeight = 180;
  // Where a numbered channel's white block (about kNumberedSweepBar wide) sweeps from left to
  // right, once a second; the middle and the corners keep the channel's colour.
  struct Band {
    int left, top, width, height;
  };
  static constexpr Band kNumberedSweepBand{kNumberedWidth / 20, kNumberedHeight * 5 / 8,
                                           kNumberedWidth * 9 / 20, kNumberedHeight / 8};
  static constexpr int kNumberedSweepBar = kNumberedWidth / 20;
  std::filesystem::path numberedChannelTs(int number) const;
  std::filesystem::path numberedChannelHlsSegment(int number, int index) const;
  // Makes the channels of these numbers that do not exist yet, a few ffmpeg jobs side by side.
  void ensureNumberedChannels(const std::vector<int>& numbers) const;
  static std::uint32_t numberedChannelColour(int number);  // 0xRRGGBB

 private:
  std::filesystem::path m_folder;
  std::array<std::atomic<bool>, 10> m_ready{};
  std::atomic<bool> m_solidReady{false};
  std::filesystem::path numberedStem(int number) const;
  mutable std::mutex m_numberedMutex;  // held while a channel is made
  mutable std::map<int, bool> m_numbered;
};

}  // namespace tarvio::test_panel
