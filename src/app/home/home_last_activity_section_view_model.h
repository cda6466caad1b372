#pragma once

#include <optional>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/home/home_last_activity_model.h"
#include "home/home_hero_continue_card_view_model.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// The classic home's last-activity section: the one pick of the home (a movie or an episode to
// continue) on the continue card; nothing while none is known.
class HomeLastActivitySectionViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(tarvio::home::HomeHeroContinueCardViewModel* card READ card CONSTANT)

 public:
  explicit HomeLastActivitySectionViewModel(QObject* parent = nullptr);
  explicit HomeLastActivitySectionViewModel(support::state::ProviderContainer& container,
                                            QObject* parent = nullptr);

  // The pick (none while it loads, failed or found nothing).
  void setActivity(std::optional<frame::HomeLastActivityModel> activity);
  bool shown() const { return m_card.hasHero(); }
  HomeHeroContinueCardViewModel* card() { return &m_card; }

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach(support::state::ProviderContainer* container);

  HomeHeroContinueCardViewModel m_card;
  support::state::Subscription m_activity;
};

}  // namespace tarvio::home
