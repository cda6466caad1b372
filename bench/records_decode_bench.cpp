// Decoding the two largest panel answers into records: a 100,000-movie get_vod_streams answer
// (about 33 MB) and a 50,000-channel get_live_streams answer, generated in memory with the
// quirks panels send (numbers as text, null lists, empty strings). Prints seconds and MB/s for
// the first decode (fresh parse buffers) and the best of several for the parse alone, the
// decode of a text the parser must copy, and the decode of an answer body handed over whole.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QLoggingCategory>

#include "data/records/live_stream.h"
#include "data/records/vod_stream.h"
#include "support/json/document.h"
#include "support/json/writer.h"

namespace {

using tarvio::support::json::Document;
using tarvio::support::json::Writer;

// Repetitions for each of the three warm measurements; the first decode is measured once.
constexpr int kRuns = 15;
constexpr double kTargetMovieSeconds = 0.15;

// Builds the movie answer from the index alone. Every tenth movie is a quirky one: movie 10 has an
// empty rating and null for category_ids, while movie 11 has the rating "1.5" and a list holding
// 12. The reader therefore meets both forms throughout the text.
std::string vodAnswer(int count) {
  Writer w;
  w.beginArray();
  for (int i = 0; i < count; ++i) {
    const bool quirky = i % 10 == 0;
    w.beginObject()
        .field("num", i + 1)
        .field("name", "Movie " + std::to_string(i) + " (" + std::to_string(1950 + i % 75) + ")")
        .field("stream_type", "movie")
        .field("stream_id", 100000 + i);
    w.field("stream_icon", "https://img.example.com/t/p/w600/" + std::to_string(i) + ".jpg")
        .field("rating", quirky ? std::string() : std::to_string(i % 10) + ".5")
        .field("rating_5based", quirky ? 0.0 : (i % 10) / 2.0 + 0.25)
        .field("tmdb", quirky ? std::string("") : std::to_string(200000 + i))
        .field("trailer", "")
        .field("added", std::to_string(1600000000 + i))
        .field("is_adult", quirky ? "0" : "0")
        .field("category_id", std::to_string(i % 40 + 1))
        .key("category_ids");
    // The key is already written at this point, so each branch must write exactly one value for
    // it.
    if (quirky) {
      w.null();
    } else {
      w.beginArray().value(i % 40 + 1).endArray();
    }
    w.field("container_extension", i % 3 == 0 ? "mp4" : "mkv")
        .field("custom_sid", quirky ? std::optional<std::string>() : std::optional<std::string>(""))
        .field("direct_source", "")
        .endObject();
  }
  w.endArray();
  return w.take();
}

// Builds the channel answer in the same way. Numbers appear in both forms here: added and
// category_id are text, while num and is_adult are plain numbers. Every tenth channel has an
// archive, flagged "1" as text, with the number 3 as its duration.
std::string liveAnswer(int count) {
  Writer w;
  w.beginArray();
  for (int i = 0; i < count; ++i) {
    const bool quirky = i % 10 == 0;
    w.beginObject()
        .field("num", i + 1)
        .field("name", "RO| Channel " + std::to_string(i) + (i % 3 == 0 ? " FHD" : " HD"))
        .field("stream_type", "live")
        .field("stream_id", quirky ? std::to_string(i + 1) : std::string())
        .field("stream_icon", "http://logos.example.net/channels/" + std::to_string(i) + ".png")
        .field("epg_channel_id", quirky ? std::string() : "channel" + std::to_string(i) + ".ro")
        .field("added", std::to_string(1600000000 + i))
        .field("is_adult", 0)
        .field("category_id", std::to_string(i % 60 + 1))
        .key("category_ids")
        .beginArray()
        .value(i % 60 + 1)
        .endArray()
        .field("custom_sid", std::optional<std::string>())
        .field("tv_archive", quirky ? "1" : "0")
        .field("direct_source", "")
        .field("tv_archive_duration", quirky ? 3 : 0)
        .endObject();
  }
  w.endArray();
  return w.take();
}

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread alone. Work done on other threads would not show in it.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Wall time, and the thread's CPU time, which a busy machine does not inflate.
struct Stopwatch {
  // Both clocks are read when the object is created, so declaring a Stopwatch starts the
  // measurement.
  Clock::time_point wall = Clock::now();
  double cpu = threadCpuSeconds();
};

// One decode, timed from the text to the last record.
struct Run {
  double seconds;
  double cpuSeconds;
  std::size_t records;
};

// Reads the clocks while the caller's document and records still exist, so the time to free them
// is not part of any figure.
Run stop(const Stopwatch& watch, std::size_t records) {
  return {std::chrono::duration<double>(Clock::now() - watch.wall).count(),
          threadCpuSeconds() - watch.cpu, records};
}

// Parses through a view, which leaves the text with the caller, so the same string serves for all
// the runs.
template <class Reader>
Run decodeView(const std::string& json, Reader reader) {
  const Stopwatch watch;
  const auto doc = Document::parse(std::string_view(json));
  const auto list = reader(doc.root());
  return stop(watch, list.size());
}

// The answer body handed over as it arrives from the network: no copy of the text.
template <class Reader>
Run decodeOwned(const std::string& json, Reader reader) {
  std::string body;
  // The copy that stands for the network's answer is made before the watch starts. Reserving first
  // gives the string some room beyond the text, and the assignment then fills that buffer.
  body.reserve(json.size() + 64);
  body = json;
  const Stopwatch watch;
  // Moving hands the buffer to the document. The string is not used afterwards, which is why each
  // run makes a new one.
  const auto doc = Document::parse(std::move(body));
  const auto list = reader(doc.root());
  return stop(watch, list.size());
}

// Builds no records, so the difference from decodeView shows what the reader itself costs. The
// size of the root array stands in for the record count.
Run parseOnly(const std::string& json) {
  const Stopwatch watch;
  const auto doc = Document::parse(std::string_view(json));
  return stop(watch, doc.root().size());
}

// Chooses by wall time and keeps that run whole, so the printed CPU time belongs to the same run
// and is not a minimum of its own.
template <class Decode>
Run best(Decode decode) {
  Run best{1e9, 1e9, 0};
  for (int i = 0; i < kRuns; ++i) {
    const Run run = decode();
    if (run.seconds < best.seconds) best = run;
  }
  return best;
}

// Measures one answer in four ways. The order matters for the first: the buffers are released just
// before it, and any decode in between would leave warm ones behind.
template <class Reader>
void measure(const char* what, const std::string& json, Reader reader, double target) {
  // Megabytes of 1,000,000 bytes. An answer of 33 MB decoded in 0.15 s would give 220 MB/s.
  const double mb = static_cast<double>(json.size()) / 1e6;
  const auto rate = [&](const Run& r) { return mb / r.seconds; };
  Document::releaseBuffers();
  const Run cold = decodeView(json, reader);
  const Run parse = best([&] { return parseOnly(json); });
  const Run view = best([&] { return decodeView(json, reader); });
  const Run owned = best([&] { return decodeOwned(json, reader); });
  std::printf("%s: %.1f MB, %zu records (wall time, MB/s, thread CPU time)\n", what, mb,
              owned.records);
  // Leaves the line open, so that the verdict on the target can follow on the same line for the
  // owned body.
  const auto line = [&](const char* label, const Run& r) {
    std::printf("  %-30s %.3f s %6.0f MB/s  cpu %.3f s", label, r.seconds, rate(r), r.cpuSeconds);
  };
  line("first decode, fresh buffers", cold);
  std::printf("\n");
  line("parse only", parse);
  std::printf("\n");
  line("decode from a copied text", view);
  std::printf("\n");
  line("decode from the owned body", owned);
  // A target of 0 means there is none, and no verdict is printed. Otherwise only the decode from
  // the owned body is judged.
  if (target > 0) {
    std::printf("  (target %.2f s: %s)", target, owned.seconds <= target ? "met" : "MISSED");
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Turns off info messages only; warnings are still printed.
  QLoggingCategory::setFilterRules("*.info=false");
  // Both texts are built before any measuring and live until the end, so generating them is in
  // none of the figures.
  const std::string movies = vodAnswer(100000);
  const std::string channels = liveAnswer(50000);
  measure("get_vod_streams 100,000", movies, tarvio::data::vodStreamListFromJson,
          kTargetMovieSeconds);
  measure("get_live_streams 50,000", channels, tarvio::data::liveStreamListFromJson, 0);
  return 0;
}
