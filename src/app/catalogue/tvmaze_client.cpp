/*
 * Looks up a show by title with one request and turns the JSON answer into a plain-text summary
 * and a comma-separated genre line. searchShow sends the request, detailsOf checks the shape of
 * the answer, and _stripHtml removes the markup from the summary. A blank title sends nothing;
 * HTTP errors, bad JSON and a wrong shape are logged and give none.
 */
#include "catalogue/tvmaze_client.h"

#include <QRegularExpression>
#include <QUrl>

#include "catalogue/content_clients_log.h"
#include "catalogue/content_http_client.h"
#include "support/http/url_query.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

namespace {

constexpr std::string_view kSearchPath = "/singlesearch/shows";

// The details of an answer object; none when a field has the wrong kind.
std::optional<TvmazeShowDetails> detailsOf(const support::json::Value& show) {
  if (!show.isObject()) return std::nullopt;
  const auto summary = show["summary"];
  const auto genres = show["genres"];
  // A missing field is fine and leaves its part empty, but one of the wrong kind rejects the whole
  // answer.
  if (!summary.isAbsent() && !summary.isString()) return std::nullopt;
  if (!genres.isAbsent() && !genres.isArray()) return std::nullopt;
  TvmazeShowDetails details;
  if (summary.isString()) details.summary = TvmazeClient::_stripHtml(*summary.string());
  if (genres.isArray()) {
    for (const auto genre : genres.elements()) {
      // The separator goes in once the line has text: "Drama" and "Crime" give "Drama, Crime".
      if (!details.genres.empty()) details.genres += ", ";
      details.genres += support::json::textOf(genre);
    }
  }
  return details;
}

}  // namespace

// kSearchPath starts with a slash, so trailing ones are cut from the base address. A base of
// slashes alone ends up empty, and searchShow then sends nothing.
TvmazeClient::TvmazeClient(std::string baseUrl, std::chrono::milliseconds connectTimeout,
                           std::chrono::milliseconds receiveTimeout)
    : m_baseUrl(std::move(baseUrl)), m_http(makeContentHttpClient(connectTimeout, receiveTimeout)) {
  while (!m_baseUrl.empty() && m_baseUrl.back() == '/') m_baseUrl.pop_back();
}

std::string TvmazeClient::_stripHtml(std::string_view html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  QString text = support::text::toQString(html);
  text.remove(tag);
  text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
  // Decoded last, so "&amp;nbsp;" ends as the text "&nbsp;" and not as a space.
  text.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return text.trimmed().toStdString();
}

QCoro::Task<std::optional<TvmazeShowDetails>> TvmazeClient::searchShow(std::string title) {
  const std::string trimmed = support::text::trimmed(title);
  if (trimmed.empty() || m_baseUrl.empty()) co_return std::nullopt;
  const QUrl base(QString::fromStdString(m_baseUrl + std::string(kSearchPath)));
  const std::vector<std::pair<QString, QString>> parameters{
      {QStringLiteral("q"), QString::fromStdString(trimmed)}};
  auto request = support::http::HttpRequest::get(support::http::withQuery(base, parameters));
  // Declared outside the first try because the parsing below reads its body in place, through a
  // view, without a copy.
  support::http::HttpResponse response;
  try {
    response = co_await m_http->send(std::move(request));
  } catch (const support::http::HttpError& e) {
    qCInfo(lcMetadata) << "TV show search failed:" << e.what();
    co_return std::nullopt;
  }
  try {
    const auto doc = support::json::Document::parse(std::string_view(
        response.body.constData(), static_cast<std::size_t>(response.body.size())));
    auto details = detailsOf(doc.root());
    if (!details) qCInfo(lcMetadata) << "TV show search: an answer of the wrong shape";
    co_return details;
  } catch (const support::json::JsonError&) {
    qCInfo(lcMetadata) << "TV show search: the answer is not JSON";
    co_return std::nullopt;
  }
}

}  // namespace tarvio::catalogue
