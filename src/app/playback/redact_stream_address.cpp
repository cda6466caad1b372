/*
 * Masks credentials in three passes over a copy of the text: user info, then panel paths, then
 * query keys. Hosts, path kinds and key names stay readable.
 */
#include "playback/redact_stream_address.h"

#include <QRegularExpression>

namespace tarvio::playback {

QString redactStreamAddress(const QString& text) {
  static const QRegularExpression userInfo(
      QStringLiteral(R"(([a-zA-Z][a-zA-Z0-9+.\-]*://)([^/?#@\s]+)@)"));
  static const QRegularExpression panelPath(
      QStringLiteral(R"(/(live|movie|series|timeshift)/[^/?#\s]+/[^/?#\s]+/)"),
      QRegularExpression::CaseInsensitiveOption);
  // The value ends at "&", "#" or white space, so "?token=abc&x=1" becomes "?token=***&x=1".
  static const QRegularExpression queryKey(
      QStringLiteral(R"(([?&](?:username|password|token)=)[^&#\s]*)"),
      QRegularExpression::CaseInsensitiveOption);

  QString out = text;
  // User info: "user:password@" becomes "***:***@", a lone user "***@".
  QString masked;
  qsizetype last = 0;
  for (auto it = userInfo.globalMatch(out); it.hasNext();) {
    const auto match = it.next();
    masked += QStringView(out).mid(last, match.capturedStart(2) - last);
    masked += match.captured(2).contains(QLatin1Char(':')) ? QStringLiteral("***:***")
                                                           : QStringLiteral("***");
    last = match.capturedEnd(2);
  }
  masked += QStringView(out).mid(last);
  out = masked;
  out.replace(panelPath, QStringLiteral("/\\1/***/***/"));
  out.replace(queryKey, QStringLiteral("\\1***"));
  return out;
}

}  // namespace tarvio::playback
