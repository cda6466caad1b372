/*
 * Keeps one folded result together with copies of the inputs it came from. A caller asks find()
 * first and, on a null answer, folds and hands the result to store(), which replaces the former
 * entry.
 */
#include "frame/home/home_live_strip_fold_memo.h"

#include "catalogue/live_channel_group_service.h"

namespace tarvio::frame {

HomeLiveStripFoldMemo::FoldedPtr HomeLiveStripFoldMemo::find(
    const catalogue::LiveChannelGroupService& groups, const Sources& sources,
    const std::vector<std::string>& priority) const {
  if (!m_entry) return nullptr;
  // The cheap comparisons come first; the long channel lists are compared last.
  if (m_entry->groups != &groups || m_entry->revision != groups.revision()) return nullptr;
  if (m_entry->priority != priority) return nullptr;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    // Compares the channels themselves, not the pointers, so a rebuilt list with equal contents
    // still matches. Every source pointer must be non-null.
    if (m_entry->sources[i] != *sources[i]) return nullptr;
  }
  return m_entry->folded;
}

HomeLiveStripFoldMemo::FoldedPtr HomeLiveStripFoldMemo::store(
    const catalogue::LiveChannelGroupService& groups, const Sources& sources,
    const std::vector<std::string>& priority, Folded folded) {
  m_entry.reset();  // never two copies of a long list at once
  Entry entry;
  for (std::size_t i = 0; i < sources.size(); ++i) entry.sources[i] = *sources[i];
  entry.priority = priority;
  entry.groups = &groups;
  entry.revision = groups.revision();
  entry.folded = std::make_shared<const Folded>(std::move(folded));
  m_entry = std::move(entry);
  return m_entry->folded;
}

}  // namespace tarvio::frame
