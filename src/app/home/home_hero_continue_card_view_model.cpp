/*
 * Holds the state behind a card for continuing a film or an episode and turns it into texts, sizes
 * and key results for QML. Each setter compares, stores and emits changed(); the getters then
 * compute their values afresh from the optional model, the strings' language and the idle seconds.
 * The button actions hand their work to HomeHeroActions and do nothing until a container is set.
 * Keys take a path of their own, from a Qt key through keyActionName to keyAction, which only
 * names the result and leaves moving the focus to the caller.
 */
#include "home/home_hero_continue_card_view_model.h"

#include <algorithm>
#include <cmath>

#include <QCoro/QCoroTask>

#include <QPointer>

#include "home/cosmic_cover_favorite.h"
#include "home/home_hero_actions.h"
#include "support/text/text_functions.h"
#include "ui/keys/fire_tv_keys.h"

namespace tarvio::home {

namespace {

// fromStdString reads the bytes as UTF-8, so the texts passed in have to be UTF-8.
QString qt(const std::string& text) { return QString::fromStdString(text); }

// The favourite toggle and its message, while the card is there.
QCoro::Task<void> toggleAndReport(QPointer<HomeHeroContinueCardViewModel> card,
                                  support::state::ProviderContainer* c,
                                  frame::HomeHeroContinueModel hero, data::AppUiLanguage language) {
  // The QPointer turns null when the card is destroyed, so this check can still be asked after
  // that; a plain pointer would dangle.
  const HomeHeroActions::Alive alive = [card] { return !card.isNull(); };
  auto toggling = HomeHeroActions::toggleFavorite(*c, std::move(hero), alive);
  // The coroutine may be suspended here while the card goes away. That is why hero and language
  // are taken by value and the card is tested again below.
  const auto added = co_await std::move(toggling);
  // An empty result has nothing to report, so neither the signal nor the snack follows.
  if (!added || !card) co_return;
  emit card->favoriteToggled(*added, card->favoriteMessage(*added));
  showCosmicFavoriteSnack(ui::AppStrings(language), *added);
}

}  // namespace

HomeHeroContinueCardViewModel::HomeHeroContinueCardViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

HomeHeroContinueCardViewModel::HomeHeroContinueCardViewModel(
    support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {}

void HomeHeroContinueCardViewModel::openContinue() {
  if (!m_container || !m_model) return;
  QPointer<HomeHeroContinueCardViewModel> card(this);
  const HomeHeroActions::Alive alive = [card] { return !card.isNull(); };
  HomeHeroActions::openContinue(*m_container, *m_model, alive);
}

void HomeHeroContinueCardViewModel::openDetails() {
  if (m_container && m_model) HomeHeroActions::openDetails(*m_container, *m_model);
}

void HomeHeroContinueCardViewModel::openSeasons() {
  if (m_container) HomeHeroActions::openRoute(*m_container, seasonsRoute().toStdString());
}

void HomeHeroContinueCardViewModel::toggleFavorite() {
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on to its end
  // without its handle. The model is copied into it, so a later setModel does not change the
  // toggle under way.
  if (m_container && m_model) toggleAndReport(this, m_container, *m_model, m_strings.language);
}

void HomeHeroContinueCardViewModel::setModel(std::optional<frame::HomeHeroContinueModel> model) {
  // Two empty models also count as equal. Without this test each repeated model would make QML
  // read all the properties again, as they share one signal.
  if (m_model == model) return;
  m_model = std::move(model);
  emit changed();
}

bool HomeHeroContinueCardViewModel::isSeries() const {
  return m_model && m_model->kind == frame::HomeHeroKind::series;
}

QString HomeHeroContinueCardViewModel::title() const {
  return m_model ? qt(m_model->title()) : QString();
}

QString HomeHeroContinueCardViewModel::subtitle() const {
  if (!m_model) return {};
  // A model without a subtitle gives the same empty string as no model.
  return qt(m_model->subtitle(m_strings).value_or(""));
}

QString HomeHeroContinueCardViewModel::posterUrl() const {
  return m_model ? qt(support::text::trimmed(m_model->posterUrl)) : QString();
}

QString HomeHeroContinueCardViewModel::backdropUrl() const {
  if (!m_model || !m_model->backdropUrl) return {};
  return qt(support::text::trimmed(*m_model->backdropUrl));
}

double HomeHeroContinueCardViewModel::progress() const {
  if (!m_model) return 0.0;
  const double value = m_model->progress();
  // NaN would pass through std::clamp, because its comparisons are false, so it is caught first.
  // 1.2 becomes 1, while an infinite value becomes 0 and not 1.
  return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

QString HomeHeroContinueCardViewModel::progressText() const {
  // Without a model this is still the text for 0 percent, not an empty string.
  return qt(m_strings.progressText(m_model ? m_model->progressPercent() : 0));
}

QString HomeHeroContinueCardViewModel::continueLabel() const {
  return qt(m_strings.continueLabel());
}

QString HomeHeroContinueCardViewModel::detailsLabel() const { return qt(m_strings.detailsLabel()); }

QString HomeHeroContinueCardViewModel::seasonsLabel() const { return qt(m_strings.seasonsLabel()); }

int HomeHeroContinueCardViewModel::cardHeight() const {
  // isSeries() is false without a model, so an empty card has the movie height of 168.
  return isSeries() ? kSeriesHeight : kMovieHeight;
}

void HomeHeroContinueCardViewModel::setIdleDockSec(int seconds) {
  if (m_idleDockSec == seconds) return;
  m_idleDockSec = seconds;
  emit changed();
}

QString HomeHeroContinueCardViewModel::idleChipText() const {
  if (m_idleDockSec <= 0) return {};
  return qt(frame::HomeHeroStrings::idleChipText(m_idleDockSec));
}

void HomeHeroContinueCardViewModel::setLanguage(data::AppUiLanguage language) {
  if (m_strings.language == language) return;
  m_strings.language = language;
  emit changed();
}

HomeHeroCardKey HomeHeroContinueCardViewModel::keyAction(const QString& button,
                                                         ui::TvKey key) const {
  using ui::TvKey;
  // The menu key and the vertical arrows are tested before the button's name, so they act alike on
  // each button.
  if (ui::FireTvKeys::isMenu(key)) return HomeHeroCardKey::toggleFavorite;
  if (key == TvKey::arrowUp) return HomeHeroCardKey::focusUp;
  if (key == TvKey::arrowDown) return HomeHeroCardKey::focusDown;
  const bool left = key == TvKey::arrowLeft;
  const bool right = key == TvKey::arrowRight;
  if (button == QLatin1String("continue")) {
    // Left on the first button is reported as not handled, so the caller can pass it on.
    return right ? HomeHeroCardKey::focusDetails : HomeHeroCardKey::notHandled;
  }
  if (button == QLatin1String("details")) {
    if (left) return HomeHeroCardKey::focusContinue;
    // Only a series has a third button: right leads from continue to details to seasons, but for a
    // movie it ends at details.
    if (right && isSeries()) return HomeHeroCardKey::focusSeasons;
    return HomeHeroCardKey::notHandled;
  }
  if (button == QLatin1String("seasons") && left) return HomeHeroCardKey::focusDetails;
  return HomeHeroCardKey::notHandled;
}

QString HomeHeroContinueCardViewModel::keyActionName(const QString& button, int qtKey,
                                                     int modifiers) const {
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  // A key without a TvKey gives the same empty name as one the card does not handle.
  if (!key) return {};
  switch (keyAction(button, *key)) {
    case HomeHeroCardKey::notHandled:
      return {};
    case HomeHeroCardKey::focusContinue:
      return QStringLiteral("continue");
    case HomeHeroCardKey::focusDetails:
      return QStringLiteral("details");
    case HomeHeroCardKey::focusSeasons:
      return QStringLiteral("seasons");
    case HomeHeroCardKey::focusUp:
      return QStringLiteral("up");
    case HomeHeroCardKey::focusDown:
      return QStringLiteral("down");
    case HomeHeroCardKey::toggleFavorite:
      return QStringLiteral("favorite");
  }
  return {};
}

QString HomeHeroContinueCardViewModel::favoriteMessage(bool added) const {
  return qt(m_strings.favoriteMessage(added));
}

QString HomeHeroContinueCardViewModel::seasonsRoute() const {
  // isSeries() is true only with a model, so m_model can be dereferenced after it. Series 42 at
  // season 3 gives "/series/42?section=episodes&season=3".
  if (!isSeries() || !m_model->episode) return {};
  return QStringLiteral("/series/%1?section=episodes&season=%2")
      .arg(m_model->episode->seriesId)
      .arg(m_model->episode->seasonNumber);
}

}  // namespace tarvio::home
