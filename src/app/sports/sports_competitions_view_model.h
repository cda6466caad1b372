#pragma once

#include <string>
#include <vector>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "sports/sports_league.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::sports {

// One competition card of the grid, or the World Cup hero: its texts, pictures and look.
struct SportsCompetitionTileRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString leagueId MEMBER leagueId)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString sport MEMBER sport)
  Q_PROPERTY(QString badge MEMBER badge)
  Q_PROPERTY(QString picture MEMBER picture)
  Q_PROPERTY(QString blurredBadge MEMBER blurredBadge)
  Q_PROPERTY(bool worldCup MEMBER worldCup)
  Q_PROPERTY(QList<QColor> gradientColors MEMBER gradientColors)
  Q_PROPERTY(QList<double> gradientStops MEMBER gradientStops)

 public:
  QString leagueId;
  QString name;
  QString sport;
  QString badge;         // empty for none
  QString picture;       // the hero picture (poster, else banner); empty for none
  QString blurredBadge;  // the badge behind the card when there is no hero picture
  bool worldCup = false;
  QList<QColor> gradientColors;  // top to bottom, the near-black last
  QList<double> gradientStops;

  // The card of a competition.
  static SportsCompetitionTileRow of(const SportsLeague& league);
  bool operator==(const SportsCompetitionTileRow&) const = default;
};

// The competitions tab: the loading text until the list is known, then the grid of featured
// competitions (the built-in ones when the list failed or came empty), with the World Cup hero
// above it inside the World Cup window; choosing one with a league table opens its standings.
class SportsCompetitionsViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY shownChanged)
  Q_PROPERTY(QString loadingText READ loadingText NOTIFY shownChanged)
  Q_PROPERTY(bool heroShown READ heroShown NOTIFY shownChanged)
  Q_PROPERTY(tarvio::sports::SportsCompetitionTileRow hero READ hero NOTIFY shownChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* tiles READ tiles CONSTANT)
  Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
  Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
  Q_PROPERTY(int tileHeight READ tileHeight CONSTANT)
  // key()'s answers besides a tile to focus.
  Q_PROPERTY(int toTabBar READ toTabBar CONSTANT)
  Q_PROPERTY(int chosen READ chosen CONSTANT)

 public:
  static constexpr int kPass = -1;
  static constexpr int kChosen = -2;
  static constexpr int kToTabBar = -3;
  static constexpr int kTileHeight = 164;
  static constexpr double kThreeColumnWidth = 900;
  static int toTabBar() { return kToTabBar; }
  static int chosen() { return kChosen; }
  static int tileHeight() { return kTileHeight; }
  // Three columns from 900 logical pixels on, else two.
  static int gridColumns(double windowWidth);

  explicit SportsCompetitionsViewModel(QObject* parent = nullptr);
  explicit SportsCompetitionsViewModel(support::state::ProviderContainer& container,
                                       QObject* parent = nullptr);
  ~SportsCompetitionsViewModel() override;

  bool loading() const { return m_loading; }
  QString loadingText() const;
  bool heroShown() const { return m_heroLeague.has_value(); }
  SportsCompetitionTileRow hero() const;
  ui::RecordListModelBase* tiles() { return &m_tiles; }
  const ui::RecordListModel<SportsCompetitionTileRow>& tileRows() const { return m_tiles; }
  const std::vector<SportsLeague>& gridLeagues() const { return m_grid; }
  double windowWidth() const { return m_width; }
  void setWindowWidth(double width);
  int columns() const { return gridColumns(m_width); }

  // A key-down on tile `index`: the tile to focus, kToTabBar, kChosen (the tile was chosen) or
  // kPass.
  Q_INVOKABLE int key(int index, int qtKey, int modifiers);
  // The offset that shows tile `index`, or −1 when it shows already.
  Q_INVOKABLE double scrollFor(int index, double offset, double viewport, double maxExtent) const;
  // OK on tile `index`, and on the hero.
  Q_INVOKABLE void choose(int index);
  Q_INVOKABLE void chooseHero();
  // A league with a table opens its standings; any other does nothing.
  void onLeagueTap(const SportsLeague& league);

 signals:
  void shownChanged();
  void layoutChanged();
  // A list of another length: the view makes its tiles again and registers its focus-first.
  void tilesReplaced();

 protected:
  void servicesArrived(support::state::ProviderContainer& container) override;

 private:
  void attach(support::state::ProviderContainer& c);
  void onCompetitions();

  support::state::ProviderContainer* m_c = nullptr;
  bool m_loading = true;
  std::optional<SportsLeague> m_heroLeague;
  std::vector<SportsLeague> m_grid;
  ui::RecordListModel<SportsCompetitionTileRow> m_tiles;
  double m_width = 1280;
  std::vector<support::state::Subscription> m_subscriptions;
};

}  // namespace tarvio::sports
