/*
 * Turns the backend selector's endpoints, health, scores and active id, and rows of playback
 * statistics, into display text. tiles() walks the endpoints and joins each with its health and
 * score by id, while summaryChips() describes just the active one. Both, like statsCard(), name a
 * backend through label(), which numbers it by its place in the given list. The functions keep no
 * state, so their texts are as current as the arguments they get.
 */
#include "settings/backend_selection_rows.h"

#include <algorithm>
#include <cstdint>

#include "panel/backend/backend_proxy_ui.h"
#include "settings/route_selector_rows.h"

namespace tarvio::settings {

namespace {

// Rounds to a whole number for display only: 87.6 becomes "88".
QString whole(double value) { return QString::number(value, 'f', 0); }

// "<label>: <n> ms", or "—" for the average when it is absent.
QString averageLine(const QString& label, const std::optional<std::int64_t>& ms) {
  // Tests for presence, not for the value, so a measured 0 is shown as "0 ms" and not as the dash.
  return label + QStringLiteral(": ") +
         (ms ? QString::number(*ms) + QStringLiteral(" ms") : QStringLiteral("\u2014"));
}

}  // namespace

QString BackendSelectionRows::label(const ui::AppStrings& strings,
                                    const std::vector<panel::IptvBackendEndpoint>& endpoints,
                                    std::string_view id) {
  // A place below 1 counts as not in the list and gives the not-probed text instead of a number.
  const int n = panel::BackendProxyUi::index1(endpoints, id);
  return n < 1 ? strings.backendNotProbedYet() : strings.backendProxyNumber(n);
}

QString BackendSelectionRows::tileTitle(const ui::AppStrings& strings,
                                        const std::vector<panel::IptvBackendEndpoint>& endpoints,
                                        const panel::IptvBackendEndpoint& endpoint,
                                        const std::optional<panel::BackendHealthModel>& health,
                                        bool active) {
  // The number comes from the whole list, not from the endpoint alone, so the title shifts when
  // the list's order changes.
  return RouteSelectorRows::decorated(strings, label(strings, endpoints, endpoint.id), health,
                                      active);
}

// A final score of 87.6 with a valid API answer, DNS 12 and connect 34 gives the score label with
// 88, the API text, "DNS 12ms" and "TCP 34ms", in that order.
QString BackendSelectionRows::tileSubtitle(const ui::AppStrings& strings,
                                           const std::optional<panel::BackendScoreModel>& score,
                                           const std::optional<panel::BackendHealthModel>& health) {
  QStringList parts;
  if (score)
    parts.append(strings.backendScoreLabel() + QLatin1Char(' ') + whole(score->finalScore));
  if (health) {
    // Health adds an API part whichever way the answer went, so the dash appears only when both
    // score and health are absent.
    parts.append(health->apiValid ? strings.backendApiOk() : strings.backendApiFail());
    if (health->dnsMs) parts.append(QStringLiteral("DNS %1ms").arg(*health->dnsMs));
    if (health->connectMs) parts.append(QStringLiteral("TCP %1ms").arg(*health->connectMs));
  }
  return parts.isEmpty() ? QStringLiteral("\u2014") : parts.join(QStringLiteral(" \u00b7 "));
}

// Takes the first score whose endpoint has the id and returns a copy, so the result does not
// depend on the selector's list afterwards.
std::optional<panel::BackendScoreModel> BackendSelectionRows::scoreOf(
    const panel::BackendSelectorService& selector, const std::string& id) {
  const auto& scores = selector.scores();
  const auto found = std::find_if(scores.begin(), scores.end(),
                                  [&](const auto& s) { return s.endpoint.id == id; });
  if (found == scores.end()) return std::nullopt;
  return *found;
}

std::vector<BackendTile> BackendSelectionRows::tiles(
    const ui::AppStrings& strings, const panel::BackendSelectorService& selector) {
  const auto& endpoints = selector.endpoints();
  const auto& active = selector.activeBackendId();
  std::vector<BackendTile> tiles;
  tiles.reserve(endpoints.size());
  for (const auto& endpoint : endpoints) {
    const auto health = RouteSelectorRows::healthOf(selector, endpoint.id);
    // An endpoint without health or score still gets its tile. The active id is optional, and an
    // empty one equals no endpoint's id, so then no tile is marked active.
    tiles.push_back({QString::fromStdString(endpoint.id),
                     tileTitle(strings, endpoints, endpoint, health, active == endpoint.id),
                     tileSubtitle(strings, scoreOf(selector, endpoint.id), health)});
  }
  return tiles;
}

QString BackendSelectionRows::lastProbeChip(const ui::AppStrings& strings,
                                            const std::optional<QDateTime>& lastProbeAt) {
  // Converted to local time before formatting, as the pattern shows no zone.
  return strings.backendLastProbe() + QStringLiteral(": ") +
         (lastProbeAt ? lastProbeAt->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                      : strings.backendNotProbedYet());
}

QStringList BackendSelectionRows::summaryChips(const ui::AppStrings& strings,
                                               const panel::BackendSelectorService& selector) {
  // With no active backend the id is empty; the first chip is still made by label(), and the score
  // lookup below is skipped.
  const std::string active = selector.activeBackendId().value_or(std::string());
  QStringList chips{label(strings, selector.endpoints(), active)};
  if (const auto latency = RouteSelectorRows::activeLatency(selector)) chips.append(*latency);
  if (!active.empty()) {
    if (const auto score = scoreOf(selector, active)) {
      chips.append(strings.backendScoreLabel() + QLatin1Char(' ') + whole(score->finalScore));
    }
  }
  // Added unconditionally, so the chips number from two to four: label and probe time, with
  // latency and score between them when present.
  chips.append(lastProbeChip(strings, selector.lastProbeAt()));
  return chips;
}

BackendStatsCard BackendSelectionRows::statsCard(
    const ui::AppStrings& strings, const std::vector<panel::IptvBackendEndpoint>& endpoints,
    const panel::BackendTelemetryStats& row) {
  BackendStatsCard card;
  // Numbered against the endpoints passed in, so an old row follows the present order, and one
  // whose backend is not in the list gets the not-probed text.
  card.title = label(strings, endpoints, row.backendId);
  card.lines = {averageLine(strings.backendLiveLabel(), row.avgLiveStartupMs),
                averageLine(strings.backendZapLabel(), row.avgChannelZapMs),
                averageLine(strings.backendVodLabel(), row.avgVodStartupMs)};
  // Series and radio lines appear only with an average, whereas the three above are always there
  // and show a dash when empty. A card thus has three to five lines.
  if (row.avgSeriesStartupMs) {
    card.lines.append(averageLine(strings.backendSeriesLabel(), row.avgSeriesStartupMs));
  }
  if (row.avgRadioStartupMs) {
    card.lines.append(averageLine(strings.backendRadioLabel(), row.avgRadioStartupMs));
  }
  card.samples = strings.backendSamples() + QStringLiteral(": ") + QString::number(row.sampleCount);
  // At zero or below, `combined` keeps its default from the card.
  if (row.combinedScore > 0) {
    // One call with all five texts fills the places in a single pass, so a percent sign in a
    // translated label is not taken for a place. Scores 80.4, 90, 70.6 and 60 read "80 (B 90 ·
    // IPTV 71 · D 60)" after the label.
    card.combined = QStringLiteral("%1: %2 (B %3 \u00b7 IPTV %4 \u00b7 D %5)")
                        .arg(strings.backendCombinedScore(), whole(row.combinedScore),
                             whole(row.backendScore), whole(row.hostScore), whole(row.deviceScore));
  }
  return card;
}

}  // namespace tarvio::settings
