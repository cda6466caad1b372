#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include "data/records/live_stream.h"
#include "support/coro/life_token.h"
#include "support/state/shared_list.h"

namespace tarvio::live {

// The live player's quick channel list (whether it shows is the overlay's top layer): the
// category it lists, its channels, the picker, the loading state and the channel it previews.
// Loads fill it in the foreground (with the spinner, closing the picker) or in the background
// (the prefetch after each start); every step after a wait goes on only while the list lives,
// still shows its category and no later foreground load has begun. The rows are shared with
// whoever gave them (the player's list, a load's answer), never copied. UI thread only.
class LiveQuickList {
 public:
  using Streams = support::state::SharedList<data::LiveStream>;

  // A category of one or two channels is asked of the panel again.
  static constexpr std::size_t kFewChannels = 3;

  struct Services {
    // The category's channels; empty function: no live repository (no session).
    std::function<QCoro::Task<std::vector<data::LiveStream>>(std::string id, std::string name,
                                                             bool forceRefresh)>
        fetch;
    // The guide's programmes on air: from the cache, then the network behind it, or both for
    // the forced answer. Not awaited.
    std::function<void(const Streams&)> hydrate;
    std::function<void(const Streams&)> refreshInBackground;
    std::function<void(const Streams&)> applyStreams;
    // Starts the categories' load for the picker when none are known.
    std::function<void()> ensureCategories;
    // After every change a view shows.
    std::function<void()> changed;
  };

  explicit LiveQuickList(Services services = {});
  ~LiveQuickList();
  LiveQuickList(const LiveQuickList&) = delete;
  LiveQuickList& operator=(const LiveQuickList&) = delete;

  bool pickerOpen() const { return m_pickerOpen; }
  void setPickerOpen(bool open) { m_pickerOpen = open; }
  bool loading() const { return m_loading; }
  const std::string& categoryId() const { return m_categoryId; }
  const std::string& categoryName() const { return m_categoryName; }
  const Streams& streams() const { return m_streams; }
  std::optional<std::int64_t> previewStreamId() const { return m_previewStreamId; }
  void setPreviewStreamId(std::optional<std::int64_t> id) { m_previewStreamId = id; }
  // Whether the player was ready when the list last looked; true: it changed.
  bool notePlayerReady(bool ready);

  // The list opens: no preview, the picker closed, the category (an empty id keeps the old one),
  // the first rows, loading while there are none, the player not yet ready.
  void opened(const std::string& categoryId, const std::string& categoryName, Streams first);
  // The list closes: its rows, picker, preview and loading go; the category id stays.
  void closed();

  // Fills the list with the category's channels; see the class comment.
  QCoro::Task<void> load(std::string categoryId, std::string categoryName, bool background);

  // The row to select in `list`: the previewed channel's, else the playing one's, else 0.
  int selectedIndex(const std::vector<data::LiveStream>& list,
                    std::optional<std::int64_t> playingListId) const;

 private:
  void changed();
  void storeRows(Streams rows, bool endLoading);

  Services m_services;
  bool m_pickerOpen = false;
  bool m_loading = false;
  std::string m_categoryId;
  std::string m_categoryName;
  Streams m_streams;
  std::optional<std::int64_t> m_previewStreamId;
  bool m_playerReady = false;
  // Bumped by every foreground load: an older load of any kind stops at its next step.
  std::uint64_t m_generation = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::live
