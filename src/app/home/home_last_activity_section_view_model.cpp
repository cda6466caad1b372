/*
 * Feeds the continue card from homeLastActivityProvider and shows the section only while that card
 * holds a hero. The container comes through the constructor or servicesArrived; attach passes it
 * to the card, listens for later results and reads the present one. Both ways end in setActivity,
 * which filters the pick by kind.
 */
#include "home/home_last_activity_section_view_model.h"

#include "frame/home/home_last_activity_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::home {

HomeLastActivitySectionViewModel::HomeLastActivitySectionViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

HomeLastActivitySectionViewModel::HomeLastActivitySectionViewModel(
    support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent) {
  attach(&container);
}

void HomeLastActivitySectionViewModel::servicesArrived(
    support::state::ProviderContainer& container) {
  attach(&container);
  emit changed();
}

void HomeLastActivitySectionViewModel::attach(support::state::ProviderContainer* container) {
  if (!container) return;
  m_card.setContainer(container);
  m_activity = container->listen(
      frame::homeLastActivityProvider,
      [this](const auto&, const auto& next) { setActivity(next.value().value_or(std::nullopt)); });
  // Takes the present pick now, without waiting for a change. value_or flattens "no result" and "a
  // result without a pick" into one empty optional.
  setActivity(container->read(frame::homeLastActivityProvider).value().value_or(std::nullopt));
}

void HomeLastActivitySectionViewModel::setActivity(
    std::optional<frame::HomeLastActivityModel> activity) {
  // Only the two continue kinds have a view here.
  const bool continues =
      activity && (activity->kind == frame::HomeLastActivityKind::continueMovie ||
                   activity->kind == frame::HomeLastActivityKind::continueSeries);
  std::optional<frame::HomeHeroContinueModel> hero;
  if (continues) hero = activity->hero;
  // An unchanged hero, or none twice over, emits nothing.
  if (hero == m_card.model()) return;
  m_card.setModel(std::move(hero));
  emit changed();
}

}  // namespace tarvio::home
