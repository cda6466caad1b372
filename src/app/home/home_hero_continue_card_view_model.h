#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/home/home_hero_continue_model.h"
#include "frame/home/home_hero_strings.h"
#include "home/home_hero_card_key.h"
#include "ui/keys/tv_key.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// The continue card: its texts, its height, which buttons it has and where each key goes.
class HomeHeroContinueCardViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool isSeries READ isSeries NOTIFY changed)
  Q_PROPERTY(bool hasHero READ hasHero NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY changed)
  Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
  Q_PROPERTY(QString continueLabel READ continueLabel NOTIFY changed)
  Q_PROPERTY(QString detailsLabel READ detailsLabel NOTIFY changed)
  Q_PROPERTY(QString seasonsLabel READ seasonsLabel NOTIFY changed)
  Q_PROPERTY(int cardHeight READ cardHeight NOTIFY changed)
  Q_PROPERTY(int idleDockSec READ idleDockSec WRITE setIdleDockSec NOTIFY changed)
  Q_PROPERTY(QString idleChipText READ idleChipText NOTIFY changed)
  Q_PROPERTY(bool romanian READ romanian NOTIFY changed)

 public:
  static constexpr int kSeriesHeight = 196;
  static constexpr int kMovieHeight = 168;

  // QML-made: over the bound `services`; the card a section owns gets its section's container.
  explicit HomeHeroContinueCardViewModel(QObject* parent = nullptr);
  HomeHeroContinueCardViewModel(support::state::ProviderContainer& container,
                                QObject* parent = nullptr);
  void setContainer(support::state::ProviderContainer* container) { m_container = container; }

  void setModel(std::optional<frame::HomeHeroContinueModel> model);
  const std::optional<frame::HomeHeroContinueModel>& model() const { return m_model; }

  bool isSeries() const;
  bool hasHero() const { return m_model.has_value(); }
  QString title() const;
  QString subtitle() const;
  QString posterUrl() const;
  QString backdropUrl() const;
  // Clamped to 0..1.
  double progress() const;
  QString progressText() const;
  QString continueLabel() const;
  QString detailsLabel() const;
  QString seasonsLabel() const;
  int cardHeight() const;
  int idleDockSec() const { return m_idleDockSec; }
  void setIdleDockSec(int seconds);
  // Empty when the lane is not counting down.
  QString idleChipText() const;
  bool romanian() const { return m_strings.isRomanian(); }
  void setLanguage(data::AppUiLanguage language);

  // The key table of the buttons ("continue", "details", "seasons"): the menu key first on any.
  HomeHeroCardKey keyAction(const QString& button, ui::TvKey key) const;
  // For QML: the action's name ("" when not handled), from a Qt key.
  Q_INVOKABLE QString keyActionName(const QString& button, int qtKey, int modifiers) const;
  // The message after the favourite toggle.
  Q_INVOKABLE QString favoriteMessage(bool added) const;
  // "/series/<id>?section=episodes&season=<n>"; empty for a movie.
  Q_INVOKABLE QString seasonsRoute() const;

  // The buttons' actions and the menu key's favourite toggle, over the container's state.
  Q_INVOKABLE void openContinue();
  Q_INVOKABLE void openDetails();
  Q_INVOKABLE void openSeasons();
  Q_INVOKABLE void toggleFavorite();

 signals:
  void changed();
  // After the favourite toggle, with the message to show.
  void favoriteToggled(bool added, const QString& message);

 private:
  void servicesArrived(support::state::ProviderContainer& container) override {
    m_container = &container;
  }
  support::state::ProviderContainer* m_container = nullptr;
  std::optional<frame::HomeHeroContinueModel> m_model;
  frame::HomeHeroStrings m_strings;
  int m_idleDockSec = 0;
};

}  // namespace tarvio::home
