/*
 * Reduces a free-form codec description to one short lower-case name. The text is trimmed, freed
 * of an "audio:" prefix and compared with lists of fragments; the first list that matches decides,
 * so their order is part of the rule. Text that matches no list falls back to its first word.
 */
#include "playback/surfaces/audio_codec_name.h"

#include <initializer_list>

#include <QRegularExpression>

namespace tarvio::playback {

namespace {

// Case-sensitive, so the fragments must be lower-case like the text passed in.
bool containsAny(const QString& text, std::initializer_list<const char*> fragments) {
  for (const char* fragment : fragments) {
    if (text.contains(QLatin1String(fragment))) return true;
  }
  return false;
}

}  // namespace

std::optional<QString> shortAudioCodecName(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString value = text->trimmed();
  if (value.isEmpty() || value == QStringLiteral("\u2014") ||
      value.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0) {
    return std::nullopt;
  }
  // Lets a finished label pass through again: "Audio: eac3" gives "eac3". The 6 is the length of
  // "audio:".
  if (value.startsWith(QLatin1String("audio:"), Qt::CaseInsensitive))
    value = value.mid(6).trimmed();
  const QString lower = value.toLower();
  // Enhanced AC-3 first: its names contain the AC-3 ones. "e-ac-3" is its usual spelling.
  if (containsAny(lower, {"eac3", "e-ac-3", "e-ac3", "ec-3", "enhanced ac-3", "dd+", "ddp"})) {
    return QStringLiteral("eac3");
  }
  // "dd" must be the whole text, since as a fragment it would match inside unrelated words.
  if (containsAny(lower, {"ac3", "ac-3", "a52"}) || lower == QLatin1String("dd")) {
    return QStringLiteral("ac3");
  }
  if (containsAny(lower, {"truehd", "mlp"})) return QStringLiteral("truehd");
  // Must stay before the plain "dts" test, which would match these names too.
  if (containsAny(lower, {"dts-hd", "dtshd"})) return QStringLiteral("dts-hd");
  if (containsAny(lower, {"dts"})) return QStringLiteral("dts");
  if (containsAny(lower, {"opus"})) return QStringLiteral("opus");
  if (containsAny(lower, {"flac"})) return QStringLiteral("flac");
  if (containsAny(lower, {"vorbis"})) return QStringLiteral("vorbis");
  if (containsAny(lower, {"pcm", "lpcm"})) return QStringLiteral("pcm");
  if (containsAny(lower, {"mp3", "mpeg audio", "mpga"})) return QStringLiteral("mp3");
  if (containsAny(lower, {"aac", "mp4a"})) return QStringLiteral("aac");
  static const QRegularExpression separators(QStringLiteral("[^a-z0-9+]+"));
  for (const QString& piece : lower.split(separators, Qt::SkipEmptyParts)) return piece;
  return std::nullopt;
}

QString formatPlayerAudioCodecLabel(const std::optional<QString>& text) {
  const auto name = shortAudioCodecName(text);
  if (!name) return QStringLiteral("\u2014");
  return QStringLiteral("Audio: ") + *name;
}

}  // namespace tarvio::playback
