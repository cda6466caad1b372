#include "test_panel/media/media_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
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

// `picture` is a lavfi video source up to its size option ("testsrc=", "color=c=0xff0000:").
QStringList sourceArgs(int seconds, const QString& picture = QStringLiteral("testsrc=")) {
  return words(QStringLiteral("-hide_banner -loglevel error -y "
                              "-f lavfi -i %1size=%2x%3:rate=%4 "
                              "-f lavfi -i sine=frequency=440:sample_rate=48000 -t %5")
                   .arg(picture)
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

// A tone without a picture, for the radio's loopback server.
QStringList radioArgs(MediaAsset asset, const std::filesystem::path& folder) {
  const auto path = [&](const char* name) {
    return QString::fromStdString((folder / name).string());
  };
  QStringList args =
      words(QStringLiteral("-hide_banner -loglevel error -y "
                           "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 20"));
  if (asset == MediaAsset::radioMp3) {
    return args +
           words(QStringLiteral("-c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0 "
                                "-f mp3")) +
           QStringList{path("radio.mp3")};
  }
  if (asset == MediaAsset::radioAac) {
    return args + words(QStringLiteral("-c:a aac -b:a 128k -f adts")) +
           QStringList{path("radio.aac")};
  }
  std::filesystem::create_directories(folder / "radio_hls");
  return args +
         words(QStringLiteral("-c:a aac -b:a 64k -f hls -hls_time 2 -hls_list_size 0 "
                              "-hls_segment_filename")) +
         QStringList{path("radio_hls/seg_%d.ts"), path("radio_hls/index.m3u8")};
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
    case MediaAsset::radioMp3:
    case MediaAsset::radioAac:
    case MediaAsset::radioHls:
      return radioArgs(asset, folder);
  }
  throw std::logic_error("unknown media asset");
}

// One colour, two outputs from one encode pass each: the looped TS and the HLS segments.
QStringList solidColourArgs(std::uint32_t rgb, const std::filesystem::path& ts,
                            const std::filesystem::path& folder, const std::string& stem) {
  const QString colour = QStringLiteral("color=c=0x%1:").arg(rgb, 6, 16, QLatin1Char('0'));
  const QStringList source = sourceArgs(MediaLibrary::kSolidColourSeconds, colour);
  constexpr int hlsSeconds = MediaLibrary::kHlsSegmentSeconds;
  const QString segments = QString::fromStdString((folder / (stem + "_seg_%d.ts")).string());
  const QString playlist = QString::fromStdString((folder / (stem + ".m3u8")).string());
  // Output options hold for the next output only, so the length is given to each.
  const QStringList length{"-t", QString::number(MediaLibrary::kSolidColourSeconds)};
  return source + encodeArgs(kFps / 2) +
         words(QStringLiteral("-f mpegts -muxrate %1").arg(MediaLibrary::kTsMuxRateBitsPerSecond)) +
         QStringList{QString::fromStdString(ts.string())} + length + encodeArgs(kFps * hlsSeconds) +
         words(QStringLiteral("-f hls -hls_time %1 -hls_list_size 0 -hls_segment_filename")
                   .arg(hlsSeconds)) +
         QStringList{segments, playlist};
}

// Runs the ffmpeg jobs side by side and calls succeeded(k) for each job k that did; then throws
// std::runtime_error with the output of those that failed.
void runFfmpegJobs(const std::vector<QStringList>& jobs,
                   const std::function<void(std::size_t)>& succeeded) {
  std::vector<std::unique_ptr<QProcess>> processes;
  for (const QStringList& args : jobs) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start("ffmpeg", args);
    processes.push_back(std::move(process));
  }
  std::string failures;
  for (std::size_t k = 0; k < processes.size(); ++k) {
    QProcess& process = *processes[k];
    const bool finished = process.waitForFinished(120'000);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
      succeeded(k);
    } else {
      failures += "ffmpeg failed for job " + std::to_string(k) + " (" +
                  jobs[k].last().toStdString() + "): " + process.readAll().toStdString() +
                  process.errorString().toStdString() + "\n";
    }
  }
  if (!failures.empty()) throw std::runtime_error(failures);
}

