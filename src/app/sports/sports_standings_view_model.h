#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "sports/sports_league.h"
#include "sports/sports_standing_row.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::sports {

// One chip of the league picker.
struct SportsLeagueChipRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString leagueId MEMBER leagueId)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString badge MEMBER badge)
  Q_PROPERTY(bool selected MEMBER selected)
  Q_PROPERTY(QColor gradientFrom MEMBER gradientFrom)
  Q_PROPERTY(QColor gradientTo MEMBER gradientTo)

 public:
  QString leagueId;
  QString name;
  QString badge;
  bool selected = false;
  QColor gradientFrom;
  QColor gradientTo;
  bool operator==(const SportsLeagueChipRow&) const = default;
};

// One line of a league table or of the World Cup's group tables (a group header there).
struct SportsStandingLine {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(bool header MEMBER header)
  Q_PROPERTY(QString groupLabel MEMBER groupLabel)
  Q_PROPERTY(int rowIndex MEMBER rowIndex)
  Q_PROPERTY(QString rank MEMBER rank)
  Q_PROPERTY(bool trophy MEMBER trophy)
  Q_PROPERTY(QColor rankColor MEMBER rankColor)
  Q_PROPERTY(QColor accent MEMBER accent)
  Q_PROPERTY(bool champion MEMBER champion)
  Q_PROPERTY(QString team MEMBER team)
  Q_PROPERTY(QString badge MEMBER badge)
  Q_PROPERTY(QString played MEMBER played)
  Q_PROPERTY(QString goalDifference MEMBER goalDifference)
  Q_PROPERTY(QString points MEMBER points)

 public:
  bool header = false;
  QString groupLabel;
  int rowIndex = -1;  // among the table's rows, headers left out
  QString rank;
  bool trophy = false;
  QColor rankColor{Qt::white};
  QColor accent{Qt::transparent};  // the zone's edge; transparent for none
  bool champion = false;
  QString team;
  QString badge;
  QString played;
  QString goalDifference;
  QString points;
  bool operator==(const SportsStandingLine&) const = default;
};

// The standings tab: the league picker over the leagues with a table (a choice shows its table
// at once), and below it the loading text, the empty state, the World Cup's note that its tables
// are not out yet, the World Cup's group tables or an ordinary league table; their keys.
class SportsStandingsViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::sports::SportsStandingsViewModel::Shown shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QString stateText READ stateText NOTIFY shownChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* chips READ chips CONSTANT)
  Q_PROPERTY(int selectedChip READ selectedChip NOTIFY chipsChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* lines READ lines CONSTANT)
  Q_PROPERTY(int rowCount READ rowCount NOTIFY shownChanged)
  Q_PROPERTY(int toTabBar READ toTabBar CONSTANT)
  Q_PROPERTY(int above READ above CONSTANT)

 public:
  enum class Shown { Loading, Empty, WorldCupUnavailable, Table, Groups };
  Q_ENUM(Shown)

  static constexpr int kPass = -1;
  static constexpr int kAbove = -2;
  static constexpr int kToTabBar = -3;
  static int toTabBar() { return kToTabBar; }
  static int above() { return kAbove; }

  explicit SportsStandingsViewModel(QObject* parent = nullptr);
  explicit SportsStandingsViewModel(support::state::ProviderContainer& container,
                                    QObject* parent = nullptr);
  ~SportsStandingsViewModel() override;

  Shown shown() const { return m_shown; }
  QString stateText() const;
  ui::RecordListModelBase* chips() { return &m_chips; }
  const ui::RecordListModel<SportsLeagueChipRow>& chipRows() const { return m_chips; }
  // The selected league's chip; −1 when none has its id.
  int selectedChip() const;
  ui::RecordListModelBase* lines() { return &m_lines; }
  const ui::RecordListModel<SportsStandingLine>& lineRows() const { return m_lines; }
  int rowCount() const { return m_rowCount; }

  // The chip focus-first lands on: the selected one, else the first; −1 without chips.
  Q_INVOKABLE int firstChip() const;
  // A key-down on chip `index`: the chip to focus (its league is chosen), kToTabBar or kPass.
  Q_INVOKABLE int chipKey(int index, int qtKey, int modifiers);
  // OK on a chip.
  Q_INVOKABLE void chooseChip(int index);
  // A key-down on table row `rowIndex`: the row to focus, kAbove or kPass.
  Q_INVOKABLE int rowKey(int rowIndex, int qtKey, int modifiers) const;
  // The list position of table row `rowIndex` (headers count in the World Cup's list).
  Q_INVOKABLE int lineOfRow(int rowIndex) const;
  // The league choice: shown for the rest of the process.
  void selectLeague(const std::string& leagueId);

 signals:
  void shownChanged();
  void chipsChanged();
  // The picker's chips were made again (another number of leagues).
  void chipsReplaced();
  // The table's rows were made again (another number of rows or another league).
  void rowsReplaced();

 protected:
  void servicesArrived(support::state::ProviderContainer& container) override;

 private:
  void attach(support::state::ProviderContainer& c);
  void rebuildChips();
  void onStandings();
  void setLines(std::vector<SportsStandingLine> lines, int rowCount, Shown shown);

  support::state::ProviderContainer* m_c = nullptr;
  Shown m_shown = Shown::Loading;
  std::vector<SportsLeague> m_leagues;
  ui::RecordListModel<SportsLeagueChipRow> m_chips;
  ui::RecordListModel<SportsStandingLine> m_lines;
  int m_rowCount = 0;
  std::string m_shownLeague;
  std::vector<support::state::Subscription> m_subscriptions;
};

}  // namespace tarvio::sports
