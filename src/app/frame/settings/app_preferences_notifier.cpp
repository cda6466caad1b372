/*
 * Keeps the one preferences record in step between memory and the database. Setters end in
 * write(), which waits for a turn in m_turns, builds the next record from the state of that
 * moment, saves it and then publishes it. The constructor starts load(), which asks for the first
 * turn, so writes requested meanwhile queue behind the read. Settings go through setting() and
 * mark the synced table; browse positions take the same path without the mark.
 */
#include "frame/settings/app_preferences_notifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "catalogue/live_channel_group_service.h"
#include "data/local/synced_table_listener.h"
#include "frame/common/frame_log.h"
#include "frame/settings/theme_rules.h"
#include "frame/window/app_exit.h"

namespace tarvio::frame {

namespace {

// Takes a turn and lets it go at once, so it finishes when the turns asked for earlier are over.
// The pointer is taken by value to keep the queue alive while this waits.
QCoro::Task<void> waitForTurns(std::shared_ptr<SerialTurns> turns) {
  auto turn = co_await turns->next();
}

// Keeps the program from ending before a pending write is saved.
class ExitSave {
 public:
  // The callback owns the queue rather than the notifier, so it can still wait after the notifier
  // is gone. Without an AppExit instance m_id stays 0 and the destructor has nothing to
  // unregister.
  explicit ExitSave(std::shared_ptr<SerialTurns> turns) {
    if (auto* exit = AppExit::instance()) {
      m_id = exit->registerSave([turns] { return waitForTurns(turns); });
    }
  }
  // A copy would unregister the same id a second time, ending the first one's hold too early.
  ExitSave(const ExitSave&) = delete;
  ExitSave& operator=(const ExitSave&) = delete;
  ~ExitSave() {
    if (auto* exit = AppExit::instance(); exit && m_id) exit->unregister(m_id);
  }

