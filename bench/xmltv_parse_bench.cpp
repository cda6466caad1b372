// Parses a generated XMLTV guide of 2,000 channels and 500,000 programmes (about 100 MB), plain
// and gzip, through XmltvService::loadFromFile, each in a child process of its own so that the
// peak memory (getrusage) of one run is not mixed with the other's or with the generation.
//
//   xmltv_parse_bench [CHANNELS PROGRAMMES_PER_CHANNEL]
//
// Then a hostile guide (gzip): 2,000 nested credit actors around 1 MB of text and a 500 MB title.
//
// Targets on the reference machine: plain under 2 s, gzip under 3 s, peak memory under 600 MB;
// the hostile guide under 200 MB peak.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "panel/guide/xmltv_service.h"
#include "support/coro/blocking_wait.h"
#include "xmltv_fixture.h"

using namespace tarvio;

namespace {

struct RunResult {
  double seconds = 0;
  double entrySeconds = 0;  // every channel's EpgEntry list made once, one after the other
  long long channels = 0;
  long long programmes = 0;
  bool ok = false;
};

// Child process: one load through the service, its figures written to the pipe.
[[noreturn]] void runChild(const std::string& path, int out) {
  int argc = 1;
  char name[] = "xmltv_parse_bench";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  RunResult result;
  try {
    panel::XmltvService service;
    const auto start = std::chrono::steady_clock::now();
    const auto listings = support::blockingWait(service.loadFromFile(path));
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.channels = static_cast<long long>(listings->channelCount());
    result.programmes = static_cast<long long>(listings->programmeCount());
    const auto built = std::chrono::steady_clock::now();
    std::size_t entries = 0;
    for (std::size_t i = 0; i < listings->channelCount(); ++i)
      entries += listings->entriesAt(i).size();
    result.entrySeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count();
    if (entries != listings->programmeCount()) throw std::runtime_error("entries lost");
    result.ok = true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xmltv_parse_bench: %s\n", e.what());
  }
  const bool written = ::write(out, &result, sizeof result) == static_cast<ssize_t>(sizeof result);
  ::_exit(written && result.ok ? 0 : 1);
}

bool measure(const char* label, const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    runChild(path, fds[1]);
  }
  ::close(fds[1]);
  RunResult result;
  const bool read = ::read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!read || !result.ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::printf("%-7s failed\n", label);
    return false;
  }
  const double fileMb = static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / 1e6;
  std::printf(
      "%-7s file %6.1f MB  %lld channels  %lld programmes  parse %.3f s  %.0f programmes/s"
      "  peak memory %.0f MB  (every channel's entries then made once in %.3f s)\n",
      label, fileMb, result.channels, result.programmes, result.seconds,
      static_cast<double>(result.programmes) / result.seconds,
      static_cast<double>(usage.ru_maxrss) / 1024.0, result.entrySeconds);
  return true;
}

// Each text of a programme is kept once and capped, however deep captures nest or long a text is.
bool writeHostileGuide(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const auto put = [&](std::string_view piece) {
    std::fwrite(piece.data(), 1, piece.size(), file);
  };
  put("<tv><programme channel=\"h\" start=\"20240301200000 +0200\" stop=\"20240301210000 +0200\">"
      "<credits>");
  for (int i = 0; i < 2000; ++i) put("<actor>");
  const std::string megabyte(1 << 20, 'a');
  put(megabyte);
  for (int i = 0; i < 2000; ++i) put("</actor>");
  put("</credits></programme><programme channel=\"h\" start=\"20240301210000 +0200\" "
      "stop=\"20240301220000 +0200\"><title>");
  for (int i = 0; i < 500; ++i) put(megabyte);
  put("</title></programme></tv>");
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  test_panel::XmltvGuideSpec spec;
  spec.channels = argc > 2 ? std::atoi(argv[1]) : 2000;
  spec.programmesPerChannel = argc > 2 ? std::atoi(argv[2]) : 250;
  spec.descriptionChars = 8;

  // No Qt threads exist before the forks; the temporary folder is plain file work.
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::string plain = dir.filePath("guide.xml").toStdString();
  const std::string gzip = dir.filePath("guide.xml.gz").toStdString();
  {
    std::FILE* file = std::fopen(plain.c_str(), "wb");
    if (!file) return 1;
    test_panel::writeXmltvGuide(
        spec, [&](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), file); });
    std::fclose(file);
    test_panel::gzipFile(plain, gzip);
  }
  std::printf("XMLTV parse through XmltvService::loadFromFile: %d channels x %d programmes\n",
              spec.channels, spec.programmesPerChannel);
  bool ok = measure("plain", plain) && measure("gzip", gzip);
  const std::string hostile = dir.filePath("hostile.xml").toStdString();
  const std::string hostileGzip = dir.filePath("hostile.xml.gz").toStdString();
  ok = ok && writeHostileGuide(hostile);
  if (ok) {
    test_panel::gzipFile(hostile, hostileGzip);
    std::remove(hostile.c_str());
    ok = measure("hostile", hostileGzip);
  }
  return ok ? 0 : 1;
}
