#include "data/errors/user_facing_error.h"

#include <exception>
#include <string>

#include <gtest/gtest.h>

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

using namespace tarvio;
using data::UserFacingError;
using data::XtreamApiException;
using data::XtreamFailureKind;

namespace {

template <typename E>
std::exception_ptr ptr(E e) {
  return std::make_exception_ptr(std::move(e));
}

std::exception_ptr httpError(std::optional<int> status, std::exception_ptr inner = {}) {
  std::optional<support::http::HttpResponse> response;
  if (status) {
    response.emplace();
    response->status = *status;
  }
  return ptr(
      support::http::HttpError(support::http::HttpErrorKind::badResponse, {}, response, inner));
}

const std::string kNoSpace = "Spațiu insuficient pe dispozitiv. Eliberați memorie și reîncercați.";

TEST(UserFacingError, EveryRuleAndCode) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    const char* context;
    std::string body;
    const char* code;
  };
  const std::string longText(200, 'a');
  const Case cases[] = {
      {"series load", ptr(data::SeriesInfoLoadException("Episoadele nu au putut fi încărcate.")),
       "playback", "Episoadele nu au putut fi încărcate.", "SER-001"},
      {"panel auth hides its text",
       ptr(XtreamApiException("Autentificare eșuată", std::nullopt, XtreamFailureKind::auth)), "",
       "Conectarea la serviciu a eșuat.", "AUTH-002"},
      {"panel content, own text trimmed",
       ptr(XtreamApiException("  Detalii VOD indisponibile ", std::nullopt,
                              XtreamFailureKind::content)),
       "", "Detalii VOD indisponibile", "VOD-001"},
      {"panel content, empty text",
       ptr(XtreamApiException(" ", std::nullopt, XtreamFailureKind::content)), "",
       "Detaliile conținutului nu sunt disponibile momentan.", "VOD-001"},
      {"panel network",
       ptr(XtreamApiException("Server răspuns 404", 404, XtreamFailureKind::network)), "auth",
       "Server răspuns 404", "NET-004"},
      {"panel network, empty text",
       ptr(XtreamApiException("", std::nullopt, XtreamFailureKind::network)), "",
       "Conexiunea la server a eșuat.", "NET-004"},
      {"update step", ptr(data::AppUpdateException("sha256 mismatch")), "ota",
       "Actualizarea nu a putut fi finalizată.", "OTA-002"},
      {"http 429", httpError(429), "", "Acces temporar blocat. Încercați din nou.", "NET-002"},
      {"http 403", httpError(403), "playback", "Acces temporar blocat. Încercați din nou.",
       "NET-002"},
      {"http 503", httpError(503), "", "Server ocupat. Încercați din nou peste câteva minute.",
       "NET-002"},
      {"http 404", httpError(404), "", "Conectarea a eșuat.", "NET-002"},
      {"http without answer", httpError(std::nullopt), "auth", "Conectarea a eșuat.", "NET-002"},
      {"user agent refused, any status", httpError(403, ptr(data::UserAgentRejectedException())),
       "", "Serverul a respins User-Agent-ul aplicației.", "NET-002"},
      {"tls handshake", ptr(support::TlsError(support::TlsFailure::handshake, "handshake")), "",
       "Conexiunea securizată a eșuat. Verificați data și ora dispozitivului.", "NET-005"},
      {"tls certificate", ptr(support::TlsError(support::TlsFailure::certificate, "cert")),
       "download", "Conexiunea securizată a eșuat. Verificați data și ora dispozitivului.",
       "NET-005"},
      {"file system",
       ptr(support::FileSystemError(support::FileSystemFailure::notFound, "missing")), "download",
       "Nu s-a putut salva fișierul offline.", "DL-003"},
      {"file system, disk full",
       ptr(support::FileSystemError(support::FileSystemFailure::other, "write",
                                    support::OsError(28, "No space"))),
       "", kNoSpace, "DL-003"},
      {"os error 28", ptr(support::OsError(28, "No space left on device")), "", kNoSpace, "DL-003"},
      {"os error other code goes on", ptr(support::OsError(13, "denied")), "auth",
       "Autentificarea a eșuat.", "AUTH-002"},
      {"time-out wins over auth", ptr(support::TimeoutError("15s")), "auth",
       "Conexiunea a expirat. Încercați din nou.", "NET-003"},
      {"ota context", ptr(std::runtime_error("whatever")), "ota",
       "Actualizarea nu a putut fi verificată.", "OTA-001"},
      {"auth context", ptr(std::runtime_error("boom")), "auth", "Autentificarea a eșuat.",
       "AUTH-002"},
      {"playback context", ptr(std::runtime_error("boom")), "playback",
       "Conținutul nu poate fi redat momentan.", "PLAY-001"},
      {"download incomplete",
       ptr(data::OfflineDownloadIncompleteException("Descărcare incompletă: 3 din 5 părți")), "",
       "Descărcare incompletă: 3 din 5 părți", "DL-001"},
      {"download, presentable text", ptr(std::runtime_error("Disc scos în timpul copierii")),
       "download", "Disc scos în timpul copierii", "DL-002"},
      {"download, text says incomplete", ptr(std::runtime_error("fișier incomplet")), "download",
       "fișier incomplet", "DL-001"},
      {"download, no error", nullptr, "download", "Descărcarea offline a eșuat.", "DL-002"},
      {"no error, no context", nullptr, "", "Operațiunea nu a putut fi finalizată.", "GEN-001"},
      {"socket error looks internal", ptr(support::SocketError("Connection refused")), "",
       "Operațiunea nu a putut fi finalizată.", "NET-001"},
      {"plain sentence shown as it is", ptr(std::runtime_error("Lista este goală.")), "",
       "Lista este goală.", "GEN-001"},
      {"radio context is generic", ptr(std::runtime_error("Postul nu emite.")), "radio",
       "Postul nu emite.", "GEN-001"},
      {"text about a manifest", ptr(std::runtime_error("manifest lipsă")), "", "manifest lipsă",
       "OTA-001"},
      {"text about a connection", ptr(std::runtime_error("connection reset")), "",
       "connection reset", "NET-001"},
      {"text about the player", ptr(std::runtime_error("player stopped")), "", "player stopped",
       "PLAY-001"},
      {"internal words", ptr(std::runtime_error("StateException at stack")), "",
       "Operațiunea nu a putut fi finalizată.", "GEN-001"},
      {"a .php address part", ptr(std::runtime_error("got /player_api.php 500")), "",
       "Operațiunea nu a putut fi finalizată.", "PLAY-001"},
      {"long text is cut", ptr(std::runtime_error(longText)), "", std::string(157, 'a') + "…",
       "GEN-001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UserFacingError::message(c.error, c.context), c.body + " (" + c.code + ")");
    EXPECT_EQ(UserFacingError::errorCode(c.error, c.context), c.code);
  }
}

