/*
 * Turns the cinematic last-activity picks into the state of one strip. attach() subscribes to the
 * picks and to the strings; either change runs refresh(), which reads both again and passes them
 * to show(). show() settles the loading flag and the card's model, from which stripHeight()
 * follows.
 */
#include "home/cosmic_last_activity_strip_view_model.h"

#include "frame/home/home_last_activity_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "home/home_focus_lane.h"

namespace tarvio::home {

void CosmicLastActivityStripViewModel::attach(support::state::ProviderContainer& container,
                                              CosmicLastActivityPart part) {
  m_container = &container;
  m_card.setContainer(&container);
  m_part = part;
  m_picks = container.listen(frame::homeLastActivityCosmicProvider,
                             [this](const auto&, const auto&) { refresh(); });
  m_strings =
      container.listen(frame::appStringsProvider, [this](const auto&, const auto&) { refresh(); });
  refresh();
}

void CosmicLastActivityStripViewModel::refresh() {
  if (!m_container) return;
  show(m_container->read(frame::homeLastActivityCosmicProvider),
       m_container->read(frame::appStringsProvider).language());
}

void CosmicLastActivityStripViewModel::show(
    const support::state::AsyncValue<frame::HomeLastActivityCosmicModel>& picks,
    data::AppUiLanguage language) {
  m_card.setLanguage(language);
  // A reload that still holds earlier picks is not loading, so the card stays instead of giving
  // way to the gap.
  const bool loading = picks.isLoading() && !picks.hasValue();
  std::optional<frame::HomeHeroContinueModel> hero;
  if (!loading && !picks.hasError() && picks.value()) {
    hero = m_part == CosmicLastActivityPart::series ? picks.value()->seriesHero
                                                    : picks.value()->movieHero;
  }
  // Both comparisons need the old values, so they come before the assignments below.
  const bool changedLoading = loading != m_loading;
  const bool changedHero = hero != m_card.model();
  m_loading = loading;
  m_card.setModel(std::move(hero));
  // A change of language alone sends nothing here; the card got it through setLanguage().
  if (changedLoading || changedHero) emit changed();
}

int CosmicLastActivityStripViewModel::stripHeight() const {
  if (m_loading) return kLoadingHeight;
  if (!m_card.hasHero()) return 0;
  // A card 100 high gives 2 + 100 + 10 = 112.
  return kSpaceAbove + m_card.cardHeight() + kSpaceBelow;
}

int CosmicLastActivityStripViewModel::lane() const {
  return static_cast<int>(m_part == CosmicLastActivityPart::series ? HomeFocusLane::lastActivity
                                                                   : HomeFocusLane::continueMovies);
}

}  // namespace tarvio::home
