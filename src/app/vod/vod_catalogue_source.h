#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "support/state/subscription.h"
#include "vod/vod_browse_rows.h"

namespace tarvio::vod {

// What the catalogue screen reads and asks of one kind of catalogue (movies or series): its
// categories, the selected category's list, the remembered place and how a title opens. The
// movie and series screens differ only here.
class VodCatalogueSource {
 public:
  struct Category {
    std::string id;
    std::string name;
    std::optional<std::int64_t> count;
    bool isVirtual = false;
  };
  // The selected category's list as the screen needs it.
  struct ListSummary {
    std::optional<std::string> selectedId;
    std::optional<std::string> selectedName;
    std::string searchQuery;
    std::optional<std::string> error;
    int shownCount = 0;
    bool isLoading = false;
    bool isLoadingMore = false;
    bool hasMore = false;
  };
  // What changed in the list since the last call of the listener.
  struct ListChange {
    bool selectionChanged = false;
    bool loadEnded = false;
    bool shownChanged = false;
  };

  virtual ~VodCatalogueSource() = default;

  virtual std::vector<Category> categories() const = 0;
  virtual bool categoriesLoading() const = 0;
  virtual std::optional<std::string> categoriesError() const = 0;
  virtual ListSummary list() const = 0;
  virtual std::vector<VodBrowseTile> tiles() const = 0;
  virtual bool hasRepository() const = 0;

  virtual std::string allCategoryId() const = 0;
  virtual bool isRestorable(const std::string& id) const = 0;
  virtual std::optional<std::string> rememberedCategoryId() const = 0;
  // The remembered title's index in the shown list; 0 when it is not there.
  virtual int rememberedIndex() const = 0;
  // The stored browse place: the category and, when it stays the remembered one, its title.
  virtual QCoro::Task<void> rememberCategory(std::string id) = 0;
  virtual double storedGridOffset() const = 0;
  virtual QCoro::Task<void> storeGridOffset(double offset) = 0;

  virtual QCoro::Task<void> selectCategory(Category category) = 0;
  virtual void clearSelection() = 0;
  virtual QCoro::Task<void> search(std::string query) = 0;
  virtual QCoro::Task<void> loadMore() = 0;
  virtual QCoro::Task<void> reloadCategories() = 0;
  virtual QCoro::Task<void> refreshCategory() = 0;
  // Opens the shown list's title at `index` (its page, or for a resumable row the player);
  // `alive` answers whether the screen is still there after each wait.
  virtual QCoro::Task<void> open(int index, std::function<bool()> alive) = 0;

  virtual support::state::Subscription listenCategories(std::function<void()> changed) = 0;
  virtual support::state::Subscription listenList(std::function<void(ListChange)> changed) = 0;
  virtual support::state::Subscription listenFavorites(std::function<void()> changed) = 0;
};

}  // namespace tarvio::vod
