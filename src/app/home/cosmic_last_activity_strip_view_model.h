#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "frame/home/home_last_activity_cosmic_model.h"
#include "home/cosmic_last_activity_part.h"
#include "home/home_hero_continue_card_view_model.h"
#include "support/state/async_value.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"

namespace tarvio::home {

// One lane of the cinematic home's last activity: a 120-pixel gap while the picks load, nothing
// on an error or without a hero for its part, else the continue card of that hero.
class CosmicLastActivityStripViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool showsCard READ showsCard NOTIFY changed)
  Q_PROPERTY(int stripHeight READ stripHeight NOTIFY changed)
  Q_PROPERTY(tarvio::home::HomeHeroContinueCardViewModel* card READ card CONSTANT)
  // The focus lane of its part: lastActivity for the series hero, continueMovies for the movie.
  Q_PROPERTY(int lane READ lane NOTIFY changed)

 public:
  static constexpr int kLoadingHeight = 120;
  static constexpr int kSpaceAbove = 2;
  static constexpr int kSpaceBelow = 10;

  using QObject::QObject;

  // Follows the container's cinematic picks and interface language until destroyed.
  void attach(support::state::ProviderContainer& container, CosmicLastActivityPart part);
  void setPart(CosmicLastActivityPart part) {
    m_part = part;
    emit changed();
  }
  int lane() const;
  // The state of the picks as the strip shows it.
  void show(const support::state::AsyncValue<frame::HomeLastActivityCosmicModel>& picks,
            data::AppUiLanguage language);

  bool loading() const { return m_loading; }
  bool showsCard() const { return m_card.hasHero(); }
  // The card's height and its spaces, the loading gap, or 0.
  int stripHeight() const;
  HomeHeroContinueCardViewModel* card() { return &m_card; }

 signals:
  void changed();

 private:
  void refresh();

  support::state::ProviderContainer* m_container = nullptr;
  CosmicLastActivityPart m_part = CosmicLastActivityPart::series;
  HomeHeroContinueCardViewModel m_card;
  bool m_loading = false;
  support::state::Subscription m_picks;
  support::state::Subscription m_strings;
};

}  // namespace tarvio::home
