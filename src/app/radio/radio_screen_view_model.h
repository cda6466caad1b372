#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QCoro/QCoroFwd>

#include <QMetaObject>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "radio/radio_browser_view_model.h"
#include "radio/radio_mode_chips_bar_view_model.h"
#include "radio/records/radio_browser_station.h"
#include "support/coro/life_token.h"
#include "ui/controls/snack_bar.h"
#include "ui/controls/tv_text_controller.h"

namespace tarvio::radio {

class RadioPlaybackNotifier;

// The radio screen ("Word Radio"): the browse lists and the mode chips, OK on a station (plays
// it, or opens the full-screen view on the one playing), the favourite toggle with its snack,
// and a live-title sighting for the station the player holds. Fixed Romanian texts.
class RadioScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::radio::RadioBrowserViewModel* browser READ browser NOTIFY attached)
  Q_PROPERTY(tarvio::radio::RadioModeChipsBarViewModel* chips READ chips CONSTANT)
  Q_PROPERTY(tarvio::ui::SnackBar* snack READ snack CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(tarvio::ui::TvTextController* search READ search CONSTANT)
  Q_PROPERTY(QString searchHint READ searchHint NOTIFY changed)
  Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY changed)
  Q_PROPERTY(bool sortPickerOpen READ sortPickerOpen NOTIFY sortPickerChanged)
  Q_PROPERTY(int sortRow READ sortRow NOTIFY changed)
  Q_PROPERTY(QStringList sortLabels READ sortLabels CONSTANT)
  Q_PROPERTY(bool fullscreenOpen READ fullscreenOpen NOTIFY fullscreenChanged)

 public:
  static constexpr const char* kTitle = "Word Radio";
  static constexpr const char* kAdded = "Adăugat la Favorite";
  static constexpr const char* kRemoved = "Eliminat din Favorite";

  explicit RadioScreenViewModel(QObject* parent = nullptr);
  explicit RadioScreenViewModel(support::state::ProviderContainer& container,
                                QObject* parent = nullptr);
  ~RadioScreenViewModel() override;

  RadioBrowserViewModel* browser() const { return m_browser.get(); }
  RadioModeChipsBarViewModel* chips() { return &m_chips; }
  ui::SnackBar* snack() { return &m_snack; }
  static QString title() { return QString::fromUtf8(kTitle); }
  // What the station list shows when it has no row, by mode.
  QString emptyText() const;
  const std::optional<RadioBrowserStation>& currentStation() const { return m_currentStation; }
  // The search text (the field beside the player bar).
  ui::TvTextController* search() { return &m_search; }
  // The search field's hint, by mode and whether a country or genre is chosen.
  QString searchHint() const;
  // What the empty field shows at rest: the hint and how to start typing.
  QString searchPlaceholder() const;
  // The sort picker ("Sortare"), opened by the "Sort" chip: its rows in order, the row of the
  // order in force. Choosing a row sets that order and closes it; closing chooses nothing.
  bool sortPickerOpen() const { return m_sortPickerOpen; }
  int sortRow() const;
  static QStringList sortLabels();
  Q_INVOKABLE void openSortPicker();
  Q_INVOKABLE void chooseSort(int row);
  Q_INVOKABLE void closeSortPicker();
  // An edit or a submit of the search field.
  Q_INVOKABLE void searchEdited(const QString& text);
  // The field's clear button: the text emptied and the search with it.
  Q_INVOKABLE void clearSearch();

  // The full-screen now-playing view over the whole window; opening it leaves playback alone.
  bool fullscreenOpen() const { return m_fullscreenOpen; }
  Q_INVOKABLE void openFullscreen();
  Q_INVOKABLE void closeFullscreen();

  // OK on a station row: the station playing opens the full-screen view, another one plays.
  QCoro::Task<void> activateNow(int row);
  // Plays a directory station: its click and listen are sent (not awaited), then it plays; a
  // failure shows in the snack.
  QCoro::Task<void> playStationNow(RadioBrowserStation station);
  QCoro::Task<void> toggleFavoriteNow(RadioBrowserStation station);
  Q_INVOKABLE void activate(int row);
  Q_INVOKABLE void toggleFavorite(int row);

  // Back on this page, always handled: an open sort picker closes, then the full-screen view, a
  // chosen country or genre is cleared (its list shows again), else focus goes to the shell's rail
  // when the shell is wide, else home.
  Q_INVOKABLE bool back();
  // Left from a country or genre row or the back tile: the shell's rail.
  Q_INVOKABLE void leftToRail();
  // Left from a station row: a directional step (to the list beside it), else the rail.
  Q_INVOKABLE void leftFromStation(QQuickItem* from);

 signals:
  void attached();
  void changed();
  void fullscreenRequested();
  void fullscreenChanged();
  // Back cleared a choice: the country or genre list takes the focus.
  void listFocusRequested();
  void sortPickerChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void playerChanged();

  support::state::ProviderContainer* m_container = nullptr;
  std::unique_ptr<RadioBrowserViewModel> m_browser;
  RadioModeChipsBarViewModel m_chips;
  ui::SnackBar m_snack;
  ui::TvTextController m_search;
  bool m_sortPickerOpen = false;
  bool m_fullscreenOpen = false;
  std::shared_ptr<RadioPlaybackNotifier> m_player;
  QMetaObject::Connection m_playerChanged;
  std::optional<RadioBrowserStation> m_currentStation;
  std::set<std::string> m_icyMarkedIds;
  QString m_lastTitle;
  support::LifeToken m_life;
};

}  // namespace tarvio::radio
