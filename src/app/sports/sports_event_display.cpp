/*
 * Turns events and channel matches into the texts and the badge state to show.
 * resolveMatchDisplayState reduces the event's overlapping status tests to one state, and
 * matchContextSubline consults it only when formatRoundLabel finds no round. The channel functions
 * trim the programme on air first, so a blank one counts as none.
 */
#include "sports/sports_event_display.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "support/text/text_functions.h"

namespace tarvio::sports {

SportsMatchDisplayState resolveMatchDisplayState(const SportsEvent& event) {
  if (event.isPostponed()) return SportsMatchDisplayState::postponed;
  if (event.isFinished()) return SportsMatchDisplayState::finished;
  const std::string s = support::text::lowerTrimmed(event.status.value_or(std::string()));
  // Tested before isLive, which accepts "ht" too; in the other order a break would show as live.
  if (s == "ht" || s.find("half") != std::string::npos) return SportsMatchDisplayState::halfTime;
  if (event.isLive()) return SportsMatchDisplayState::live;
  // This text is trimmed while the event's own tests use the status as it came, so " PST " gets
  // past isPostponed and is caught here.
  if (s.find("postp") != std::string::npos || s == "pst" || s.find("delay") != std::string::npos ||
      s.find("canc") != std::string::npos) {
    return SportsMatchDisplayState::postponed;
  }
  return SportsMatchDisplayState::live;
}

std::optional<std::string> matchContextSubline(const SportsEvent& event, bool romanianUi) {
  // The round wins even for a match in play; "LIVE" only fills the line when there is no round.
  if (auto round = formatRoundLabel(event, romanianUi)) return round;
  if (resolveMatchDisplayState(event) == SportsMatchDisplayState::live) return "LIVE";
  return std::nullopt;
}

std::optional<std::string> formatRoundLabel(const SportsEvent& event, bool romanianUi) {
  if (!event.roundLabel) return std::nullopt;
  const std::string round = support::text::trimmed(*event.roundLabel);
  // An empty text must leave here, since the digits test below would accept it and give "Round "
  // with no number.
  if (round.empty()) return std::nullopt;
  const std::string lower = support::text::lowerTrimmed(round);
  if (lower.starts_with("etapa") || lower.starts_with("round") ||
      lower.find("group") != std::string::npos) {
    return _titleCaseWords(round);
  }
  // No character other than a digit means a bare number: "12" becomes "Round 12" or "Etapa 12",
  // while "1/8" goes on to title case.
  if (round.find_first_not_of("0123456789") == std::string::npos) {
    return (romanianUi ? "Etapa " : "Round ") + round;
  }
  return _titleCaseWords(round);
}

std::string _titleCaseWords(const std::string& text) {
  // Static, so the pattern is compiled once and not on each call.
  static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
  const QStringList words = QString::fromStdString(text).split(whiteSpace, Qt::SkipEmptyParts);
  QStringList out;
  out.reserve(words.size());
  for (const QString& word : words) {
    // Fewer than four characters and unchanged by upper-casing: "UCL" and "16" stay, while "FINAL"
    // goes on and becomes "Final".
    if (word.size() < 4 && word == word.toUpper()) {
      out.append(word);
      continue;
    }
    QString lower = word.toLower();
    // Skipping empty parts in the split guarantees a first character here.
    lower[0] = lower[0].toUpper();
    out.append(lower);
  }
  return out.join(QLatin1Char(' ')).toStdString();
}

QString channelMatchStatusLabel(const SportHubChannelMatch& match, const ui::AppStrings& strings) {
  return match.epgConfirmed ? strings.sportHubEpgConfirmedInEpg()
                            : strings.sportHubPossiblyAvailable();
}

QString channelEpgTitle(const SportHubChannelMatch& match, const ui::AppStrings& strings,
                        const QString& leagueName) {
  const std::string now = support::text::trimmed(match.epgNow);
  if (!now.empty()) return support::text::toQString(now);
  return strings.sportHubMatchReasonFallback(leagueName);
}

std::vector<std::string> channelPreviewLines(const SportHubEventMatch& match) {
  std::vector<std::string> lines;
  if (match.channels.empty() || !match.showBadge()) return lines;
  constexpr std::size_t kPreviewChannels = 4;
  for (std::size_t i = 0; i < match.channels.size() && i < kPreviewChannels; ++i) {
    const auto& channel = match.channels[i];
    // The number is the channel's position in the match, so a dropped line leaves a gap: after an
    // unnamed first channel the list starts at "2. ".
    std::string line = std::to_string(i + 1) + ". " + channel.displayName;
    const std::string now = support::text::trimmed(channel.epgNow);
    if (!now.empty()) line += " — " + now;
    // Characters, not bytes, as the line is shown.
    if (support::text::toQString(line).size() > 3) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace tarvio::sports