TEST(UserFacingError, SanitizeRemovesAddressesHostsDigestsAndTraces) {
  const std::string digest(64, 'a');
  struct Case {
    const char* name;
    std::string text;
    std::string clean;
  };
  const Case cases[] = {
      {"panel address with credentials", "Nu merge http://panel.tv:8080/live/ana/Pw&=+1/12.ts acum",
       "Nu merge acum"},
      {"address in any letter case, ends at a quote", "Sursa \"HTTPS://x.y/a?b=c\" lipsește",
       "Sursa \"\" lipsește"},
      {"operator host", "Răspuns de la api2.tarvio.example/v1/sync lent", "Răspuns de la lent"},
      {"lower-case digest goes", "sumă " + digest + " greșită", "sumă greșită"},
      {"upper-case digest stays", "sumă " + std::string(64, 'A'), "sumă " + std::string(64, 'A')},
      {"stack-trace lines go",
       "Eroare la pornire\n#0 main (app.cpp:3)\n  at Foo.bar\n0x7ff12 in baz", "Eroare la pornire"},
      {"white space folds", "  două   spații\tși\nrânduri  ", "două spații și rânduri"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UserFacingError::sanitize(c.text, {"tarvio.example"}), c.clean);
  }
}

TEST(UserFacingError, OnlyTheListedOperatorDomainsAreRemoved) {
  const std::string text = "Răspuns de la api2.tarvio.example/v1 și cdn.other.tv lent";
  EXPECT_EQ(UserFacingError::sanitize(text, {}), text);  // no domains: no host name goes
  EXPECT_EQ(UserFacingError::sanitize(text, {"other.tv"}),
            "Răspuns de la api2.tarvio.example/v1 și lent");
  EXPECT_EQ(UserFacingError::sanitize(text, {"tarvio.example", "other.tv"}),
            "Răspuns de la și lent");
  EXPECT_EQ(UserFacingError::sanitize("fișier.txt lipsă", {}), "fișier.txt lipsă");
}

TEST(UserFacingError, ATextThatStillLooksInternalGivesTheFixedSentence) {
  // The address goes, but "error:" marks what is left as technical.
  const auto error = ptr(std::runtime_error("Error: GET http://ana:secret@panel.tv/x failed"));
  EXPECT_EQ(UserFacingError::message(error), "Operațiunea nu a putut fi finalizată. (GEN-001)");
  const auto withAddress =
      ptr(std::runtime_error("Canal indisponibil: http://panel.tv/live/ana/secret/1.ts"));
  const std::string shown = UserFacingError::message(withAddress);
  EXPECT_EQ(shown.find("secret"), std::string::npos);
  EXPECT_EQ(shown, "Canal indisponibil: (GEN-001)") << "the text is kept, the address goes";
}

}  // namespace
