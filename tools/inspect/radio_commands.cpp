// inspect radio-stations [--port N] BASES KIND [ARG]: one request of the radio directory client
// through its real failover over BASES (comma-separated mirror bases, tried in order; the last
// also lists the mirrors), printed as JSON with the mirror that answered. --port puts N on every
// loopback address (the loopback directory's mirrors share one port). KIND: countries, tags, top,
// country CODE, tag NAME, search TEXT, rds, manele.
// inspect radio-cache DIR: the radio lists cached in DIR/tarvio.db (key, age, entries, whether
// readable) and each account's library counts.
#include <cstdio>
#include <exception>
#include <optional>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "command.h"
#include "data/local/database_helper.h"
#include "radio/directory/radio_browser_api_client.h"
#include "radio/local/radio_browser_catalog_dao.h"
#include "support/coro/blocking_wait.h"
#include "support/json/json_error.h"

namespace tarvio::inspect {

namespace {

using support::blockingWait;

// Each record writes itself as JSON text, which is parsed again into a QJsonObject so that it can
// be nested in the command's single output document. Record needs a toJson(Writer&) that writes
// one object.
template <class Record>
QJsonArray jsonOf(const std::vector<Record>& records) {
  QJsonArray out;
  for (const auto& record : records) {
    support::json::Writer w;
    record.toJson(w);
    out.append(QJsonDocument::fromJson(QByteArray::fromStdString(w.text())).object());
  }
  return out;
}

// Returns the exit code as well as printing, so that callers can leave with "return usage()".
int usage() {
  std::fprintf(stderr,
               "usage: inspect radio-stations [--port N] BASES KIND [ARG]\n"
               "  KIND: countries | tags | top | country CODE | tag NAME | search TEXT | rds | "
               "manele\n");
  return kExitBadInput;
}

}  // namespace

int radioStationsCommand(const QStringList& given) {
  QStringList args = given;
  std::optional<int> port;
  // The option is recognised only in front of BASES. Both it and its number are then cut off, so
  // the positions below are the same with or without it.
  if (args.size() >= 2 && args.first() == QLatin1String("--port")) {
    bool ok = false;
    port = args.at(1).toInt(&ok);
    if (!ok) return usage();
    args = args.mid(2);
  }
  if (args.size() < 2) return usage();
  radio::RadioBrowserApiClient::Options options;
  for (const auto& base : args.at(0).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // Order is kept, since it is the order in which mirrors are tried. Empty parts are dropped and
    // spaces around a base are trimmed, so "a, b,,c" gives the three bases a, b and c.
    options.builtInBases.push_back(base.trimmed().toStdString());
  }
  if (options.builtInBases.empty()) return usage();
  // back() relies on the empty check just above, and this has to happen before options is moved
  // into the client.
  options.discoveryBase = options.builtInBases.back();
  radio::RadioBrowserApiClient client(std::move(options));
  if (port) {
    client.addRequestInterceptor([p = *port](support::http::HttpRequest& request) {
      if (request.url.host().startsWith(QLatin1String("127."))) request.url.setPort(p);
    });
  }
  const QString kind = args.at(1);
  // A missing ARG becomes an empty string, which country, tag and search hand to the client
  // unchanged.
  const std::string arg = args.size() > 2 ? args.at(2).toStdString() : std::string();
  QJsonObject out;
  try {
    if (kind == QLatin1String("countries")) {
      out["countries"] = jsonOf(blockingWait(client.getCountries()));
    } else if (kind == QLatin1String("tags")) {
      out["tags"] = jsonOf(blockingWait(client.getTags(80)));
    } else if (kind == QLatin1String("top")) {
      out["stations"] = jsonOf(blockingWait(client.getTopVoted(50)));
    } else if (kind == QLatin1String("country")) {
      out["stations"] = jsonOf(blockingWait(client.getByCountryCode(arg)));
    } else if (kind == QLatin1String("tag")) {
      out["stations"] = jsonOf(blockingWait(client.getByTag(arg)));
    } else if (kind == QLatin1String("search")) {
      out["stations"] = jsonOf(blockingWait(client.search(arg)));
    } else if (kind == QLatin1String("rds")) {
      out["stations"] = jsonOf(blockingWait(client.searchHasExtendedInfo(80)));
    } else if (kind == QLatin1String("manele")) {
      out["stations"] = jsonOf(blockingWait(client.searchManele(80)));
    } else {
      // An unknown KIND is noticed here, after the client is built but before any request is sent.
      return usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: %s\n", e.what());
    return kExitFailure;
  }
  // Has to be read after the request, because that is when the client knows which base answered.
  // Without one the field is null.
  const auto answered = client.lastGoodBase();
  out["mirror"] = answered ? QJsonValue(QString::fromStdString(*answered)) : QJsonValue();
  std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Indented).constData());
  return kExitOk;
}