 private:
  std::uint64_t m_id = 0;
};

}  // namespace

AppPreferencesNotifier::AppPreferencesNotifier(
    std::shared_ptr<data::AppPreferencesDao> dao,
    std::shared_ptr<catalogue::LiveChannelGroupService> groups)
    : StateNotifier(AppPreferencesState{}), m_dao(std::move(dao)), m_groups(std::move(groups)) {
  // The task is not awaited: load() runs up to its first suspension here and finishes on its own.
  // It catches read errors itself, since no caller is there to receive them.
  load();
}

AppPreferencesNotifier::~AppPreferencesNotifier() = default;

QCoro::Task<void> AppPreferencesNotifier::load() {
  support::LifeToken::Watch life = m_life.watch();
  // Local copies of the queue and the DAO outlive the notifier. After a co_await, members may be
  // touched only once `life` has been checked.
  auto turns = m_turns;
  auto dao = m_dao;
  // Held until the coroutine ends, so a write asked for during the read starts only after the
  // state is published.
  auto turn = co_await turns->next();
  std::optional<data::AppPreferences> read;
  try {
    read = co_await dao->getPreferences();
  } catch (const std::exception& e) {
    qCWarning(lcFrameSettings) << "Preferences not read, using the defaults:" << e.what();
  } catch (...) {
    qCWarning(lcFrameSettings) << "Preferences not read, using the defaults";
  }
  if (life.expired()) co_return;
  // Both flags are set before publish(), so a listener that reacts to the new state by calling
  // loaded() or a setter already finds them right.
  m_readFailed = !read.has_value();
  m_loaded = true;
  publish(read.value_or(data::AppPreferences{}));
}

// Works because load() queued first, in the constructor: one turn taken after it can only come
// when the first load is over.
QCoro::Task<void> AppPreferencesNotifier::loaded() {
  if (m_loaded) co_return;
  auto turns = m_turns;
  co_await waitForTurns(turns);
}

void AppPreferencesNotifier::publish(data::AppPreferences preferences) {
  // The list mode goes first, so listeners woken by setState() find the groups service already in
  // the mode they read from the state.
  m_groups->setListMode(preferences.liveListMode);
  setState(AppPreferencesState{std::move(preferences), false});
}

// `change` runs only when the turn comes, not when the setter is called. With setConfirmExit(true)
// followed at once by setFastScroll(true), the second change starts from the record that already
// holds the first, so both are kept.
QCoro::Task<void> AppPreferencesNotifier::write(Change change, bool cloudSync) {
  support::LifeToken::Watch life = m_life.watch();
  auto turns = m_turns;
  auto dao = m_dao;
  // Registered before the wait, so a write still in the queue also holds back the exit. Being
  // declared before `turn`, it is destroyed after it: the turn is released first, then the save is
  // unregistered.
  ExitSave exitSave(turns);
  auto turn = co_await turns->next();
  // state() belongs to the notifier, so a write whose notifier went away while it waited ends here
  // without saving.
  if (life.expired()) co_return;
  auto base = state().preferences;
  // Another read replaces the defaults as the base. If it throws, m_readFailed stays true, nothing
  // is saved and the error reaches whoever awaits the write; the next write tries the read again.
  if (m_readFailed) {
    base = co_await dao->getPreferences();
    if (life.expired()) co_return;
    m_readFailed = false;
    publish(base);
  }
  auto next = change(base);
  if (!next) co_return;
  m_groups->setListMode(next->liveListMode);
  co_await dao->savePreferences(*next);
  if (life.expired()) co_return;
  publish(std::move(*next));
  // Marked after the save, so whoever reacts to the mark can already read the new row.
  if (cloudSync) data::SyncedTableListener::notify(kSyncedTable);
}

// Saves the given record whole and ignores the current one, so a caller holding an older copy also
// puts its other fields back. The single-field setters avoid that by going through replace().
QCoro::Task<void> AppPreferencesNotifier::update(data::AppPreferences preferences,
                                                 UpdateOptions options) {
  Change change = [preferences = std::move(preferences)](const data::AppPreferences&) {
    return std::optional(preferences);
  };
  co_await write(std::move(change), options.cloudSync);
}

QCoro::Task<void> AppPreferencesNotifier::update(data::AppPreferences preferences) {
  return update(std::move(preferences), UpdateOptions{});
}

QCoro::Task<void> AppPreferencesNotifier::replace(data::AppPreferences::Changes changes,
                                                  bool cloudSync) {
  // The changes are laid over the record current at this write's turn, not the one the caller saw.
  Change change = [changes = std::move(changes)](const data::AppPreferences& current) {
    return std::optional(current.copyWith(changes));
  };
  co_await write(std::move(change), cloudSync);
}

QCoro::Task<void> AppPreferencesNotifier::setting(data::AppPreferences::Changes changes) {
  return replace(std::move(changes), true);
}

QCoro::Task<void> AppPreferencesNotifier::browse(data::AppPreferences::Changes changes) {
  return replace(std::move(changes), false);
}

QCoro::Task<void> AppPreferencesNotifier::setUiLanguage(data::AppUiLanguage language) {
  return setting({.uiLanguage = language});
}
QCoro::Task<void> AppPreferencesNotifier::setMetadataLanguage(data::MetadataLanguage language) {
  return setting({.metadataLanguage = language});
}
QCoro::Task<void> AppPreferencesNotifier::setConfirmExit(bool enabled) {
  return setting({.confirmExitEnabled = enabled});
}
QCoro::Task<void> AppPreferencesNotifier::setSkipExitConfirm(bool skip) {
  return setting({.skipExitConfirm = skip});
}
QCoro::Task<void> AppPreferencesNotifier::setOverlayTimeout(data::OverlayTimeout timeout) {
  return setting({.overlayTimeout = timeout});
}
// Theme and mode travel in one change, so they are saved and published together. setAppThemeMode()
// changes the mode alone and leaves the theme as it is.
QCoro::Task<void> AppPreferencesNotifier::setAppTheme(data::AppThemeId theme) {
  const auto mode =
      ThemeRules::isLight(theme) ? data::AppThemeMode::light : data::AppThemeMode::dark;
  return setting({.appTheme = theme, .themeMode = mode});
}
QCoro::Task<void> AppPreferencesNotifier::setAppThemeMode(data::AppThemeMode mode) {
  return setting({.themeMode = mode});
}
QCoro::Task<void> AppPreferencesNotifier::setFocusHighlight(data::FocusHighlight highlight) {
  return setting({.focusHighlight = highlight});
}
QCoro::Task<void> AppPreferencesNotifier::setDpadChannelMode(data::DpadChannelMode mode) {
  return setting({.dpadChannelMode = mode});
}
QCoro::Task<void> AppPreferencesNotifier::setTouchGestures(bool enabled) {
  return setting({.touchGesturesEnabled = enabled});
}
QCoro::Task<void> AppPreferencesNotifier::setFastScroll(bool enabled) {
  return setting({.fastScrollEnabled = enabled});
}
QCoro::Task<void> AppPreferencesNotifier::setAdaptiveBackendEnabled(bool enabled) {
  return setting({.adaptiveBackendEnabled = enabled});
}
// Out-of-range values are pulled to the nearest end, not refused: bar 130 and details -5 are saved
// as 100 and 0.
QCoro::Task<void> AppPreferencesNotifier::setLiveEpgTransparency(std::int64_t bar,
                                                                 std::int64_t details) {
  return setting({.liveEpgBarTransparencyPercent = std::clamp<std::int64_t>(bar, 0, 100),
                  .liveEpgDetailsTransparencyPercent = std::clamp<std::int64_t>(details, 0, 100)});
}
QCoro::Task<void> AppPreferencesNotifier::setPlayerQuickListOkMode(
    data::PlayerQuickListOkMode mode) {
  return setting({.playerQuickListOkMode = mode});
}
QCoro::Task<void> AppPreferencesNotifier::setMobileVodBrowseLayout(
    data::VodCategoryBrowseLayout layout) {
  return setting({.mobileVodBrowseLayout = layout});
}
QCoro::Task<void> AppPreferencesNotifier::setLiveListMode(data::LiveListMode mode) {
  return setting({.liveListMode = mode});
}

// Only an exact match counts: "/movies" passes, while "/movies/12" and "/home/" do not.
bool AppPreferencesNotifier::isShellPath(const std::string& path) {
  static constexpr std::array<std::string_view, 9> kPaths{"/home",   "/live",     "/replay",
                                                          "/movies", "/series",   "/profile",
                                                          "/route",  "/settings", "/search"};
  return std::find(kPaths.begin(), kPaths.end(), path) != kPaths.end();
}

bool AppPreferencesNotifier::scrollMoved(double stored, double next) {
  // Any comparison with NaN is false, so without this line a stored NaN could never be replaced by
  // a real offset.
  if (std::isnan(stored) || std::isnan(next)) return true;
  // With 100 stored, 107 is dropped (7 is under the step of 8), while 108 and 92 are both saved.
  return std::abs(next - stored) >= kScrollStep;
}

QCoro::Task<void> AppPreferencesNotifier::setLastShellPath(std::string path) {
  // An ignored path still gives a finished task, so callers can await it like any other. The
  // lambda captures nothing, so the coroutine needs nothing from it once the temporary is gone.
  if (!isShellPath(path)) return []() -> QCoro::Task<void> { co_return; }();
  return browse({.lastShellPath = std::move(path)});
}
QCoro::Task<void> AppPreferencesNotifier::setLastLiveBrowse(std::optional<std::string> categoryId,
                                                            std::optional<std::int64_t> streamId) {
  return browse({.lastLiveCategoryId = std::move(categoryId), .lastLiveStreamId = streamId});
}
QCoro::Task<void> AppPreferencesNotifier::setLastVodMovieBrowse(
    std::optional<std::string> categoryId, std::optional<std::int64_t> streamId) {
  return browse(
      {.lastVodMovieCategoryId = std::move(categoryId), .lastVodMovieStreamId = streamId});
}
QCoro::Task<void> AppPreferencesNotifier::setLastSeriesBrowse(
    std::optional<std::string> categoryId, std::optional<std::int64_t> seriesId) {
  return browse({.lastSeriesCategoryId = std::move(categoryId), .lastSeriesStreamId = seriesId});
}
QCoro::Task<void> AppPreferencesNotifier::setLastRadioStreamId(std::int64_t streamId) {
  return browse({.lastRadioStreamId = streamId});
}

namespace {

// A scroll change that saves nothing when the offset moved less than a step from the stored one.
template <typename Member>
std::function<std::optional<data::AppPreferences>(const data::AppPreferences&)> scrollChange(
    Member member, double offset) {
  return
      [member, offset](const data::AppPreferences& current) -> std::optional<data::AppPreferences> {
        // Measured from the record current at the write's turn, so small moves add up. From a
        // stored 0, offset 5 is dropped, and a following 10 is saved because it is compared with
        // 0, not with 5.
        if (!AppPreferencesNotifier::scrollMoved(current.*member, offset)) return std::nullopt;
        auto next = current;
        next.*member = offset;
        return next;
      };
}

}  // namespace

// Calls write() directly instead of browse(), because replace() always returns a record and could
// not skip a small move. The false keeps scroll offsets out of the sync, like the other browse
// memory.
QCoro::Task<void> AppPreferencesNotifier::setLastLiveCategoryScroll(double offset) {
  Change change = scrollChange(&data::AppPreferences::lastLiveCategoryScrollOffset, offset);
  co_await write(std::move(change), false);
}
QCoro::Task<void> AppPreferencesNotifier::setLastVodGridScroll(double offset) {
  Change change = scrollChange(&data::AppPreferences::lastVodGridScrollOffset, offset);
  co_await write(std::move(change), false);
}
QCoro::Task<void> AppPreferencesNotifier::setLastSeriesGridScroll(double offset) {
  Change change = scrollChange(&data::AppPreferences::lastSeriesGridScrollOffset, offset);
  co_await write(std::move(change), false);
}

}  // namespace tarvio::frame
