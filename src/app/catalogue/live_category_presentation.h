#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/records/live_category.h"

namespace tarvio::catalogue {

class LiveChannelGroupService;

// What the category rules need beyond the category itself.
struct LiveCategoryPresentationContext {
  std::string iconHost;        // the operator's icon host; empty: no icon is derived
  bool operatorPanel = false;  // the by-id overrides name the operator's own panel's ids only

  // The icon host of the operator settings, and whether the family index is on the operator's
  // panel. UI thread only.
  static LiveCategoryPresentationContext of(const LiveChannelGroupService& groups);
};

// The category with a clean display name and, when the panel gives none, a country icon; a
// virtual category, or one no rule speaks about, comes back unchanged.
data::LiveCategory applyLiveCategoryPresentation(const data::LiveCategory& category,
                                                 const LiveCategoryPresentationContext& context);

// The display name that a panel's category name stands for, or none (keep the panel's name).
std::optional<std::string> parseLiveCategoryDisplayName(std::string_view name);
// The icon address a category name leads to, or none; always none without an icon host.
std::optional<std::string> parseLiveCategoryIconUrl(std::string_view name,
                                                    std::string_view iconHost);
// The override icon address of an operator panel category id, or none.
std::optional<std::string> liveCategoryIconOverrideFor(std::string_view categoryId,
                                                       std::string_view iconHost);
// The address of an icon word: the Romania icon for "ro" and "romania", else the custom folder's
// file; none without an icon host.
std::optional<std::string> liveCategoryIconForWord(std::string_view word,
                                                   std::string_view iconHost);

}  // namespace tarvio::catalogue
