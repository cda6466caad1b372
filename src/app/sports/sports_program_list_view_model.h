#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "sports/sports_event.h"
#include "sports/sports_program_grouper.h"
#include "sports/sports_program_sections.h"
#include "sports/sports_tab_content.h"
#include "support/coro/life_token.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::sports {

// One row of today's programme: a section heading or an event's programme card.
struct SportsProgramRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(bool heading MEMBER heading)
  Q_PROPERTY(QString headingText MEMBER headingText)
  Q_PROPERTY(bool spaceAbove MEMBER spaceAbove)
  Q_PROPERTY(int eventIndex MEMBER eventIndex)
  Q_PROPERTY(bool dimmed MEMBER dimmed)
  Q_PROPERTY(QString clock MEMBER clock)
  Q_PROPERTY(QString teams MEMBER teams)
  Q_PROPERTY(QString league MEMBER league)
  Q_PROPERTY(QString homeBadge MEMBER homeBadge)
  Q_PROPERTY(QString awayBadge MEMBER awayBadge)
  Q_PROPERTY(QString homeTeam MEMBER homeTeam)
  Q_PROPERTY(QString awayTeam MEMBER awayTeam)

 public:
  bool heading = false;
  QString headingText;
  bool spaceAbove = false;  // 18 above every heading but the first row
  int eventIndex = -1;      // among the event rows, from 0 across both sections
  bool dimmed = false;      // the later section
  QString clock;
  QString teams;  // "<home>  ·  <away>"
  QString league;
  QString homeBadge;
  QString awayBadge;
  QString homeTeam;
  QString awayTeam;

  bool operator==(const SportsProgramRow&) const = default;
};

// Today's tab: its loading, error, empty and content states, and the programme as one list of
// headings and event rows with its keys, the scroll jump per row, the match center on OK and
// the focus put back after playback or the match center.
class SportsProgramListViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(
      tarvio::sports::SportsTabContents::SportsTabContent shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QString stateText READ stateText NOTIFY shownChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rows CONSTANT)
  Q_PROPERTY(int eventCount READ eventCount NOTIFY shownChanged)
  Q_PROPERTY(double scrollOffset MEMBER m_scrollOffset NOTIFY scrollOffsetChanged)
  // key()'s answer for "focus the tab bar".
  Q_PROPERTY(int toTabBar READ toTabBar CONSTANT)

 public:
  using Shown = SportsTabContent;
  static constexpr int kPass = -1;
  static constexpr int kToTabBar = -3;
  static int toTabBar() { return kToTabBar; }
  static constexpr double kRowEstimate = 154;

  explicit SportsProgramListViewModel(QObject* parent = nullptr);
  explicit SportsProgramListViewModel(support::state::ProviderContainer& container,
                                      QObject* parent = nullptr);
  ~SportsProgramListViewModel() override;

  Shown shown() const { return m_shown; }
  QString stateText() const;
  ui::RecordListModelBase* rows() { return &m_rows; }
  const ui::RecordListModel<SportsProgramRow>& rowList() const { return m_rows; }
  int eventCount() const { return static_cast<int>(m_flatEvents.size()); }

  // A key-down on event row `eventIndex`: the event row to focus, kToTabBar or kPass.
  Q_INVOKABLE int key(int eventIndex, int qtKey, int modifiers) const;
  // The flat row of event `eventIndex`, −1 for none.
  Q_INVOKABLE int rowOf(int eventIndex) const;
  // The jump that shows event `eventIndex`: its flat row × 154, clamped to [0, maxExtent].
  Q_INVOKABLE double scrollFor(int eventIndex, double maxExtent) const;
  Q_INVOKABLE void open(int eventIndex);

 signals:
  void shownChanged();
  void scrollOffsetChanged();
  void eventsReplaced();
  void restoreRequested(int eventIndex, double offset);

 protected:
  void servicesArrived(support::state::ProviderContainer& container) override;

 private:
  void attach(support::state::ProviderContainer& c);
  void onEvents();
  void flatten(const std::vector<SportsProgramHourGroup>& groups);
  void takeRestoreRequest();

  support::state::ProviderContainer* m_c = nullptr;
  Shown m_shown = Shown::Loading;
  bool m_eventsKnown = false;
  std::vector<SportsEvent> m_flatEvents;  // by event index
  std::vector<int> m_rowOfEvent;
  ui::RecordListModel<SportsProgramRow> m_rows;
  double m_scrollOffset = 0;
  std::vector<support::state::Subscription> m_subscriptions;
  support::LifeToken m_life;
};

}  // namespace tarvio::sports
