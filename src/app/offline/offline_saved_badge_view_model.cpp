/*
 * Keeps one boolean in step with the completed index: attach() subscribes, and refresh() looks the
 * title up again when the index or an input property changes. The container comes through the
 * constructor or later through servicesArrived(); until then refresh() finds nothing to show.
 */
#include "offline/offline_saved_badge_view_model.h"

#include "offline/offline_download_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::offline {

OfflineSavedBadgeViewModel::OfflineSavedBadgeViewModel(QObject* parent) : ScopedViewModel(parent) {
  connect(this, &OfflineSavedBadgeViewModel::inputChanged, this,
          &OfflineSavedBadgeViewModel::refresh);
}

OfflineSavedBadgeViewModel::OfflineSavedBadgeViewModel(support::state::ProviderContainer& container,
                                                       bool episode, std::int64_t contentId,
                                                       QObject* parent)
    : ScopedViewModel(container, parent),
      m_container(&container),
      m_episode(episode),
      m_contentId(static_cast<double>(contentId)) {
  connect(this, &OfflineSavedBadgeViewModel::inputChanged, this,
          &OfflineSavedBadgeViewModel::refresh);
  // A virtual call made while the base is being constructed would not reach this class's
  // servicesArrived(), so this constructor attaches itself.
  attach();
}

OfflineSavedBadgeViewModel::~OfflineSavedBadgeViewModel() = default;

void OfflineSavedBadgeViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void OfflineSavedBadgeViewModel::attach() {
  // One index holds the ids of movies and episodes alike, so a changed input needs only refresh(),
  // not a new subscription.
  m_indexSub = m_container->listen(offlineCompletedIndexProvider,
                                   [this](const auto&, const auto&) { refresh(); });
  refresh();
}

void OfflineSavedBadgeViewModel::refresh() {
  bool shown = false;
  if (m_container) {
    const auto index = m_container->read(offlineCompletedIndexProvider);
    if (index.isData()) {
      const auto& ids = m_episode ? index.value()->episodeIds : index.value()->vodIds;
      shown = ids.contains(static_cast<std::int64_t>(m_contentId));
    }
  }
  // Only a flip is announced, so index changes that concern other titles do not wake the bindings.
  if (shown == m_shown) return;
  m_shown = shown;
  emit changed();
}

}  // namespace tarvio::offline
