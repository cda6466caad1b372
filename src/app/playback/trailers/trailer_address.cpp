/*
 * Turns trailer text into a YouTube video id, a directly playable stream address or a YouTube
 * address to open. The functions keep no state between calls. Marks are matched on a trimmed,
 * lower-case copy, while the value returned keeps its case, because ids and paths are
 * case-sensitive. Stream addresses are ruled out before an id is looked for, and a YouTube address
 * is put together from an id or a title.
 */
#include "playback/trailers/trailer_address.h"

#include <algorithm>
#include <array>

#include <QUrl>
#include <QUrlQuery>

#include "catalogue/tmdb_trailer_panel_client.h"
#include "playback/trailers/trailer_stream_pick.h"
#include "playback/trailers/youtube_addresses.h"
#include "support/text/text_functions.h"

namespace tarvio::playback {
namespace {

bool looksLikeStreamUrl(const std::string& lower) {
  static constexpr std::array<std::string_view, 8> kMarks{
      ".m3u8", ".mp4", ".mkv", "/movie/", "/series/", "xtream", "/play/", "get.php"};
  return std::any_of(kMarks.begin(), kMarks.end(),
                     [&](std::string_view mark) { return lower.find(mark) != std::string::npos; });
}

bool isHttpText(const std::string& lower) {
  return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string normalisedHost(const QUrl& url) {
  std::string host = url.host().toLower().toStdString();
  // A host written with its closing dot, such as "example.com.", would otherwise miss the exact
  // comparisons with the known hosts.
  if (host.ends_with('.')) host.pop_back();
  return host;
}

std::optional<std::string> idOrNone(const QString& text) {
  std::string id = text.toStdString();
  if (!isYoutubeVideoId(id)) return std::nullopt;
  return id;
}

}  // namespace

bool isYoutubeVideoId(std::string_view text) {
  return catalogue::TmdbTrailerPanelClient::isWellFormedKey(text);
}

std::optional<std::string> directTrailerStreamUrl(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string trimmed = support::text::trimmed(*text);
  const std::string lower = support::text::lowerAscii(trimmed);
  if (!isHttpText(lower)) return std::nullopt;
  // The mark may stand anywhere in the address, query included. An .mkv address is refused here
  // yet counts as a stream mark in the id search, so it gives neither a stream nor an id.
  if (lower.find(".m3u8") == std::string::npos && lower.find(".mp4") == std::string::npos &&
      lower.find(".webm") == std::string::npos) {
    return std::nullopt;
  }
  if (!isHttpAddress(trimmed)) return std::nullopt;
  return trimmed;
}

std::optional<std::string> extractYoutubeVideoId(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  const std::string trimmed = support::text::trimmed(*text);
  if (trimmed.empty()) return std::nullopt;
  const std::string lower = support::text::lowerAscii(trimmed);
  if (looksLikeStreamUrl(lower)) return std::nullopt;
  // Without a scheme only a bare id passes: "youtube.com/embed/abcdefgh" fails on its dot and
  // slashes.
  if (!isHttpText(lower)) return isYoutubeVideoId(trimmed) ? std::optional(trimmed) : std::nullopt;

  const QUrl url(QString::fromStdString(trimmed), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  const std::string host = normalisedHost(url);
  const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
  if (host == YoutubeAddresses::kShortLinkHost) {
    if (segments.isEmpty()) return std::nullopt;
    return idOrNone(segments.front());
  }
  const auto& mainHosts = YoutubeAddresses::kMainHosts;
  if (std::find(std::begin(mainHosts), std::end(mainHosts), host) == std::end(mainHosts)) {
    return std::nullopt;
  }
  // A missing or malformed v is not final: the path is still tried as an embed address.
  if (auto id = idOrNone(QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded))) {
    return id;
  }
  // For /embed/abcdefgh the segments are embed and abcdefgh, and the last one is the id. For
  // /x/embed the last one is embed itself, whose 5 characters are too few for an id.
  if (segments.contains(QStringLiteral("embed")) && segments.size() >= 2) {
    return idOrNone(segments.back());
  }
  return std::nullopt;
}

std::optional<std::string> resolveYoutubeVideoId(std::optional<std::string_view> trailerText1,
                                                 std::optional<std::string_view> trailerText2) {
  if (auto id = extractYoutubeVideoId(trailerText2)) return id;
  return extractYoutubeVideoId(trailerText1);
}

std::optional<std::string> resolveTrailerUrl(std::optional<std::string_view> trailer,
                                             const TrailerUrlSources& sources) {
  for (const auto& text : {trailer, sources.apiTrailer}) {
    if (auto id = extractYoutubeVideoId(text)) {
      // An id holds only characters that need no encoding in a query, so it is appended as it
      // stands.
      return std::string(YoutubeAddresses::kWatchUrl) + "?v=" + *id;
    }
  }
  // With no id found, the name "Up" gives the words "Up trailer" and an address ending in
  // ?search_query=Up%20trailer.
  if (sources.movieName.empty()) return std::nullopt;
  // As one URI component: only A-Z a-z 0-9 - _ . ! ~ * ' ( ) stay unencoded.
  const QByteArray words = QString::fromStdString(std::string(sources.movieName) + " trailer")
                               .toUtf8()
                               .toPercentEncoding(QByteArrayLiteral("!*'()"));
  return std::string(YoutubeAddresses::kSearchUrl) + "?search_query=" + words.toStdString();
}

}  // namespace tarvio::playback
