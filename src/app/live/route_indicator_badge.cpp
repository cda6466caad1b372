/*
 * Mirrors the route indicator's snapshot into display texts, a latency colour and a scaled size.
 * follow() reads the current snapshot and subscribes to later ones, either at construction or once
 * the services arrive, and changed() makes QML read the properties again.
 */
#include "live/route_indicator_badge.h"

#include <algorithm>
#include <cmath>

#include "frame/backend/iptv_backend_providers.h"
#include "live/player_fullscreen_epg_bar.h"
#include "support/state/provider_container.h"

namespace tarvio::live {

RouteIndicatorBadge::RouteIndicatorBadge(QObject* parent) : RouteIndicatorBadge(nullptr, parent) {}

RouteIndicatorBadge::RouteIndicatorBadge(support::state::ProviderContainer* container,
                                         QObject* parent)
    : ScopedViewModel(container, parent), m_container(container) {
  follow();
}

void RouteIndicatorBadge::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  follow();
  // follow() emits nothing for the snapshot it reads itself, so the change is announced here.
  emit changed();
}

void RouteIndicatorBadge::follow() {
  if (!m_container) return;
  m_snapshot = m_container->read(frame::routeIndicatorProvider);
  m_subscription =
      m_container->listen(frame::routeIndicatorProvider, [this](const auto&, const auto& next) {
        m_snapshot = next;
        emit changed();
      });
}

double RouteIndicatorBadge::clampScale(double scale) {
  // std::clamp would hand a NaN straight back, since comparisons with it are false.
  if (std::isnan(scale)) return 1.0;
  return std::clamp(scale, kMinScale, kMaxScale);
}

QString RouteIndicatorBadge::latencyLabel(std::optional<int> rttMs) {
  if (!rttMs) return QStringLiteral("\u2014");
  return QStringLiteral("%1 ms").arg(*rttMs);
}

void RouteIndicatorBadge::setScale(double scale) {
  const double clamped = clampScale(scale);
  // Compared after clamping: setting 2.0 while the scale is 1.5 emits nothing.
  if (clamped == m_scale) return;
  m_scale = clamped;
  emit changed();
}

QString RouteIndicatorBadge::routeText() const {
  return m_snapshot ? QString::number(m_snapshot->routeNumber) : QString();
}

QString RouteIndicatorBadge::latencyText() const {
  return m_snapshot ? latencyLabel(m_snapshot->rttMs) : QString();
}

QColor RouteIndicatorBadge::latencyColor() const {
  // Stays empty both without a snapshot and for a snapshot without a latency.
  std::optional<std::int64_t> rtt;
  if (m_snapshot && m_snapshot->rttMs) rtt = *m_snapshot->rttMs;
  return PlayerFullscreenEpgBar::latencyColor(PlayerFullscreenEpgBar::latencyTone(rtt));
}

}  // namespace tarvio::live
