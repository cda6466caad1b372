/*
 * Adapts the state providers of one kind of content to the interface a catalogue screen reads,
 * with the differences resolved at compile time through Traits. Reads go to the container's
 * current state on each call, and no list or selection is cached here. Actions are passed to the
 * list or categories notifier, whose new state comes back to the screen through the listen
 * methods. The remembered category, item and grid offset take another path, through the app
 * preferences notifier.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "frame/catalogue/navigation_memory.h"
#include "frame/settings/app_preferences_provider.h"
#include "playback/controllers/controller_runtime.h"
#include "support/state/provider_container.h"
#include "vod/vod_catalogue_source.h"

namespace tarvio::vod {

// The catalogue source over one kind's providers. `Traits` names them and gives what differs:
// the item's id and tile, the remembered place's fields and how an item opens.
template <class Traits>
class CatalogueScreenSource final : public VodCatalogueSource {
 public:
  using Item = typename Traits::Item;

  // The container is kept by reference, so it has to outlive this source and any of its coroutines
  // still running.
  CatalogueScreenSource(support::state::ProviderContainer& container,
                        playback::ControllerRuntime runtime)
      : m_container(container), m_runtime(std::move(runtime)) {}

  std::vector<Category> categories() const override {
    std::vector<Category> out;
    for (const auto& c : categoriesState().categories) {
      out.push_back({c.categoryId, c.categoryName, c.itemCount, c.isVirtual});
    }
    return out;
  }
  bool categoriesLoading() const override { return categoriesState().isLoading; }
  std::optional<std::string> categoriesError() const override { return categoriesState().error; }

  // The count is that of the filtered items, the same list that tiles(), rememberedIndex() and
  // open() work on, so indexes agree between them as long as the state does not change.
  ListSummary list() const override {
    const auto& s = listState();
    return {s.selectedCategoryId,
            s.selectedCategoryName,
            s.searchQuery,
            s.error,
            static_cast<int>(s.filtered.size()),
            s.isLoading,
            s.isLoadingMore,
            s.hasMore};
  }

  std::vector<VodBrowseTile> tiles() const override {
    // Read once for the whole list. The local keeps the result alive, since ids below is a
    // reference taken from it.
    const auto favorites = m_container.read(Traits::favoriteIds());
    const auto& ids = favorites.value();
    std::vector<VodBrowseTile> out;
    const auto& shown = listState().filtered;
    const bool inContinue = listState().selectedCategoryId == Traits::kContinueId;
    out.reserve(shown.size());
    for (const auto& item : shown) {
      VodBrowseTile tile = Traits::tile(item, inContinue);
      // While there is no set of favourite ids, the tiles are simply shown as not favourite.
      tile.favorite = ids && ids->count(Traits::idOf(item)) > 0;
      out.push_back(std::move(tile));
    }
    return out;
  }
  bool hasRepository() const override { return m_container.read(Traits::repository()) != nullptr; }

  std::string allCategoryId() const override { return Traits::kAllId; }
  bool isRestorable(const std::string& id) const override { return Traits::isRestorable(id); }
  std::optional<std::string> rememberedCategoryId() const override {
    return Traits::rememberedCategory(memory());
  }
  // The place is looked up in the list as it is filtered now, so the answer can change after a
  // search or a further load.
  int rememberedIndex() const override {
    return static_cast<int>(Traits::indexIn(memory(), listState().filtered));
  }
  // Stores the category with an item to return to. The same category keeps its remembered item,
  // while another one starts at 0, because the old item belongs to the old category. With category
  // "5" and item 42 remembered, storing "5" writes 42 again and storing "7" writes 0. The id is
  // taken by value so that it lives in the coroutine's own frame. An id that is not restorable
  // leaves the stored place untouched.
  QCoro::Task<void> rememberCategory(std::string id) override {
    if (!Traits::isRestorable(id)) co_return;
    const frame::NavigationMemory remembered = memory();
    std::optional<std::int64_t> item = 0;
    if (Traits::rememberedCategory(remembered) == id) {
      item = Traits::rememberedItem(remembered).value_or(0);
    }
    co_await Traits::storeBrowse(preferences(), std::move(id), item);
  }
  double storedGridOffset() const override {
    return Traits::storedOffset(preferences().state().preferences);
  }
  QCoro::Task<void> storeGridOffset(double offset) override {
    co_await Traits::storeOffset(preferences(), offset);
  }

  // Rebuilds the provider's own category record from the four fields the screen knows; any other
  // field of the record keeps its default.
  QCoro::Task<void> selectCategory(Category category) override {
    typename Traits::Category record;
    record.categoryId = category.id;
    record.categoryName = category.name;
    record.itemCount = category.count;
    record.isVirtual = category.isVirtual;
    co_await notifier().selectCategory(std::move(record));
  }
  void clearSelection() override { notifier().clearSelection(); }
  QCoro::Task<void> search(std::string query) override {
    co_await notifier().search(std::move(query));
  }
  QCoro::Task<void> loadMore() override { co_await notifier().loadMore(); }
  QCoro::Task<void> reloadCategories() override {
    co_await m_container.notifier(Traits::categoriesProvider()).load(true);
  }
  QCoro::Task<void> refreshCategory() override { co_await notifier().refreshCategory(); }

  QCoro::Task<void> open(int index, std::function<bool()> alive) override {
    const auto& shown = listState().filtered;
    // The list may have become shorter since the screen took its index, so an index outside it
    // ends the call without opening anything.
    if (index < 0 || index >= static_cast<int>(shown.size())) co_return;
    // The item and the selected category are copied before the await: shown refers to the
    // notifier's live state, which can change while the opening is suspended.
    const Item item = shown[static_cast<std::size_t>(index)];
    const std::optional<std::string> selected = listState().selectedCategoryId;
    co_await Traits::open(m_container, item, selected, m_runtime, std::move(alive));
  }

  support::state::Subscription listenCategories(std::function<void()> changed) override {
    return m_container.listen(
        Traits::categoriesProvider(),
        [changed = std::move(changed)](const auto&, const auto&) { changed(); });
  }
  // Reduces two list states to three flags, so the screen need not compare them itself. Without a
  // previous state the selection and the shown items count as changed, but no load has ended.
  support::state::Subscription listenList(std::function<void(ListChange)> changed) override {
    return m_container.listen(Traits::listProvider(), [changed = std::move(changed)](
                                                          const auto& previous, const auto& next) {
      ListChange change;
      change.selectionChanged =
          !previous || previous->selectedCategoryId != next.selectedCategoryId;
      // True only on the step from loading to not loading, so later changes of an idle list do not
      // report it again.
      change.loadEnded = previous && previous->isLoading && !next.isLoading;
      // A new query counts as a change even when it leaves the same items, for example "a"
      // becoming "ab" with equal results.
      change.shownChanged = !previous || previous->filtered != next.filtered ||
                            previous->searchQuery != next.searchQuery;
      changed(change);
    });
  }
  support::state::Subscription listenFavorites(std::function<void()> changed) override {
    return m_container.listen(Traits::favoriteIds(), [changed = std::move(changed)](
                                                         const auto&, const auto&) { changed(); });
  }

 private:
  const auto& categoriesState() const {
    return m_container.notifier(Traits::categoriesProvider()).state();
  }
  // Returns a reference into the live state, so take copies of what is needed after a co_await.
  const auto& listState() const { return m_container.notifier(Traits::listProvider()).state(); }
  auto& notifier() const { return m_container.notifier(Traits::listProvider()); }
  auto& preferences() const { return m_container.notifier(frame::appPreferencesProvider); }
  frame::NavigationMemory memory() const {
    return frame::NavigationMemory::fromPreferences(preferences().state().preferences);
  }

  support::state::ProviderContainer& m_container;
  playback::ControllerRuntime m_runtime;
};

}  // namespace tarvio::vod
