/*
 * Numbers fetches and cache drops from one rising counter, so that any two of them can be compared
 * by age. A caller takes a ticket before its request and asks mayWrite just before it saves.
 */
#include "catalogue/catalogue_fetch_generations.h"

namespace tarvio::catalogue {

CatalogueFetchGenerations& CatalogueFetchGenerations::instance() {
  static CatalogueFetchGenerations generations;
  return generations;
}

CatalogueFetchGenerations::Ticket CatalogueFetchGenerations::begin(std::int64_t accountId,
                                                                   CatalogueKind kind,
                                                                   ListKind list,
                                                                   std::string categoryId) {
  Ticket ticket{accountId, kind, list, std::move(categoryId), ++m_counter};
  // The key reads the id from the ticket because categoryId was moved from above.
  m_latest[Key{accountId, kind, list, ticket.categoryId}] = ticket.generation;
  return ticket;
}

bool CatalogueFetchGenerations::mayWrite(const Ticket& ticket) const {
  if (const auto drop = m_drops.find(ticket.accountId);
      drop != m_drops.end() && drop->second > ticket.generation) {
    return false;
  }
  if (latest(Key{ticket.accountId, ticket.kind, ticket.list, ticket.categoryId}) !=
      ticket.generation) {
    return false;
  }
  if (ticket.list != ListKind::category) return true;
  // If category 5 began as 3 and the whole catalogue as 4, 4 < 3 fails and the category writes
  // nothing.
  return latest(Key{ticket.accountId, ticket.kind, ListKind::wholeCatalogue, {}}) <
         ticket.generation;
}

void CatalogueFetchGenerations::dropped(std::int64_t accountId) {
  m_drops[accountId] = ++m_counter;
}

std::uint64_t CatalogueFetchGenerations::latest(const Key& key) const {
  const auto it = m_latest.find(key);
  // Issued numbers start at 1, so 0 means never begun.
  return it == m_latest.end() ? 0 : it->second;
}

}  // namespace tarvio::catalogue
