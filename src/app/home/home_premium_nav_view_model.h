#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/sports/sport_home_live_preview.h"
#include "home/home_premium_nav_card_entry.h"
#include "support/state/subscription.h"
#include "ui/keys/tv_key.h"
#include "ui/models/record_list_model.h"
#include "ui/strings/app_strings.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}

namespace tarvio::home {

// The classic home's six destination cards, two rows of three: their looks and texts, the sizes
// of the block, the sport card's subtitle and where an arrow key moves from each card.
class HomePremiumNavViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* cards READ cardsModel CONSTANT)
  Q_PROPERTY(bool tvNav READ tvNav NOTIFY changed)
  Q_PROPERTY(bool fireTv READ fireTv NOTIFY changed)
  Q_PROPERTY(int cardHeight READ cardHeight NOTIFY changed)
  Q_PROPERTY(int iconSize READ iconSize NOTIFY changed)
  Q_PROPERTY(int fontSize READ fontSize NOTIFY changed)
  Q_PROPERTY(int gap READ gap CONSTANT)
  Q_PROPERTY(bool cinemaBackdrop READ cinemaBackdrop WRITE setCinemaBackdrop NOTIFY changed)
  Q_PROPERTY(bool headerShown READ headerShown NOTIFY changed)
  Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
  Q_PROPERTY(QString sportSubtitle READ sportSubtitle NOTIFY changed)
  Q_PROPERTY(int ignoredMove READ ignoredMove CONSTANT)
  Q_PROPERTY(int railMove READ railMove CONSTANT)
  Q_PROPERTY(int firstLaneMove READ firstLaneMove CONSTANT)

 public:
  // Where a key leads from a card, besides another card's index.
  static constexpr int kIgnored = -1;    // not the cards' key: the focusable handles it (OK)
  static constexpr int kStay = -2;       // handled, focus stays
  static constexpr int kRail = -3;       // the shell's side rail
  static constexpr int kFirstLane = -4;  // the home's first content lane
  static constexpr int kLiveTvCard = 0;
  static constexpr int kReplayTvCard = 4;
  static constexpr int kCardCount = 6;
  static constexpr double kTvNavFromWidth = 720;

  explicit HomePremiumNavViewModel(QObject* parent = nullptr);
  explicit HomePremiumNavViewModel(support::state::ProviderContainer& container,
                                   QObject* parent = nullptr);
  ~HomePremiumNavViewModel() override;

  double width() const { return m_width; }
  void setWidth(double width);
  std::vector<HomePremiumNavCardEntry> cards() const;
  ui::RecordListModelBase* cardsModel() { return &m_cards; }
  bool tvNav() const { return m_width >= kTvNavFromWidth || m_fireTv; }
  bool fireTv() const { return m_fireTv; }
  int cardHeight() const { return m_fireTv ? 98 : 120; }
  int iconSize() const { return m_fireTv ? 32 : 36; }
  int fontSize() const { return m_fireTv ? 16 : 18; }
  int gap() const { return 12; }
  bool cinemaBackdrop() const { return m_cinemaBackdrop; }
  void setCinemaBackdrop(bool on);
  bool headerShown() const { return m_cinemaBackdrop && tvNav(); }
  // The home's name in capitals, for the header.
  QString headerTitle() const;
  QString sportSubtitle() const;
  int ignoredMove() const { return kIgnored; }
  int railMove() const { return kRail; }
  int firstLaneMove() const { return kFirstLane; }

  // The grid's move from a card on an arrow key; kIgnored for any other key.
  static int move(int index, ui::TvKey key);
  // The sport subtitle: a live preview first, else the World Cup count (none for 0).
  static QString sportSubtitleFor(const ui::AppStrings& strings,
                                  const std::optional<frame::SportHomeLivePreview>& preview,
                                  int worldCupLive);

  // For QML: where a key event leads from a card; kIgnored outside TV mode, for a repeat and for
  // keys other than the arrows.
  Q_INVOKABLE int keyTarget(int index, int qtKey, int modifiers, bool autoRepeat) const;
  // Goes to the card's destination, replacing the shell's location.
  Q_INVOKABLE void open(int index);

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  // What it needs with or without a container.
  void setUp();
  void attach(support::state::ProviderContainer* container);
  void refresh();

  support::state::ProviderContainer* m_container = nullptr;
  std::shared_ptr<support::router::Router> m_router;
  std::vector<support::state::Subscription> m_subscriptions;
  double m_width = 0;
  bool m_fireTv = false;
  bool m_cinemaBackdrop = false;
  ui::AppStrings m_strings;
  std::optional<frame::SportHomeLivePreview> m_preview;
  int m_worldCupLive = 0;
  ui::RecordListModel<HomePremiumNavCardEntry> m_cards;
};

}  // namespace tarvio::home
