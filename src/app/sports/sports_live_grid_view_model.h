#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/sports/sport_hub_return_providers.h"
#include "sports/sport_hub_channel_picker.h"
#include "sports/sport_hub_iptv_matcher.h"
#include "sports/sports_event.h"
#include "sports/sports_tab_content.h"
#include "support/coro/life_token.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::sports {

// One live card: the event's texts, its status and TV badges and its look.
struct SportsLiveCardRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString eventId MEMBER eventId)
  Q_PROPERTY(QString homeTeam MEMBER homeTeam)
  Q_PROPERTY(QString awayTeam MEMBER awayTeam)
  Q_PROPERTY(QString score MEMBER score)
  Q_PROPERTY(QString minute MEMBER minute)
  Q_PROPERTY(QString league MEMBER league)
  Q_PROPERTY(QString contextLine MEMBER contextLine)
  Q_PROPERTY(QString statusText MEMBER statusText)
  Q_PROPERTY(QColor statusBackground MEMBER statusBackground)
  Q_PROPERTY(QColor statusColor MEMBER statusColor)
  Q_PROPERTY(bool statusGlow MEMBER statusGlow)
  Q_PROPERTY(bool worldCup MEMBER worldCup)
  Q_PROPERTY(bool dimmed MEMBER dimmed)
  Q_PROPERTY(QString picture MEMBER picture)
  Q_PROPERTY(QColor gradientFrom MEMBER gradientFrom)
  Q_PROPERTY(QColor gradientTo MEMBER gradientTo)
  Q_PROPERTY(QColor borderColor MEMBER borderColor)
  Q_PROPERTY(bool tvBadge MEMBER tvBadge)
  Q_PROPERTY(QString tvBadgeText MEMBER tvBadgeText)
  Q_PROPERTY(QColor tvBadgeColor MEMBER tvBadgeColor)
  Q_PROPERTY(QStringList channelLines MEMBER channelLines)

 public:
  QString eventId;
  QString homeTeam;
  QString awayTeam;
  QString score;
  QString minute;
  QString league;
  QString contextLine;
  QString statusText;
  QColor statusBackground;
  QColor statusColor;
  bool statusGlow = false;
  bool worldCup = false;
  bool dimmed = false;
  QString picture;  // the thumb, else the poster; empty for none
  QColor gradientFrom;
  QColor gradientTo;
  QColor borderColor;
  bool tvBadge = false;
  QString tvBadgeText;
  QColor tvBadgeColor;
  QStringList channelLines;  // only with the show-channels flag

  bool operator==(const SportsLiveCardRow&) const = default;
};

// The live-now tab: its loading, error, empty and content states, and the grid of live cards
// with their keys, what OK does on a card, and the focus put back after playback or the match
// center.
class SportsLiveGridViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(
      tarvio::sports::SportsTabContents::SportsTabContent shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QString stateText READ stateText NOTIFY shownChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* cards READ cards CONSTANT)
  Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
  Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
  Q_PROPERTY(int cardHeight READ cardHeight NOTIFY layoutChanged)
  // The grid's scroll offset, kept by the view.
  Q_PROPERTY(double scrollOffset MEMBER m_scrollOffset NOTIFY scrollOffsetChanged)
  // key()'s answer for "focus the tab bar".
  Q_PROPERTY(int toTabBar READ toTabBar CONSTANT)
  Q_PROPERTY(tarvio::sports::SportHubChannelPicker* picker READ picker CONSTANT)

 public:
  using Shown = SportsTabContent;
  // What key() answers besides a card to focus.
  static constexpr int kPass = -1;
  static constexpr int kToTabBar = -3;
  static int toTabBar() { return kToTabBar; }

  explicit SportsLiveGridViewModel(QObject* parent = nullptr);
  explicit SportsLiveGridViewModel(support::state::ProviderContainer& container,
                                   QObject* parent = nullptr);
  ~SportsLiveGridViewModel() override;

  Shown shown() const { return m_shown; }
  QString stateText() const;
  ui::RecordListModelBase* cards() { return &m_cards; }
  const ui::RecordListModel<SportsLiveCardRow>& cardRows() const { return m_cards; }
  const std::vector<SportsEvent>& events() const { return m_events; }
  double windowWidth() const { return m_width; }
  void setWindowWidth(double width);
  int columns() const;
  int cardHeight() const;
  SportHubChannelPicker* picker() { return &m_picker; }

  // A key-down on card `index`: the card to focus, kToTabBar or kPass.
  Q_INVOKABLE int key(int index, int qtKey, int modifiers) const;
  // The offset that shows card `index`, or −1 when it shows already.
  Q_INVOKABLE double scrollFor(int index, double offset, double viewport, double maxExtent) const;
  // OK on card `index`: one channel plays, several ask (narrow) or open the match center (wide),
  // none opens the match center.
  Q_INVOKABLE void play(int index);

 signals:
  void shownChanged();
  void layoutChanged();
  void scrollOffsetChanged();
  // Another list of events: the view registers its focus-first action again.
  void eventsReplaced();
  // Put the focus on card `index` at scroll `offset` (0: leave the scroll) after the next frame.
  void restoreRequested(int index, double offset);

 protected:
  void servicesArrived(support::state::ProviderContainer& container) override;

 private:
  void attach(support::state::ProviderContainer& c);
  void onEvents();
  void onMatches();
  void rebuild();
  void takeRestoreRequest();
  std::optional<SportHubEventMatch> matchOf(const std::string& eventId) const;
  QCoro::Task<void> playFromCard(int index);
  QCoro::Task<void> launch(SportsEvent event, std::vector<SportHubChannelMatch> channels,
                           int position, int index, double scrollOffset);

  support::state::ProviderContainer* m_c = nullptr;
  Shown m_shown = Shown::Loading;
  std::vector<SportsEvent> m_events;
  bool m_eventsKnown = false;
  SportHubIptvMatcher::Matches m_remembered;
  ui::RecordListModel<SportsLiveCardRow> m_cards;
  double m_width = 1280;
  double m_scrollOffset = 0;
  SportHubChannelPicker m_picker;
  std::vector<support::state::Subscription> m_subscriptions;
  support::LifeToken m_life;
};

}  // namespace tarvio::sports
