/*
 * Turns an exception into a Romanian sentence for the user, followed by a short code in
 * parentheses. factsOf() rethrows the error once and records its type and details; body() and
 * code() then decide separately from those facts, first by type, then by the caller's context,
 * last by the error's own text. Text of unknown origin is shown only after sanitize() has stripped
 * it and looksInternal() has found nothing technical left; otherwise a fixed sentence takes its
 * place.
 */
#include "data/errors/user_facing_error.h"

#include <optional>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "data/config/operator_settings.h"
#include "data/errors/app_update_exception.h"
#include "data/errors/offline_download_incomplete_exception.h"
#include "data/errors/series_info_load_exception.h"
#include "data/errors/user_agent_rejected_exception.h"
#include "data/errors/xtream_api_exception.h"
#include "support/errors/file_system_error.h"
#include "support/errors/os_error.h"
#include "support/errors/socket_error.h"
#include "support/errors/timeout_error.h"
#include "support/errors/tls_error.h"
#include "support/http/http_error.h"

namespace tarvio::data {

namespace {

constexpr int kNoSpaceLeft = 28;  // ENOSPC, tested on every platform

const char* const kNoSpaceText =
    "Spațiu insuficient pe dispozitiv. Eliberați memorie și reîncercați.";

// What the rules need to know of an error, found once by its type.
struct Facts {
  // "none" is a missing error and "other" an unrecognised one; neither has a rule of its own, so
  // context and text decide.
  enum class Type {
    none,
    seriesInfo,
    xtream,
    appUpdate,
    http,
    tls,
    fileSystem,
    os,
    timeout,
    socket,
    offlineIncomplete,
    other
  };
  Type type = Type::none;
  // Meaningful only when type is xtream; the initial value is just a filler.
  XtreamFailureKind xtreamKind = XtreamFailureKind::network;
  std::optional<int> status;
  bool userAgentRejected = false;
  std::optional<int> osCode;
  QString text;  // the error's own text form; empty for a missing error
};

Facts factsOf(std::exception_ptr error) {
  Facts f;
  if (!error) return f;
  using T = Facts::Type;
  // The first matching handler wins, so std::exception must stay behind the specific types: moved
  // up, it would turn them all into "other" and their own sentences and codes would be lost.
  // Likewise, a new type derived from a listed one must come before it.
  try {
    std::rethrow_exception(error);
  } catch (const SeriesInfoLoadException& e) {
    f.type = T::seriesInfo;
    f.text = QString::fromUtf8(e.what());
  } catch (const XtreamApiException& e) {
    f.type = T::xtream;
    f.xtreamKind = e.kind();
    f.status = e.statusCode();
    f.text = QString::fromUtf8(e.what());
  } catch (const AppUpdateException& e) {
    f.type = T::appUpdate;
    f.text = QString::fromUtf8(e.what());
  } catch (const support::http::HttpError& e) {
    f.type = T::http;
    f.status = e.statusCode();
    // The refusal is wrapped inside the HTTP error, so it has to be looked for there; it changes
    // the sentence but not the code, NET-002.
    f.userAgentRejected = e.innerIs<UserAgentRejectedException>();
    f.text = QString::fromUtf8(e.what());
  } catch (const support::TlsError& e) {
    f.type = T::tls;
    f.text = QString::fromUtf8(e.what());
  } catch (const support::FileSystemError& e) {
    f.type = T::fileSystem;
    if (e.osError()) f.osCode = e.osError()->code();
    f.text = QString::fromUtf8(e.what());
  } catch (const support::OsError& e) {
    f.type = T::os;
    f.osCode = e.code();
    f.text = QString::fromUtf8(e.what());
  } catch (const support::TimeoutError& e) {
    f.type = T::timeout;
    f.text = QString::fromUtf8(e.what());
  } catch (const support::SocketError& e) {
    f.type = T::socket;
    f.text = QString::fromUtf8(e.what());
  } catch (const OfflineDownloadIncompleteException& e) {
    f.type = T::offlineIncomplete;
    f.text = QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    f.type = T::other;
    f.text = QString::fromUtf8(e.what());
  } catch (...) {
    // Something that is no std::exception has no text to read, so f.text stays empty.
    f.type = T::other;
  }
  return f;
}

const QRegularExpression& webAddress() {
  // An address ends at a blank, an angle bracket, a double quote or "]", so the text around a
  // quoted or bracketed address survives its removal.
  static const QRegularExpression re(R"(https?://[^\s<>"\]]+)",
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

// The host names under `domains`; none without domains (an empty alternative would match every
// dotted word). The last pattern is kept: the domains rarely change. UI thread only.
const QRegularExpression* operatorHost(const std::vector<std::string>& domains) {
  static std::vector<std::string> builtFor;
  static QRegularExpression re;
  static bool built = false;
  if (domains.empty()) return nullptr;
  // Rebuilt only when the list differs from the last one. The returned pointer leads to this
  // shared pattern, so a later call with other domains changes what it matches.
  if (!built || builtFor != domains) {
    QStringList names;
    for (const auto& domain : domains) {
      // Escaping keeps the dot in a domain literal instead of letting it match any character.
      names << QRegularExpression::escape(QString::fromStdString(domain));
    }
    // Needs a label and a dot before the domain: for "example", "tv.example:8080/x" matches as a
    // whole, port and path included, but the bare word "example" does not.
    re = QRegularExpression(R"([A-Za-z0-9_.\-]+\.(?:)" + names.join('|') + R"()\S*)",
                            QRegularExpression::CaseInsensitiveOption);
    builtFor = domains;
    built = true;
  }
  return &re;
}

bool isStackTraceLine(const QString& line) {
  static const QRegularExpression re(R"(^(#\d|at\s|0x[0-9A-Fa-f]+\b))");
  return re.match(line.trimmed()).hasMatch();
}

// Expects sanitised text and looks for what still reads as technical. Case is ignored, so
// "SocketException" is caught; "error" counts only with its colon.
bool looksInternal(const QString& sanitized) {
  const QString lower = sanitized.toLower();
  for (const char* word : {"exception", "error:", "failed host", ".php", "stack"}) {
    if (lower.contains(QLatin1String(word))) return true;
  }
  const QRegularExpression* host = operatorHost(UserFacingError::operatorDomains());
  return webAddress().match(sanitized).hasMatch() || (host && host->match(sanitized).hasMatch());
}

// The sanitised text form when it is presentable, else none.
std::optional<QString> presentable(const QString& text) {
  const QString clean = QString::fromStdString(UserFacingError::sanitize(text.toStdString()));
  if (clean.isEmpty() || looksInternal(clean)) return std::nullopt;
  return clean;
}

// Socket, unknown and missing errors, and system errors other than a full disk, have no fixed
// sentence and fall through to the context. A SocketError under "auth" thus reads "Autentificarea
// a eșuat." with the code NET-001.
QString body(const Facts& f, std::string_view context) {
  using T = Facts::Type;
  switch (f.type) {
    case T::seriesInfo:
      return f.text;
    case T::xtream: {
      const QString own = f.text.trimmed();
      switch (f.xtreamKind) {
        case XtreamFailureKind::auth:
          return "Conectarea la serviciu a eșuat.";
        case XtreamFailureKind::content:
          return own.isEmpty() ? "Detaliile conținutului nu sunt disponibile momentan." : own;
        case XtreamFailureKind::network:
          return own.isEmpty() ? "Conexiunea la server a eșuat." : own;
      }
      break;
    }
    case T::appUpdate:
      return "Actualizarea nu a putut fi finalizată.";
    case T::http:
      // Tested before the status codes so that the specific refusal is not replaced by a general
      // connection sentence.
      if (f.userAgentRejected) return UserAgentRejectedException::kText;
      if (f.status == 403 || f.status == 429) return "Acces temporar blocat. Încercați din nou.";
      if (f.status == 503) return "Server ocupat. Încercați din nou peste câteva minute.";
      return "Conectarea a eșuat.";
    case T::tls:
      return "Conexiunea securizată a eșuat. Verificați data și ora dispozitivului.";
    case T::fileSystem:
      return f.osCode == kNoSpaceLeft ? kNoSpaceText : "Nu s-a putut salva fișierul offline.";
    case T::os:
      if (f.osCode == kNoSpaceLeft) return kNoSpaceText;
      break;
    case T::timeout:
      return "Conexiunea a expirat. Încercați din nou.";
    default:
      break;
  }
  if (context == "ota") return "Actualizarea nu a putut fi verificată.";
  if (context == "auth") return "Autentificarea a eșuat.";
  if (context == "playback") return "Conținutul nu poate fi redat momentan.";
  // Placed after the contexts above, so this text appears only outside "ota", "auth" and
  // "playback".
  if (f.type == T::offlineIncomplete) return f.text;
  if (context == "download") return presentable(f.text).value_or("Descărcarea offline a eșuat.");
  return presentable(f.text).value_or("Operațiunea nu a putut fi finalizată.");
}

// Types with a fixed code answer first, whatever the context: a timeout under "ota" is NET-003,
// not OTA-001. The rest is an ordered series of tests in which the first hit wins, so moving a
// line changes codes.
std::string code(const Facts& f, std::string_view context) {
  using T = Facts::Type;
  switch (f.type) {
    case T::seriesInfo:
      return "SER-001";
    case T::xtream:
      switch (f.xtreamKind) {
        case XtreamFailureKind::network:
          return "NET-004";
        case XtreamFailureKind::content:
          return "VOD-001";
        case XtreamFailureKind::auth:
          return "AUTH-002";
      }
      break;
    case T::appUpdate:
      return "OTA-002";
    case T::http:
      return "NET-002";
    case T::timeout:
      return "NET-003";
    case T::socket:
      return "NET-001";
    case T::tls:
      return "NET-005";
    case T::fileSystem:
      return "DL-003";
    case T::os:
      if (f.osCode == kNoSpaceLeft) return "DL-003";
      break;
    default:
      break;
  }
  const QString text = f.text.toLower();
  const auto has = [&](const char* word) { return text.contains(QString::fromUtf8(word)); };
  if (context == "ota") return "OTA-001";
  if (has("sha256") || has("manifest")) return "OTA-001";
  // Comes before the playback test: "Connection reset" of an unrecognised type under "playback"
  // gives NET-001, though body() still shows the playback sentence.
  if (has("socket") || has("host lookup") || has("connection")) return "NET-001";
  if (context == "playback") return "PLAY-001";
  if (has("exo") || has("player")) return "PLAY-001";
  // Reached only when none of the words above occur in the text; it then holds in any remaining
  // context, not just "download".
  if (f.type == T::offlineIncomplete) return "DL-001";
  if (context == "download" && (has("incomplet") || has("descărcare incompletă"))) return "DL-001";
  if (context == "download") return "DL-002";
  if (context == "auth") return "AUTH-002";
  return "GEN-001";
}

}  // namespace

