#pragma once

#include <memory>
#include <set>
#include <string>

#include <QCoro/QCoroFwd>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "radio/radio_browse_rows.h"
#include "radio/radio_browser_ui_state.h"
#include "support/coro/life_token.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::radio {

class RadioBrowserUiNotifier;
class RadioPlaybackNotifier;

// The radio browse state as QML reads it: the mode, the visible stations, countries and genres
// as lists updated row by row (a soft refresh that changes a few rows never resets a list), the
// loading flags and the error line; and the browse actions. The lists come sorted and filtered:
// QML never sorts or filters them. UI thread only.
class RadioBrowserViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int mode READ mode NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* stations READ stations CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* countries READ countries CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* genres READ genres CONSTANT)
  Q_PROPERTY(bool loadingStations READ loadingStations NOTIFY changed)
  Q_PROPERTY(bool loadingNav READ loadingNav NOTIFY changed)
  Q_PROPERTY(bool hasCountry READ hasCountry NOTIFY changed)
  Q_PROPERTY(bool hasGenre READ hasGenre NOTIFY changed)
  Q_PROPERTY(QString selectionTitle READ selectionTitle NOTIFY changed)
  Q_PROPERTY(QString selectionFlag READ selectionFlag NOTIFY changed)
  Q_PROPERTY(QString selectionIcon READ selectionIcon NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString query READ query NOTIFY changed)

 public:
  // The modes in the order of the chips: Top, Țări, Genuri, RDS, Recente, Favorite.
  enum class Mode { Top, Countries, Genres, Rds, Recent, Favorites };
  Q_ENUM(Mode)

  explicit RadioBrowserViewModel(QObject* parent = nullptr);
  explicit RadioBrowserViewModel(support::state::ProviderContainer& container,
                                 QObject* parent = nullptr);
  ~RadioBrowserViewModel() override;

  int mode() const { return static_cast<int>(m_mode); }
  ui::RecordListModelBase* stations() { return &m_stations; }
  ui::RecordListModelBase* countries() { return &m_countries; }
  ui::RecordListModelBase* genres() { return &m_genres; }
  const ui::RecordListModel<RadioStationRow>& stationRows() const { return m_stations; }
  const ui::RecordListModel<RadioCountryRow>& countryRows() const { return m_countries; }
  const ui::RecordListModel<RadioGenreRow>& genreRows() const { return m_genres; }
  bool loadingStations() const { return m_state.isLoadingStations; }
  bool loadingNav() const { return m_state.isLoadingNav; }
  bool hasCountry() const { return m_state.selectedCountry.has_value(); }
  bool hasGenre() const { return m_state.selectedTag.has_value(); }
  // The chosen country's name, else the chosen genre's name in title case; empty without one.
  QString selectionTitle() const;
  // The chosen country's flag; empty for a genre.
  QString selectionFlag() const;
  // The chosen genre's icon (a RadioBarIcon kind); empty for a country.
  QString selectionIcon() const;
  QString error() const { return QString::fromStdString(m_state.error.value_or(std::string())); }
  QString query() const { return QString::fromStdString(m_state.query); }
  RadioBrowserSort sort() const { return m_state.sort; }
  // The station of a visible row; none outside the list.
  std::optional<RadioBrowserStation> stationAt(int row) const;
  const std::set<std::string>& favoriteIds() const { return m_favoriteIds; }

  // The awaited forms, for the screen's steps and tests.
  QCoro::Task<void> chooseModeNow(Mode mode);
  QCoro::Task<bool> toggleFavoriteNow(RadioBrowserStation station);

  Q_INVOKABLE void chooseMode(int mode);
  Q_INVOKABLE void selectCountry(int row);
  Q_INVOKABLE void selectGenre(int row);
  Q_INVOKABLE void clearSelection();
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void refresh();

  static RadioBrowserBrowseMode toBrowseMode(Mode mode);
  static Mode fromBrowseMode(RadioBrowserBrowseMode mode);

 signals:
  void changed();
  // A favourite was added (true) or removed (false).
  void favoriteToggled(bool added);

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void stateChanged(const RadioBrowserUiState& state);
  void rebuildStations();
  RadioBrowserUiNotifier* notifier() const;

  support::state::ProviderContainer* m_attached = nullptr;
  std::shared_ptr<RadioPlaybackNotifier> m_player;
  QMetaObject::Connection m_playerChanged;
  support::state::Subscription m_stateSub;
  RadioBrowserUiState m_state;
  std::vector<RadioBrowserStation> m_visibleStations;
  std::set<std::string> m_favoriteIds;
  Mode m_mode = Mode::Top;
  ui::RecordListModel<RadioStationRow> m_stations;
  ui::RecordListModel<RadioCountryRow> m_countries;
  ui::RecordListModel<RadioGenreRow> m_genres;
  support::LifeToken m_life;
};

}  // namespace tarvio::radio