// Collects the cache keys with plain SQL, then reads each entry through the DAO so that freshness
// and decoding follow the DAO's rules. Everything is gathered in one object and printed at the
// end, so a failure leaves stdout empty.
int radioCacheCommand(const QStringList& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: inspect radio-cache DIR\n");
    return kExitBadInput;
  }
  data::DatabaseHelper helper(args.first());
  radio::RadioBrowserCatalogDao dao(helper);
  QJsonObject out;
  try {
    auto db = blockingWait(helper.database());
    std::vector<std::string> keys;
    {
      // The surrounding block ends this statement before the DAO starts its own reads; that is why
      // the keys are copied out first.
      auto rows =
          db->prepare("SELECT cache_key FROM radio_browser_catalog_cache ORDER BY cache_key");
      while (rows.step()) keys.push_back(rows.columnText(0));
    }
    QJsonArray lists;
    for (const auto& key : keys) {
      const auto payload = blockingWait(dao.read(key));
      QJsonObject list{{"key", QString::fromStdString(key)}};
      // A key can be listed and still give no payload. Such an entry is marked empty instead of
      // being left out.
      if (payload) {
        // fetchedAt counts milliseconds since 1970 and is printed in UTC, so 0 would show as
        // 1970-01-01T00:00:00Z.
        list["fetched_at"] =
            QDateTime::fromMSecsSinceEpoch(payload->fetchedAt, Qt::UTC).toString(Qt::ISODate);
        list["fresh"] = dao.isSoftFresh(payload);
        try {
          // Decoding is done just to count the entries and to prove that the text can be read. The
          // key picks the decoder: countries and tags have their own, and every other key is taken
          // as a station list, so a new kind of list needs its own case here.
          const std::size_t entries =
              key == radio::RadioBrowserCatalogDao::kCountries
                  ? radio::RadioBrowserCatalogDao::decodeCountries(payload->payloadJson).size()
              : key == radio::RadioBrowserCatalogDao::kTags
                  ? radio::RadioBrowserCatalogDao::decodeTags(payload->payloadJson).size()
                  : radio::RadioBrowserCatalogDao::decodeStations(payload->payloadJson).size();
          list["entries"] = static_cast<qint64>(entries);
        } catch (const support::json::JsonError&) {
          // One unreadable list gets a null count and a mark, and the loop goes on. Other
          // exceptions reach the outer handler and end the command.
          list["entries"] = QJsonValue();
          list["unreadable"] = true;
        }
      } else {
        list["empty"] = true;
      }
      lists.append(list);
    }
    out["catalogue"] = lists;
    QJsonArray library;
    // The second table is counted per account under the fixed kind 'icy', so both results have the
    // same three columns. An account with three rows of one kind and two icy rows gives two
    // entries, with counts 3 and 2; an account without rows does not appear.
    auto counts = db->prepare(
        "SELECT account_id, kind, COUNT(*) FROM radio_browser_library GROUP BY account_id, kind "
        "UNION ALL SELECT account_id, 'icy', COUNT(*) FROM radio_browser_icy GROUP BY account_id");
    while (counts.step()) {
      library.append(QJsonObject{{"account_id", static_cast<qint64>(counts.columnInt(0))},
                                 {"kind", QString::fromStdString(counts.columnText(1))},
                                 {"count", static_cast<qint64>(counts.columnInt(2))}});
    }
    out["library"] = library;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: %s\n", e.what());
    return kExitFailure;
  }
  std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Indented).constData());
  return kExitOk;
}

}  // namespace tarvio::inspect
