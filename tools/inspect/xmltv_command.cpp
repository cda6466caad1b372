/*
 * Loads one XMLTV guide from a file or a web address, waits for it to finish and prints a single
 * JSON report on its size, a sample of its channels and the cost of reading it. The argument's
 * prefix decides between the two loaders, and both give the same listings object. Load and memory
 * errors count as bad input, HTTP errors as a failure of the run.
 */
#include <cstdio>
#include <new>

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "command.h"
#include "panel/guide/xmltv_service.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_error.h"
#include "support/log/redact.h"

namespace tarvio::inspect {

namespace {

constexpr std::size_t kChannelsShown = 10;

// The entry's own JSON text is parsed back so that it nests as an object in the report instead of
// appearing as one escaped string. Text that is not a JSON object would give an empty one.
QJsonObject entryJson(const data::EpgEntry& entry) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(entry.toCacheJson())).object();
}

// The peak covers the whole life of the process, not just the parse, and does not fall when memory
// is freed. A ru_maxrss of 51200 gives 50.0.
double peakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

// inspect xmltv FILE-OR-URL: reads an XMLTV guide (plain or gzip) the way the program does and
// prints the number of channels and programmes, the first and last programme of the first ten
// channels, the parse time and the peak memory, as JSON.
int xmltvCommand(const QStringList& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: inspect xmltv FILE-OR-URL\n");
    return kExitBadInput;
  }
  const QString source = args.first();
  const bool isUrl = source.startsWith("http://", Qt::CaseInsensitive) ||
                     source.startsWith("https://", Qt::CaseInsensitive);
  // Checked first so that a mistyped path gets a plain message; a web address skips the test
  // because it is no local path.
  if (!isUrl && !QFileInfo::exists(source)) {
    std::fprintf(stderr, "inspect: no file at %s\n", qPrintable(source));
    return kExitBadInput;
  }

  panel::XmltvService service;
  QElapsedTimer timer;
  timer.start();
  std::shared_ptr<const panel::XmltvListings> listings;
  try {
    listings = support::blockingWait(isUrl ? service.loadFromUrl(source.toStdString())
                                           : service.loadFromFile(source.toStdString()));
  } catch (const panel::XmltvLoadError& e) {
    std::fprintf(stderr, "inspect: %s\n", e.what());
    return kExitBadInput;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "inspect: not enough memory to read the guide\n");
    return kExitBadInput;
  } catch (const support::http::HttpError& e) {
    std::fprintf(stderr, "inspect: %s\n", e.what());  // kind, status and reason
    return kExitFailure;
  }
  // For a web address this time includes the download, since the timer started before the load.
  const qint64 parseMs = timer.elapsed();

  QJsonArray channels;
  for (std::size_t i = 0; i < listings->channelCount() && i < kChannelsShown; ++i) {
    const auto entries = listings->entriesAt(i);
    channels.append(QJsonObject{{"id", QString::fromStdString(listings->channelId(i))},
                                {"programmes", static_cast<qint64>(entries.size())},
                                {"first", entryJson(entries.front())},
                                {"last", entryJson(entries.back())}});
  }
  const QJsonObject out{
      {"source", QString::fromStdString(support::log::redact(source.toStdString()))},
      {"channels", static_cast<qint64>(listings->channelCount())},
      {"programmes", static_cast<qint64>(listings->programmeCount())},
      {"first_channels", channels},
      {"parse_ms", parseMs},
      {"peak_memory_mb", peakMemoryMb()},
  };
  std::fputs(QJsonDocument(out).toJson(QJsonDocument::Indented).constData(), stdout);
  return kExitOk;
}

}  // namespace tarvio::inspect
