#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "live/player_quick_list_category_row.h"
#include "live/player_quick_list_row.h"
#include "support/coro/life_token.h"
#include "support/state/shared_list.h"
#include "support/state/shared_map.h"
#include "ui/models/record_list_model.h"

namespace tarvio::catalogue {
class LiveChannelGroupService;
}

namespace tarvio::live {

// The channel list over a playing picture: the rows of one category (channel rows when every
// row has its channel, else plain rows titled with their labels), a category bar, a picker of
// categories in place of the rows, and a hint. It only shows and reports: every choice goes to
// its owner's callbacks, and the owner gives it new inputs. The row list is one focus target;
// focus moves are asked of the view after the next frame. UI thread only.
class PlayerQuickListOverlay : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PlayerQuickListOverlayState)
  QML_UNCREATABLE("Made by the player's view model")
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* categories READ categoriesModel CONSTANT)
  Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
  Q_PROPERTY(bool rich READ rich NOTIFY changed)
  Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY focusChanged)
  Q_PROPERTY(int focusedCategoryIndex READ focusedCategoryIndex NOTIFY focusChanged)
  Q_PROPERTY(bool categoryBarFocused READ categoryBarFocused NOTIFY focusChanged)
  Q_PROPERTY(bool pickerOpen READ pickerOpen NOTIFY changed)
  Q_PROPERTY(bool spinnerShown READ spinnerShown NOTIFY changed)
  Q_PROPERTY(bool emptyShown READ emptyShown NOTIFY changed)
  Q_PROPERTY(QString barTitle READ barTitle NOTIFY changed)
  Q_PROPERTY(QString barCount READ barCount NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)

 public:
  static constexpr int kWidth = 400;
  static constexpr int kRowHeight = 88;
  static constexpr int kScrollLead = 120;
  static constexpr const char* kDefaultHint =
      "OK — previzualizează · OK din nou — fullscreen · ↑ categorie";
  static constexpr const char* kPickerHint = "OK — categorie · Back — înapoi la canale";
  static constexpr const char* kEmpty = "Listă goală";
  static constexpr const char* kNoCategory = "Categorie";

  // What the view moves focus to.
  enum FocusTarget { Rows, Bar, Category };
  Q_ENUM(FocusTarget)

  struct Inputs {
    // One per row: the number of rows and a plain row's title.
    std::vector<QString> itemLabels;
    // The playing row.
    int currentIndex = 0;
    // The channels behind the rows; rich rows only when one per label.
    std::optional<support::state::SharedList<data::LiveStream>> streams;
    support::state::SharedMap<std::int64_t, data::EpgEntry> epgByStreamId;  // the guide's, shared
    std::optional<std::int64_t> previewStreamId;
    std::vector<data::LiveCategory> categories;
    std::optional<std::string> categoryId;
    std::string categoryName;
    bool categoryPickerOpen = false;
    bool isLoading = false;
    // None: the default hint.
    std::optional<QString> hintText;

    bool operator==(const Inputs&) const = default;
  };

  struct Options {
    Inputs inputs;
    // The family index the channel rows are named by; set wherever the inputs carry channels.
    std::shared_ptr<const catalogue::LiveChannelGroupService> groups;
    std::function<void(int)> onSelected;
    std::function<void()> onClose;
    // None: Right is left to others.
    std::function<void(int)> onShowGuide;
    std::function<void()> onCategoryBarPressed;
    std::function<void(const data::LiveCategory&)> onCategoryChosen;
    std::function<void()> onCategoryPickerClose;
    // "Now" in whole unix seconds, for the programmes' progress.
    std::function<std::int64_t()> nowSecs;
    // Work for after the next frame; none: at once.
    std::function<void(std::function<void()>)> afterFrame;
  };

  explicit PlayerQuickListOverlay(Options options, QObject* parent = nullptr);
  ~PlayerQuickListOverlay() override;

  // The owner's rebuild; equal inputs change nothing.
  void setInputs(Inputs inputs);
  const Inputs& inputs() const { return m_inputs; }

  ui::RecordListModelBase* rowsModel() { return &m_rows; }
  ui::RecordListModelBase* categoriesModel() { return &m_categoryRows; }
  const std::vector<PlayerQuickListRow>& rows() const { return m_rows.rows(); }
  const std::vector<PlayerQuickListCategoryRow>& categoryRows() const {
    return m_categoryRows.rows();
  }
  int rowCount() const { return static_cast<int>(m_inputs.itemLabels.size()); }
  bool rich() const;
  int focusedIndex() const { return m_focusedIndex; }
  int focusedCategoryIndex() const { return m_focusedCategoryIndex; }
  bool categoryBarFocused() const { return m_categoryBarFocused; }
  bool pickerOpen() const { return m_inputs.categoryPickerOpen; }
  bool spinnerShown() const;
  bool emptyShown() const;
  QString barTitle() const;
  QString barCount() const;
  QString hint() const;

  // Key events of the rows, the bar, a category row and the panel (what the others left); true:
  // handled.
  Q_INVOKABLE bool channelKey(int key, int modifiers, bool release, bool repeat);
  Q_INVOKABLE bool categoryBarKey(int key, int modifiers, bool release, bool repeat);
  Q_INVOKABLE bool categoryKey(int key, int modifiers, bool release, bool repeat);
  Q_INVOKABLE bool panelKey(int key, int modifiers, bool release, bool repeat);
  // Pointer and focus reports of the view.
  Q_INVOKABLE void rowTapped(int index);
  Q_INVOKABLE void barTapped();
  Q_INVOKABLE void categoryTapped(int index);
  Q_INVOKABLE void closeTapped();
  Q_INVOKABLE void categoryFocused(int index);
  Q_INVOKABLE void barFocusChanged(bool focused);
  // The panel lost the focus: after the next frame the view is asked to claim it again.
  Q_INVOKABLE void panelFocusLost();
  // The content offset that shows a row: its top 120 below the viewport's, clamped.
  Q_INVOKABLE static double scrollTarget(int index, double maxOffset);

  // Focus moves (as the keys make them).
  void focusChannel(int index);
  void focusCategoryBar();
  void focusCategory(int index);

 signals:
  void changed();
  void focusChanged();
  // The view puts the focus on the target (for Category: the row at focusedCategoryIndex).
  void focusRequested(int target);
  // The row list scrolls to the focused row.
  void scrollRequested(bool animate);
  // The view checks that the panel still lacks the focus, then claims it.
  void claimRequested();

 private:
  void derive();
  void afterFrame(std::function<void()> action);
  int clampedIndex(int index) const;
  int categoryIndexForId() const;
  bool backKey(int key, int modifiers) const;
  void setFocus(int index, int categoryIndex, bool barFocused);

  Options m_options;
  Inputs m_inputs;
  ui::RecordListModel<PlayerQuickListRow> m_rows;
  ui::RecordListModel<PlayerQuickListCategoryRow> m_categoryRows;
  int m_focusedIndex = 0;
  int m_focusedCategoryIndex = 0;
  bool m_categoryBarFocused = false;
  support::LifeToken m_life;
};

}  // namespace tarvio::live
