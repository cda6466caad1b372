/*
 * Filters update addresses, puts failed transfers into words and reads the bodies of answers.
 * movesOn() does not look at exception types: it searches the text made by describe(), so the
 * wording there decides whether the next address is tried. Change the two together.
 */
#include "settings/update_transport.h"

#include <algorithm>
#include <string_view>

#include <QUrl>

#include "support/errors/socket_error.h"
#include "support/http/http_error.h"
#include "support/json/json_error.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::settings {

namespace {

// The socket failure's own text behind a connection error, else "".
std::string socketText(const support::http::HttpError& error) {
  // Rethrowing a null exception pointer is undefined, so the empty case leaves first.
  if (!error.inner()) return {};
  try {
    std::rethrow_exception(error.inner());
  } catch (const support::SocketError& e) {
    return e.what();
  } catch (...) {
  }
  return {};
}

}  // namespace

std::vector<std::string> UpdateTransport::httpsOnly(const std::vector<std::string>& addresses) {
  std::vector<std::string> kept;
  std::copy_if(
      addresses.begin(), addresses.end(), std::back_inserter(kept), [](const std::string& a) {
        const QUrl url(QString::fromStdString(a));
        return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
      });
  return kept;
}

std::string UpdateTransport::describe(std::exception_ptr failure) {
  if (!failure) return {};
  try {
    std::rethrow_exception(failure);
  } catch (const support::http::HttpError& e) {
    if (e.kind() == support::http::HttpErrorKind::connectionError) {
      const std::string socket = socketText(e);
      // The specific causes are tested first. Whatever is left, an empty socket text included,
      // counts as unreachable unless the server closed the connection.
      if (socket.find("Host lookup failed") != std::string::npos)
        return "Failed host lookup (SocketException)";
      if (socket.find("Connection refused") != std::string::npos)
        return "Connection refused (SocketException)";
      if (socket.find("closed by the server") == std::string::npos)
        return "Network unreachable (SocketException)";
      // The words added here contain none of those movesOn() searches for.
      return std::string(e.what()) + ": the server closed the connection";
    }
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

bool UpdateTransport::movesOn(std::exception_ptr failure) {
  // Lower-cased to match kWords: "Connection refused (SocketException)" is found through
  // "socketexception". A null failure gives an empty text and so false.
  const std::string text = support::text::lowerAscii(describe(failure));
  constexpr std::string_view kWords[] = {"failed host lookup", "socketexception", "network"};
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

std::optional<support::json::Document> UpdateTransport::objectBody(
    const support::http::HttpResponse& response) {
  // An empty body is reported as none before the parser could reject it.
  if (response.body.isEmpty()) return std::nullopt;
  auto doc = support::json::Document::parse(
      std::string_view(response.body.constData(), static_cast<std::size_t>(response.body.size())));
  support::json::requireObject(doc.root(), "update file");
  return doc;
}

}  // namespace tarvio::settings