// A demo channel, like the solid colours: its picture with the number drawn in the corner and a
// bar sweeping the band below the middle (so a picture that stands still shows), a quiet tone of
// its own pitch, the looped TS and the HLS segments from one encode pass each.
QStringList numberedChannelArgs(int number, const std::filesystem::path& stem) {
  // Well inside the corner: a wide hero crops the picture's top and bottom.
  constexpr int margin = MediaLibrary::kNumberedHeight / 14;
  constexpr MediaLibrary::Band band = MediaLibrary::kNumberedSweepBand;
  const QString picture =
      QStringLiteral(
          "color=c=0x%1:size=%2x%3:rate=%4,drawtext=text=%5:fontcolor=white:fontsize=%6:"
          "x=w-tw-%7:y=%8:box=1:boxcolor=black@0.5:boxborderw=%9")
          .arg(MediaLibrary::numberedChannelColour(number), 6, 16, QLatin1Char('0'))
          .arg(MediaLibrary::kNumberedWidth)
          .arg(MediaLibrary::kNumberedHeight)
          .arg(kFps)
          .arg(number)
          .arg(MediaLibrary::kNumberedHeight * 3 / 10)
          .arg(MediaLibrary::kNumberedWidth / 10)
          .arg(MediaLibrary::kNumberedHeight / 4)
          .arg(margin) +
      // Once across the band per second, a white block (a text on a box of its colour: only
      // drawtext places by the frame's time): every frame differs from the one before.
      QStringLiteral(
          ",drawtext=text=II:fontcolor=white:fontsize=%1:box=1:boxcolor=white:boxborderw=0:"
          "x='%2+mod(t*%3,%3)':y=%4")
          .arg(band.height)
          .arg(band.left)
          .arg(band.width - MediaLibrary::kNumberedSweepBar)
          .arg(band.top);
  const QString tone =
      QStringLiteral("sine=frequency=%1:sample_rate=48000").arg(220 + (number % 12) * 30);
  const QStringList length{"-t", QString::number(MediaLibrary::kSolidColourSeconds)};
  const QStringList quiet{"-af", "volume=0.1"};
  const auto file = [&](const char* tail) { return QString::fromStdString(stem.string() + tail); };
  constexpr int hlsSeconds = MediaLibrary::kHlsSegmentSeconds;
  // Output options hold for the next output only, so each output is given its own.
  return QStringList{"-hide_banner", "-loglevel", "error", "-y",    "-f", "lavfi",
                     "-i",           picture,     "-f",    "lavfi", "-i", tone} +
         length + encodeArgs(kFps / 2) + quiet +
         words(QStringLiteral("-f mpegts -muxrate %1").arg(MediaLibrary::kTsMuxRateBitsPerSecond)) +
         QStringList{file(".ts")} + length + encodeArgs(kFps * hlsSeconds) + quiet +
         words(QStringLiteral("-f hls -hls_time %1 -hls_list_size 0 -hls_segment_filename")
                   .arg(hlsSeconds)) +
         QStringList{file("_seg_%d.ts"), file(".m3u8")};
}

}  // namespace

MediaLibrary::MediaLibrary(std::filesystem::path folder) : m_folder(std::move(folder)) {}

void MediaLibrary::ensure(std::initializer_list<MediaAsset> assets) {
  std::vector<MediaAsset> wanted;
  std::vector<QStringList> jobs;
  for (MediaAsset asset : assets) {
    if (has(asset) || std::find(wanted.begin(), wanted.end(), asset) != wanted.end()) continue;
    wanted.push_back(asset);
    jobs.push_back(argsFor(asset, m_folder));
  }
  runFfmpegJobs(jobs, [&](std::size_t k) { m_ready[indexOf(wanted[k])] = true; });
}

