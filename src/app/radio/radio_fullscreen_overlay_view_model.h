#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_ui_language.h"
#include "frame/common/scoped_view_model.h"
#include "radio/radio_browser_ui_state.h"
#include "radio/radio_fullscreen_options_view_model.h"
#include "radio/radio_player_bar_view_model.h"
#include "radio/radio_screen_view_model.h"
#include "radio/records/radio_browser_station.h"
#include "support/coro/life_token.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::radio {

// A chip of the overlay's header that leaves the radio for another section.
struct RadioQuickChipRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString route MEMBER route)
  Q_PROPERTY(QColor accent MEMBER accent)

 public:
  QString label;
  QString route;  // empty: the radio itself (the chip only closes the overlay)
  QColor accent;

  bool operator==(const RadioQuickChipRow&) const = default;
};

// The radio's full-screen now-playing view: the station shown (the one the player holds, found
// in the browse lists, else the screen's own), its place in the zap list, its information and
// live title, the controls, zapping with Up and Down through the visible stations, the options
// panel and the quick chips. The screen (`page`) supplies the play and favourite actions.
// Fixed Romanian texts but for the quick chips, which follow the interface language.
class RadioFullscreenOverlayViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::radio::RadioScreenViewModel* page READ page WRITE setPage NOTIFY changed)
  Q_PROPERTY(tarvio::radio::RadioPlayerBarViewModel* bar READ bar NOTIFY attached)
  Q_PROPERTY(tarvio::radio::RadioFullscreenOptionsViewModel* options READ options CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* quickChips READ quickChips CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString hint READ hint CONSTANT)
  Q_PROPERTY(QString stationName READ stationName NOTIFY changed)
  Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
  Q_PROPERTY(QString flag READ flag NOTIFY changed)
  Q_PROPERTY(QString position READ position NOTIFY changed)
  Q_PROPERTY(QString infoLine READ infoLine NOTIFY changed)
  Q_PROPERTY(QString nowLine READ nowLine NOTIFY changed)
  Q_PROPERTY(bool favorite READ favorite NOTIFY changed)
  Q_PROPERTY(bool optionsOpen READ optionsOpen NOTIFY optionsOpenChanged)
  Q_PROPERTY(QString optionsLabel READ optionsLabel NOTIFY optionsOpenChanged)
  Q_PROPERTY(qreal level READ level NOTIFY levelChanged)
  Q_PROPERTY(QColor warm READ warm CONSTANT)
  Q_PROPERTY(QColor infoColor READ infoColor CONSTANT)
  Q_PROPERTY(QColor panelColor READ panelColor CONSTANT)

 public:
  static constexpr const char* kHint = "↑↓ post  ·  ←→ controale  ·  BACK ieșire";

  explicit RadioFullscreenOverlayViewModel(QObject* parent = nullptr);
  explicit RadioFullscreenOverlayViewModel(support::state::ProviderContainer& container,
                                           RadioScreenViewModel* page, QObject* parent = nullptr);
  ~RadioFullscreenOverlayViewModel() override;

  RadioScreenViewModel* page() const { return m_page; }
  void setPage(RadioScreenViewModel* page);
  RadioPlayerBarViewModel* bar() const { return m_bar.get(); }
  RadioFullscreenOptionsViewModel* options() { return &m_options; }
  ui::RecordListModelBase* quickChips() { return &m_quickChips; }
  const ui::RecordListModel<RadioQuickChipRow>& quickChipRows() const { return m_quickChips; }
  static QString title() { return QStringLiteral("Word Radio"); }
  static QString hint() { return QString::fromUtf8(kHint); }

  // The station shown: the player's, found by id among the visible stations, then among all
  // loaded ones; else the screen's own. None when neither exists.
  std::optional<RadioBrowserStation> shownStation() const;
  QString stationName() const;
  QString logoUrl() const;
  QString flag() const;
  // "i/N" in the visible list (by id, else by play address); empty when not in it.
  QString position() const;
  QString infoLine() const;
  // "Acum: " and the live title; empty without one.
  QString nowLine() const;
  bool favorite() const;
  bool optionsOpen() const { return m_optionsOpen; }
  QString optionsLabel() const;
  // The mean of the player's levels, 0 to 1, for the background's glow.
  qreal level() const { return m_level; }
  static QColor warm() { return QColor::fromRgba(0xFFFFF3C4); }
  static QColor infoColor() { return QColor::fromRgba(0xFFD4C4A8); }
  static QColor panelColor() { return QColor::fromRgba(0xF5121826); }

  // The key map of the page for keys its controls leave: true when the key was handled.
  Q_INVOKABLE bool key(int key);
  // Plays the neighbour station of the visible list (-1 up, +1 down), wrapping round.
  QCoro::Task<void> zapNow(int delta);
  Q_INVOKABLE void zap(int delta);
  Q_INVOKABLE void toggleOptions();
  // The panel's own close: the play button takes the focus again.
  Q_INVOKABLE void closeOptions();
  Q_INVOKABLE void closeOptionsOrExit();
  Q_INVOKABLE void exit();
  // Leaves the overlay, then opens the chip's section (the radio chip only leaves).
  Q_INVOKABLE void quickNavigate(int row);
  Q_INVOKABLE void toggleFavorite();

  // The index the zap lands on in a list of `count`, from `index` (none: the first), wrapping.
  static int zapTarget(std::optional<int> index, int delta, int count);
  // The flag and country (or its code), then "Se conectează…" or the bitrate and the codec (the
  // player's, else the station's), joined by "  ·  ".
  static QString infoLineOf(const RadioBrowserStation& station, bool connecting,
                            const QString& bitrateLabel, const QString& codecLabel);
  // The quick chips in `language`.
  static std::vector<RadioQuickChipRow> quickChipRowsFor(data::AppUiLanguage language);

 signals:
  void attached();
  void changed();
  void optionsOpenChanged();
  void levelChanged();
  // The play button takes the focus (after the panel closed).
  void playFocusRequested();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  std::optional<int> visibleIndexOf(const RadioBrowserStation& station) const;
  QString playingId() const;
  void setOptionsOpen(bool open);

  support::state::ProviderContainer* m_container = nullptr;
  QPointer<RadioScreenViewModel> m_page;
  std::unique_ptr<RadioPlayerBarViewModel> m_bar;
  std::shared_ptr<RadioPlaybackNotifier> m_player;
  QMetaObject::Connection m_playerChanged;
  QMetaObject::Connection m_pageChanged;
  QMetaObject::Connection m_levelsChanged;
  support::state::Subscription m_stateSub;
  support::state::Subscription m_stringsSub;
  RadioBrowserUiState m_state;
  std::vector<RadioBrowserStation> m_visible;
  RadioFullscreenOptionsViewModel m_options;
  ui::RecordListModel<RadioQuickChipRow> m_quickChips;
  bool m_optionsOpen = false;
  qreal m_level = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::radio