const std::vector<std::string>& UserFacingError::operatorDomains() {
  return OperatorSettings::current().operatorDomains;
}

// Both parts use the same facts. A null error without context gives "Operațiunea nu a putut fi
// finalizată. (GEN-001)".
std::string UserFacingError::message(std::exception_ptr error, std::string_view context) {
  const Facts f = factsOf(error);
  return (body(f, context) + " (" + QString::fromStdString(code(f, context)) + ")").toStdString();
}

std::string UserFacingError::errorCode(std::exception_ptr error, std::string_view context) {
  return code(factsOf(error), context);
}

std::string UserFacingError::sanitize(std::string_view text) {
  return sanitize(text, operatorDomains());
}

std::string UserFacingError::sanitize(std::string_view text,
                                      const std::vector<std::string>& operatorDomains) {
  static const QRegularExpression digest(R"(\b[0-9a-f]{64}\b)");
  static const QRegularExpression blanks(R"(\s+)");
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  s.remove(webAddress());
  if (const QRegularExpression* host = operatorHost(operatorDomains)) s.remove(*host);
  s.remove(digest);
  QStringList kept;
  // Stack trace lines must be dropped while line breaks still exist, because the blank pattern
  // below also turns breaks into single spaces.
  for (const QString& line : s.split('\n')) {
    if (!isStackTraceLine(line)) kept << line;
  }
  s = kept.join('\n').replace(blanks, " ").trimmed();
  // 160 characters pass unchanged; 161 become 157 plus the ellipsis, 158 in all. Lengths are in
  // UTF-16 units.
  if (s.size() > 160) s = s.left(157) + QChar(0x2026);
  return s.toStdString();
}

}  // namespace tarvio::data