void MediaLibrary::ensureSolidColours() {
  if (m_solidReady) return;
  std::filesystem::create_directories(m_folder / "solid");
  std::vector<QStringList> jobs;
  for (int k = 0; k < static_cast<int>(kSolidColours.size()); ++k) {
    jobs.push_back(solidColourArgs(kSolidColours[static_cast<std::size_t>(k)].rgb, solidColourTs(k),
                                   m_folder / "solid", "colour" + std::to_string(k)));
  }
  std::size_t made = 0;
  runFfmpegJobs(jobs, [&](std::size_t) { ++made; });
  m_solidReady = made == jobs.size();
}

int MediaLibrary::solidColourIndex(std::int64_t streamId) {
  const auto count = static_cast<std::int64_t>(kSolidColours.size());
  return static_cast<int>(((streamId - 1) % count + count) % count);
}

std::filesystem::path MediaLibrary::solidColourTs(int colourIndex) const {
  return m_folder / "solid" / ("colour" + std::to_string(colourIndex) + ".ts");
}

std::filesystem::path MediaLibrary::solidColourHlsSegment(int colourIndex, int index) const {
  return m_folder / "solid" /
         ("colour" + std::to_string(colourIndex) + "_seg_" + std::to_string(index) + ".ts");
}

std::uint32_t MediaLibrary::numberedChannelColour(int number) {
  // Hues a golden section apart: neighbours differ plainly and a hue comes back only far off.
  const double hue = std::fmod(std::abs(number) * 0.6180339887498949, 1.0) * 6.0;
  constexpr double saturation = 0.6;
  constexpr double value = 0.8;
  const int sector = static_cast<int>(hue) % 6;
  const double f = hue - std::floor(hue);
  const double p = value * (1 - saturation);
  const double q = value * (1 - saturation * f);
  const double t = value * (1 - saturation * (1 - f));
  const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                            {p, q, value}, {t, p, value}, {value, p, q}};
  const auto byte = [](double x) { return static_cast<std::uint32_t>(std::lround(x * 255)); };
  const auto& c = rgb[sector];
  return byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

std::filesystem::path MediaLibrary::numberedStem(int number) const {
  return m_folder / "numbered" / ("channel" + std::to_string(number));
}

void MediaLibrary::ensureNumberedChannels(const std::vector<int>& numbers) const {
  std::lock_guard lock(m_numberedMutex);
  std::filesystem::create_directories(m_folder / "numbered");
  std::vector<int> missing;
  for (const int n : numbers) {
    if (!m_numbered[n] && std::find(missing.begin(), missing.end(), n) == missing.end())
      missing.push_back(n);
  }
  // A few at a time: a catalogue of hundreds of channels must not start hundreds of encoders.
  constexpr std::size_t batch = 6;
  for (std::size_t first = 0; first < missing.size(); first += batch) {
    const std::size_t end = std::min(missing.size(), first + batch);
    std::vector<QStringList> jobs;
    for (std::size_t k = first; k < end; ++k)
      jobs.push_back(numberedChannelArgs(missing[k], numberedStem(missing[k])));
    runFfmpegJobs(jobs, [&](std::size_t k) { m_numbered[missing[first + k]] = true; });
  }
}

std::filesystem::path MediaLibrary::numberedChannelTs(int number) const {
  ensureNumberedChannels({number});
  return numberedStem(number).string() + ".ts";
}

std::filesystem::path MediaLibrary::numberedChannelHlsSegment(int number, int index) const {
  ensureNumberedChannels({number});
  return numberedStem(number).string() + "_seg_" + std::to_string(index) + ".ts";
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
    case MediaAsset::radioMp3:
      return m_folder / "radio.mp3";
    case MediaAsset::radioAac:
      return m_folder / "radio.aac";
    case MediaAsset::radioHls:
      return m_folder / "radio_hls" / "index.m3u8";
  }
  throw std::logic_error("unknown media asset");
}

std::filesystem::path MediaLibrary::hlsSegment(int index) const {
  return m_folder / "hls" / ("seg_" + std::to_string(index) + ".ts");
}

}  // namespace tarvio::test_panel
