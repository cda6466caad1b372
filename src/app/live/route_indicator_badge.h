#pragma once

#include <optional>

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/backend/route_indicator_snapshot.h"
#include "frame/common/scoped_view_model.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::live {

// The route notice over a player's picture: the route number in a circle and the latency under
// it, shown while the route indicator holds a snapshot. It takes no input. UI thread only.
class RouteIndicatorBadge : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_NAMED_ELEMENT(RouteIndicatorBadgeState)
  Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY changed)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString routeText READ routeText NOTIFY changed)
  Q_PROPERTY(QString latencyText READ latencyText NOTIFY changed)
  Q_PROPERTY(QColor latencyColor READ latencyColor NOTIFY changed)
  Q_PROPERTY(double diameter READ diameter NOTIFY changed)

 public:
  static constexpr double kMinScale = 0.5;
  static constexpr double kMaxScale = 1.5;
  static constexpr double kDiameter = 44;

  // QML: the frame's container.
  explicit RouteIndicatorBadge(QObject* parent = nullptr);
  RouteIndicatorBadge(support::state::ProviderContainer* container, QObject* parent = nullptr);

  static double clampScale(double scale);
  // "<n> ms" or "—".
  static QString latencyLabel(std::optional<int> rttMs);

  double scale() const { return m_scale; }
  void setScale(double scale);
  bool shown() const { return m_snapshot.has_value(); }
  QString routeText() const;
  QString latencyText() const;
  QColor latencyColor() const;
  double diameter() const { return kDiameter * m_scale; }

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void follow();

  support::state::ProviderContainer* m_container;
  support::state::Subscription m_subscription;
  std::optional<frame::RouteIndicatorSnapshot> m_snapshot;
  double m_scale = 1.0;
};

}  // namespace tarvio::live
