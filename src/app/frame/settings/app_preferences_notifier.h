#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroFwd>

#include "catalogue/live_channel_group_service.h"
#include "data/local/app_preferences_dao.h"
#include "frame/common/serial_turns.h"
#include "frame/settings/app_preferences_state.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// Loads the preferences record at creation and saves every change. Writes run one after another,
// each built from the state when its turn comes. Settings changes mark the synced section
// "app_preferences"; the browse memory does not. A failed first load publishes the defaults and
// is logged; until a read succeeds, every write reads the row first, so the defaults never
// replace stored preferences. UI thread only.
class AppPreferencesNotifier : public support::state::StateNotifier<AppPreferencesState> {
 public:
  static constexpr double kScrollStep = 8.0;  // smaller scroll moves are not saved
  static constexpr const char* kSyncedTable = "app_preferences";

  // The family index follows the list mode of every published state.
  AppPreferencesNotifier(std::shared_ptr<data::AppPreferencesDao> dao,
                         std::shared_ptr<catalogue::LiveChannelGroupService> groups);
  ~AppPreferencesNotifier() override;

  // Finishes once the first load has published, whether it read the row or not.
  QCoro::Task<void> loaded();

  struct UpdateOptions {
    bool cloudSync = true;
  };
  // The one writer: hands the list mode on, saves, publishes, marks (when cloudSync).
  QCoro::Task<void> update(data::AppPreferences preferences, UpdateOptions options);
  QCoro::Task<void> update(data::AppPreferences preferences);

  QCoro::Task<void> setUiLanguage(data::AppUiLanguage language);
  QCoro::Task<void> setMetadataLanguage(data::MetadataLanguage language);
  QCoro::Task<void> setConfirmExit(bool enabled);
  QCoro::Task<void> setSkipExitConfirm(bool skip);
  QCoro::Task<void> setOverlayTimeout(data::OverlayTimeout timeout);
  // The theme mode follows: light for the two light themes, dark for the others.
  QCoro::Task<void> setAppTheme(data::AppThemeId theme);
  QCoro::Task<void> setAppThemeMode(data::AppThemeMode mode);
  QCoro::Task<void> setFocusHighlight(data::FocusHighlight highlight);
  QCoro::Task<void> setDpadChannelMode(data::DpadChannelMode mode);
  QCoro::Task<void> setTouchGestures(bool enabled);
  QCoro::Task<void> setFastScroll(bool enabled);
  QCoro::Task<void> setAdaptiveBackendEnabled(bool enabled);
  // Both clamped to 0..100.
  QCoro::Task<void> setLiveEpgTransparency(std::int64_t bar, std::int64_t details);
  QCoro::Task<void> setPlayerQuickListOkMode(data::PlayerQuickListOkMode mode);
  QCoro::Task<void> setMobileVodBrowseLayout(data::VodCategoryBrowseLayout layout);
  QCoro::Task<void> setLiveListMode(data::LiveListMode mode);

  // Browse memory, not synced. A path outside the shell's nine is ignored.
  QCoro::Task<void> setLastShellPath(std::string path);
  QCoro::Task<void> setLastLiveBrowse(std::optional<std::string> categoryId,
                                      std::optional<std::int64_t> streamId);
  QCoro::Task<void> setLastVodMovieBrowse(std::optional<std::string> categoryId,
                                          std::optional<std::int64_t> streamId);
  QCoro::Task<void> setLastSeriesBrowse(std::optional<std::string> categoryId,
                                        std::optional<std::int64_t> seriesId);
  QCoro::Task<void> setLastRadioStreamId(std::int64_t streamId);
  QCoro::Task<void> setLastLiveCategoryScroll(double offset);
  QCoro::Task<void> setLastVodGridScroll(double offset);
  QCoro::Task<void> setLastSeriesGridScroll(double offset);

  static bool isShellPath(const std::string& path);
  // Whether a scroll offset moved far enough to be saved (a NaN on either side always is).
  static bool scrollMoved(double stored, double next);

 private:
  // The record to save, built from the current one; none saves nothing.
  using Change = std::function<std::optional<data::AppPreferences>(const data::AppPreferences&)>;

  QCoro::Task<void> load();
  QCoro::Task<void> write(Change change, bool cloudSync);
  QCoro::Task<void> replace(data::AppPreferences::Changes changes, bool cloudSync);
  QCoro::Task<void> setting(data::AppPreferences::Changes changes);
  QCoro::Task<void> browse(data::AppPreferences::Changes changes);
  void publish(data::AppPreferences preferences);

  std::shared_ptr<data::AppPreferencesDao> m_dao;
  std::shared_ptr<catalogue::LiveChannelGroupService> m_groups;
  std::shared_ptr<SerialTurns> m_turns = std::make_shared<SerialTurns>();
  bool m_loaded = false;
  bool m_readFailed = false;  // no successful read yet: writes read the row first
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
