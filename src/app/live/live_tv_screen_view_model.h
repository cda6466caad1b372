#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/app_preferences.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "data/records/parental_config.h"
#include "frame/catalogue/live_streams_state.h"
#include "frame/common/scoped_view_model.h"
#include "live/live_category_list_model.h"
#include "live/live_channel_list_model.h"
#include "live/live_frames.h"
#include "live/live_programme_info.h"
#include "live/stream_panel_view_model.h"
#include "live/tv_category_list_view_model.h"
#include "playback/controllers/controller_runtime.h"
#include "support/state/change_notifier.h"
#include "support/state/subscription.h"
#include "ui/controls/tv_text_controller.h"
#include "ui/controls/tv_window_frames.h"
#include "ui/focus/tv_browse_focus_registry.h"
#include "ui/focus/tv_focus_node.h"
#include "ui/focus/tv_shell_back_handler.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::playback {
class ChannelPreviewController;
}

namespace tarvio::live {

// The live TV browse screen's state: which category is shown and remembered, where focus goes
// between the rail and the channel list, the silent preview of the focused channel, the two OKs
// that pin it and open the player, the guide refresh of the channels on screen, and what the
// shell is handed for Back and focus. The categories, the channels and the search live in the
// providers; this keeps only what one visit needs.
class LiveTvScreenViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // The view's window, which QML binds (`window: root.Window.window`): the next-frame waits.
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged)
  Q_PROPERTY(bool searchOpen MEMBER m_searchOpen NOTIFY searchOpenChanged)
  Q_PROPERTY(tarvio::live::LiveChannelListModel* channels READ channels CONSTANT)
  Q_PROPERTY(tarvio::live::LiveCategoryListModel* categories READ categories CONSTANT)
  Q_PROPERTY(tarvio::live::TvCategoryListViewModel* rail READ rail CONSTANT)
  Q_PROPERTY(tarvio::live::StreamPanelViewModel* panel READ panel CONSTANT)
  Q_PROPERTY(ui::TvTextController* searchController READ searchController CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* categoryFocusNode READ categoryFocusNode CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* searchFocusNode READ searchFocusNode CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* reloadFocusNode READ reloadFocusNode CONSTANT)
  Q_PROPERTY(tarvio::ui::TvFocusNode* channelsScope READ channelsScope CONSTANT)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY streamsChanged)
  Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY streamsChanged)
  Q_PROPERTY(tarvio::live::LiveTvScreenViewModel::CategoryPanel categoryPanelView READ
                 categoryPanelView NOTIFY categoriesChanged)
  Q_PROPERTY(QString categoryError READ categoryError NOTIFY categoriesChanged)
  Q_PROPERTY(tarvio::live::LiveTvScreenViewModel::ChannelPanel channelPanelView READ
                 channelPanelView NOTIFY streamsChanged)
  Q_PROPERTY(bool streamsLoading READ streamsLoading NOTIFY streamsChanged)
  Q_PROPERTY(QString streamsError READ streamsError NOTIFY streamsChanged)
  Q_PROPERTY(int focusedChannelIndex READ focusedChannelIndex NOTIFY focusedChannelIndexChanged)
  Q_PROPERTY(bool fastScroll READ fastScroll NOTIFY settingsChanged)
  Q_PROPERTY(bool inlinePinnedPreview READ inlinePinnedPreview NOTIFY settingsChanged)
  Q_PROPERTY(bool hasPreviewController READ hasPreviewController NOTIFY previewChanged)
  // The preview as the preview surfaces read it; null without a preview controller.
  Q_PROPERTY(QObject* previewSource READ previewSource NOTIFY previewChanged)
  Q_PROPERTY(bool hasPreviewStream READ hasPreviewStream NOTIFY previewChanged)
  Q_PROPERTY(QString previewName READ previewName NOTIFY previewChanged)
  // The stream id of the channel the preview pane names; -1 without one.
  Q_PROPERTY(double previewChannelId READ previewChannelId NOTIFY previewChanged)
  Q_PROPERTY(tarvio::live::LiveProgrammeInfo nowProgramme READ nowProgramme NOTIFY previewChanged)
  Q_PROPERTY(tarvio::live::LiveProgrammeInfo nextProgramme READ nextProgramme NOTIFY previewChanged)

 public:
  // What the category column shows: the wait, the error, that there are none, or the rail.
  enum class CategoryPanel { Loading, Error, Empty, Rail };
  Q_ENUM(CategoryPanel)
  // What the channel column shows: no category chosen, the list, no match, an empty category.
  enum class ChannelPanel { NoCategory, List, NoResults, NoChannels };
  Q_ENUM(ChannelPanel)

  static constexpr std::chrono::milliseconds kPersistDelay{350};
  static constexpr std::chrono::milliseconds kPreviewDelay{550};
  static constexpr std::chrono::milliseconds kEpgPoll{60000};
  static constexpr std::chrono::milliseconds kBootCheck{250};
  static constexpr int kBootChecks = 24;
  static constexpr std::size_t kBootStreams = 12;
  static constexpr double kRailRowExtent = 60;

  // What the screen borrows: the state container, the frames it waits for, and the waits,
  // clock, preview players and playback gate (the standard runtime in the program).
  struct Environment {
    support::state::ProviderContainer* container = nullptr;
    AfterFrame afterFrame;  // none: the window QML binds
    playback::ControllerRuntime runtime;
  };

  // QML-made: over the bound `services` and the standard runtime.
  explicit LiveTvScreenViewModel(QObject* parent = nullptr);
  LiveTvScreenViewModel(Environment environment, QObject* parent = nullptr);
  ~LiveTvScreenViewModel() override;

  QQuickWindow* window() const { return m_frames.window(); }
  void setWindow(QQuickWindow* window);
  bool wide() const { return m_wide; }
  void setWide(bool wide);

  LiveChannelListModel* channels() { return &m_channels; }
  LiveCategoryListModel* categories() { return &m_categories; }
  TvCategoryListViewModel* rail() { return &m_rail; }
  StreamPanelViewModel* panel() { return m_panel; }
  ui::TvTextController* searchController() { return &m_searchController; }
  ui::TvFocusNode* categoryFocusNode() { return &m_categoryFocusNode; }
  ui::TvFocusNode* searchFocusNode() { return &m_searchFocusNode; }
  ui::TvFocusNode* reloadFocusNode() { return &m_reloadFocusNode; }
  ui::TvFocusNode* channelsScope() { return &m_channelsScope; }

  bool hasSelection() const;
  QString headerTitle() const;
  CategoryPanel categoryPanelView() const;
  QString categoryError() const;
  ChannelPanel channelPanelView() const;
  bool streamsLoading() const;
  QString streamsError() const;
  int focusedChannelIndex() const { return m_focusedChannelIndex; }
  bool fastScroll() const;
  bool inlinePinnedPreview() const;
  bool hasPreviewController() const { return m_preview != nullptr; }
  QObject* previewSource() const;
  bool hasPreviewStream() const { return previewStream().has_value(); }
  QString previewName() const;
  double previewChannelId() const {
    return m_previewStreamId ? static_cast<double>(*m_previewStreamId) : -1;
  }
  LiveProgrammeInfo nowProgramme() const;
  LiveProgrammeInfo nextProgramme() const;

  const std::optional<std::int64_t>& previewStreamId() const { return m_previewStreamId; }
  const std::optional<std::int64_t>& pinnedStreamId() const { return m_pinnedStreamId; }
  bool restorePending() const { return m_restorePending; }
  bool bootEpgDone() const { return m_bootEpgDone; }
  std::uint64_t channelFocusGeneration() const { return m_channelFocusGeneration; }
  const std::shared_ptr<playback::ChannelPreviewController>& previewController() const {
    return m_preview;
  }
  // The channel of the shown list whose id is the preview id.
  std::optional<data::LiveStream> previewStream() const;
  // A channel of the shown list that may not preview or play before the adult gate passes.
  bool isLocked(const data::LiveStream& stream) const { return isLockedRow(m_parental, stream); }
  // The channel rows' lock rule (the Replay rows share it): restricted content is locked unless
  // parental control is known to be off.
  static bool isLockedRow(const std::optional<data::ParentalConfig>& parental,
                          const data::LiveStream& stream);

  // The layout test of the browse screens: wide from 720 logical pixels on.
  Q_INVOKABLE static bool isWideWidth(double width) { return width >= 720; }

  // The visit's first frame: the preview, the restore-or-default rule, entry focus, the guide.
  Q_INVOKABLE void start();
  // Ends the visit in the fixed order (also on destruction).
  Q_INVOKABLE void dispose();

  // What the screen's pieces call.
  Q_INVOKABLE void railSelect(int index);
  Q_INVOKABLE void railMoveRight(int index);
  Q_INVOKABLE void railUpFromFirst();
  Q_INVOKABLE void categoryScrolled(double offset);
  Q_INVOKABLE void focusChannelsColumn();
  Q_INVOKABLE void focusSelectedCategory();
  Q_INVOKABLE void clearCategorySelection();
  Q_INVOKABLE void narrowBack();
  // The row's star: the favourite toggle, read once.
  Q_INVOKABLE void toggleFavorite(int position);
  // The preview pane's action: the previewed channel in the player.
  Q_INVOKABLE void openPreviewFullscreen();
  Q_INVOKABLE void reloadLiveLists();
  Q_INVOKABLE void refreshLists();
  // Back and the left edge, as the shell asks them.
  Q_INVOKABLE bool shellBack();
  Q_INVOKABLE bool shellLeftEdge();
  // Whether the channel content holds focus (the launcher not, the bar closed).
  Q_INVOKABLE bool contentHasFocus() const;

  // The channel panel's callbacks; a row's click activates it too.
  void channelIndexFocused(int position);
  void channelRowMoved();
  Q_INVOKABLE void channelActivated(int position);
  bool channelLeftKey();

  QCoro::Task<bool> selectCategory(data::LiveCategory category, bool focusChannels);
  // The list is the shown one, shared with the catalogue's state and then the player's session.
  QCoro::Task<void> openPlayer(data::LiveStream stream, frame::LiveStreamsState::Streams list);
  QCoro::Task<void> onChannelActivate(data::LiveStream stream,
                                      frame::LiveStreamsState::Streams list);

 signals:
  void windowChanged();
  void wideChanged();
  void searchOpenChanged();
  void streamsChanged();
  void categoriesChanged();
  void focusedChannelIndexChanged();
  void settingsChanged();
  void previewChanged();
  // The search bar opens (Ctrl+F, F3, the app bar's button).
  void searchRequested();
  // The rail jumps to a remembered offset (clamped by the rail).
  void railScrollRestoreRequested(double offset);

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  static bool alive(const QPointer<LiveTvScreenViewModel>& self) {
    return self && !self->m_disposed;
  }
  void attach();
  void runAfterFrame(std::function<void()> step);
  const frame::LiveStreamsState& streams() const;
  const std::vector<data::LiveStream>& shownOrAll() const;
  const std::vector<data::LiveCategory>& categoryList() const;
  bool isTvClass() const;
  std::size_t rememberedIndex(const std::vector<data::LiveStream>& list) const;
  void setFocusedChannelIndex(int index);
  void setPreviewIds(std::optional<std::int64_t> preview, std::optional<std::int64_t> pinned);
  void syncPanel();
  void syncPreviewRows();

  void onStreamsChanged(const std::optional<frame::LiveStreamsState>& previous,
                        const frame::LiveStreamsState& next);
  void onCategoriesChanged();
  void onPreferencesChanged(const data::AppPreferences* previous, const data::AppPreferences& next);
  void onReturnFocusChanged(bool value);
  void onSearchTextChanged();

  static QCoro::Task<void> restoreOrDefault(QPointer<LiveTvScreenViewModel> self);
  static QCoro::Task<void> focusChannelsAfterPlayerReturn(QPointer<LiveTvScreenViewModel> self);
  static QCoro::Task<void> persistLater(QPointer<LiveTvScreenViewModel> self, std::uint64_t token);
  static QCoro::Task<void> pollEpg(QPointer<LiveTvScreenViewModel> self, std::uint64_t token);
  static QCoro::Task<void> bootstrapEpg(QPointer<LiveTvScreenViewModel> self);
  static QCoro::Task<void> reloadBoth(QPointer<LiveTvScreenViewModel> self);
  static QCoro::Task<void> loadParental(QPointer<LiveTvScreenViewModel> self);
  void rememberLiveCategory(const std::string& id);
  void persistFocus(bool immediate);
  void writeFocus();
  void revokePendingChannelFocus() { ++m_channelFocusGeneration; }
  void scheduleChannelFocus(std::uint64_t generation, int repeat, bool force);
  void scheduleFocusChannelsColumn();
  void applyTvEntryFocus();
  void ensureEpgForVisibleStreams(bool forceNetwork);
  void createPreview();
  // The silent preview a focus rest on `stream` schedules.
  void previewAfterRest(const data::LiveStream& stream);
  void previewFocusedAfterReturn();
  void takeBackPendingHandoff();
  void finishOpenPlayer(std::uint64_t openToken);

  Environment m_environment;
  support::state::ProviderContainer* m_container;
  ui::TvWindowFrames m_frames{this};
  bool m_wide = true;
  bool m_searchOpen = false;
  bool m_started = false;
  bool m_disposed = false;

  // Parented: QML must never take them for its own.
  LiveChannelListModel m_channels{this};
  LiveCategoryListModel m_categories{this};
  TvCategoryListViewModel m_rail{this};
  StreamPanelViewModel* m_panel = nullptr;
  ui::TvTextController m_searchController{this};
  ui::TvFocusNode m_categoryFocusNode{QStringLiteral("liveCategory0"), this};
  ui::TvFocusNode m_searchFocusNode{QStringLiteral("liveSearch"), this};
  ui::TvFocusNode m_reloadFocusNode{QStringLiteral("liveReload"), this};
  ui::TvFocusNode m_channelsScope{QStringLiteral("liveChannels"), this};

  ui::TvShellBackHandler m_shellBackHandler;
  std::shared_ptr<const ui::TvBrowseFocusHandle> m_browseHandle;
  std::shared_ptr<playback::ChannelPreviewController> m_preview;
  std::optional<support::state::ChangeNotifier::ListenerId> m_previewListener;
  std::unique_ptr<QObject> m_previewSource;

  int m_focusedChannelIndex = 0;
  std::optional<std::int64_t> m_previewStreamId{};
  std::optional<std::int64_t> m_pinnedStreamId{};
  bool m_restorePending = false;
  bool m_ruleRunning = false;
  bool m_bootEpgDone = false;
  std::uint64_t m_pollToken = 0;
  std::uint64_t m_persistToken = 0;
  std::uint64_t m_channelFocusGeneration = 0;
  std::uint64_t m_openToken = 0;
  bool m_handoffPending = false;  // a hand-off sits in the slot until the push
  std::optional<data::ParentalConfig> m_parental{};
  double m_storedRailOffset = 0;

  support::state::Subscription m_streamsSub;
  support::state::Subscription m_categoriesSub;
  support::state::Subscription m_preferencesSub;
  support::state::Subscription m_returnSub;
  support::state::Subscription m_epgSub;
  support::state::Subscription m_favoritesSub;
  support::state::Subscription m_settingsSub;
  support::state::Subscription m_fireTvSub;
  support::state::Subscription m_androidTvSub;
};

}  // namespace tarvio::live
