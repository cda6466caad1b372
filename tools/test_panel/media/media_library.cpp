#include "test_panel/media/media_library.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarvio::test_panel {

namespace {

constexpr int kFps = 24;

int indexOf(MediaAsset asset) { return static_cast<int>(asset); }

// Words of one ffmpeg argument list (none of them holds a blank; paths are added apart).
QStringList words(const QString& text) { return text.split(QLatin1Char(' ')); }

QStringList sourceArgs(int seconds) {
  return words(QStringLiteral("-hide_banner -loglevel error -y "
                              "-f lavfi -i testsrc=size=%1x%2:rate=%3 "
                              "-f lavfi -i sine=frequency=440:sample_rate=48000 -t %4")
                   .arg(MediaLibrary::kWidth)
                   .arg(MediaLibrary::kHeight)
                   .arg(kFps)
                   .arg(seconds));
}

// A fixed key-frame interval, so a GOP has the same length everywhere in the file.
QStringList encodeArgs(int gopFrames) {
  return words(QStringLiteral("-c:v libx264 -preset ultrafast -pix_fmt yuv420p "
                              "-g %1 -keyint_min %1 -sc_threshold 0 "
                              "-b:v 120k -maxrate 120k -bufsize 60k "
                              "-c:a aac -b:a 32k -ac 1")
                   .arg(gopFrames));
}

QStringList argsFor(MediaAsset asset, const std::filesystem::path& folder) {
  const auto path = [&](const char* name) {
    return QString::fromStdString((folder / name).string());
  };
  constexpr int hlsSeconds = MediaLibrary::kHlsSegmentSeconds;
  switch (asset) {
    case MediaAsset::liveHls:
      std::filesystem::create_directories(folder / "hls");
      return sourceArgs(MediaLibrary::kHlsSegmentCount * hlsSeconds) +
             encodeArgs(kFps * hlsSeconds) +
             words(QStringLiteral("-f hls -hls_time %1 -hls_list_size 0 -hls_segment_filename")
                       .arg(hlsSeconds)) +
             QStringList{path("hls/seg_%d.ts"), path("hls/index.m3u8")};
    case MediaAsset::liveTsGop05:
    case MediaAsset::liveTsGop2: {
      // A constant mux rate makes byte offsets proportional to time, which the server's
      // pacing relies on.
      const bool shortGop = asset == MediaAsset::liveTsGop05;
      return sourceArgs(MediaLibrary::kTsSeconds) + encodeArgs(shortGop ? kFps / 2 : kFps * 2) +
             words(QStringLiteral("-f mpegts -muxrate %1")
                       .arg(MediaLibrary::kTsMuxRateBitsPerSecond)) +
             QStringList{path(shortGop ? "live_gop05.ts" : "live_gop2.ts")};
    }
    case MediaAsset::vod:
      return sourceArgs(MediaLibrary::kVodDurationMs / 1000) + encodeArgs(kFps) +
             QStringList{"-movflags", "+faststart", path("vod.mp4")};
    case MediaAsset::trailerMuxed:
    case MediaAsset::trailerVideoOnly:
    case MediaAsset::trailerAudioOnly: {
      QStringList args = sourceArgs(MediaLibrary::kTrailerSeconds) + encodeArgs(kFps);
      if (asset == MediaAsset::trailerVideoOnly) args << "-an";
      if (asset == MediaAsset::trailerAudioOnly) args << "-vn";
      const auto file = asset == MediaAsset::trailerMuxed       ? "trailer_muxed.mp4"
                        : asset == MediaAsset::trailerVideoOnly ? "trailer_video.mp4"
                                                                : "trailer_audio.m4a";
      return args + QStringList{"-movflags", "+faststart", path(file)};
    }
  }
  throw std::logic_error("unknown media asset");
}

}  // namespace

MediaLibrary::MediaLibrary(std::filesystem::path folder) : m_folder(std::move(folder)) {}

void MediaLibrary::ensure(std::initializer_list<MediaAsset> assets) {
  std::vector<std::pair<MediaAsset, std::unique_ptr<QProcess>>> jobs;
  for (MediaAsset asset : assets) {
    if (has(asset)) continue;
    bool queued = false;
    for (const auto& job : jobs) queued = queued || job.first == asset;
    if (queued) continue;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start("ffmpeg", argsFor(asset, m_folder));
    jobs.emplace_back(asset, std::move(process));
  }
  std::string failures;
  for (auto& [asset, process] : jobs) {
    const bool finished = process->waitForFinished(120'000);
    if (finished && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0) {
      m_ready[indexOf(asset)] = true;
    } else {
      failures += "ffmpeg failed for asset " + std::to_string(indexOf(asset)) + ": " +
                  process->readAll().toStdString() + process->errorString().toStdString() + "\n";
    }
  }
  if (!failures.empty()) throw std::runtime_error(failures);
}

bool MediaLibrary::has(MediaAsset asset) const { return m_ready[indexOf(asset)]; }

std::filesystem::path MediaLibrary::file(MediaAsset asset) const {
  switch (asset) {
    case MediaAsset::liveHls:
      return hlsSegment(0);
    case MediaAsset::liveTsGop05:
      return m_folder / "live_gop05.ts";
    case MediaAsset::liveTsGop2:
      return m_folder / "live_gop2.ts";
    case MediaAsset::vod:
      return m_folder / "vod.mp4";
    case MediaAsset::trailerMuxed:
      return m_folder / "trailer_muxed.mp4";
    case MediaAsset::trailerVideoOnly:
      return m_folder / "trailer_video.mp4";
    case MediaAsset::trailerAudioOnly:
      return m_folder / "trailer_audio.m4a";
  }
  throw std::logic_error("unknown media asset");
}

std::filesystem::path MediaLibrary::hlsSegment(int index) const {
  return m_folder / "hls" / ("seg_" + std::to_string(index) + ".ts");
}

}  // namespace tarvio::test_panel
