/*
 * Answers from the remembered result while the stream's name, category name and adult flag match
 * the stored ones, and otherwise runs the check and stores its result under the stream id.
 */
#include "frame/home/home_live_card_memo.h"

#include "frame/home/cosmic_home_live_strip.h"

namespace tarvio::frame {

bool HomeLiveCardMemo::eligible(const data::LiveStream& stream) {
  auto found = m_entries.find(stream.streamId);
  if (found != m_entries.end()) {
    auto& entry = found->second;
    if (entry.name == stream.name && entry.categoryName == stream.categoryName &&
        entry.isAdult == stream.isAdult) {
      return entry.eligible;
    }
    entry = {stream.name, stream.categoryName, stream.isAdult, isEligibleHomeLiveCard(stream)};
    return entry.eligible;
  }
  // Only an id not yet stored gets here, so rechecking a known channel never empties a full memo.
  if (m_entries.size() >= kMaxEntries) m_entries.clear();
  const bool result = isEligibleHomeLiveCard(stream);
  m_entries.emplace(stream.streamId,
                    Entry{stream.name, stream.categoryName, stream.isAdult, result});
  return result;
}

}  // namespace tarvio::frame
