#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "home/cosmic_cover_item.h"
#include "home/cosmic_hero_metadata.h"
#include "home/cosmic_hero_mode.h"

namespace tarvio::home {

// What the hero stage draws for the hero state: which layers show, the badge, the title and the
// backdrop picture. The home view sets the inputs; the stage's QML only reads the results.
class CosmicHeroStageViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool showCover READ showCover NOTIFY changed)
  Q_PROPERTY(bool showMetadata READ showMetadata NOTIFY changed)
  Q_PROPERTY(bool showLive READ showLive NOTIFY changed)
  Q_PROPERTY(bool idle READ idle NOTIFY changed)
  Q_PROPERTY(QString badge READ badge NOTIFY changed)
  Q_PROPERTY(bool liveBadge READ liveBadge NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY changed)
  Q_PROPERTY(QString idleText READ idleText NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString overview READ overview NOTIFY changed)

 public:
  struct Inputs {
    CosmicHeroMode mode = CosmicHeroMode::idle;
    bool previewReady = false;  // the preview's player has a picture
    bool hasPreview = false;
    std::optional<QString> heroLiveName{};
    std::optional<CosmicCoverItem> focused{};
    std::optional<CosmicHeroMetadata> metadata{};
    std::optional<QString> hint{};
  };

  explicit CosmicHeroStageViewModel(QObject* parent = nullptr);

  void setInputs(Inputs inputs);
  const Inputs& inputs() const { return m_inputs; }

  bool showCover() const;
  bool showMetadata() const;
  bool showLive() const;
  bool idle() const { return m_inputs.mode == CosmicHeroMode::idle; }
  QString badge() const;
  bool liveBadge() const { return m_inputs.mode == CosmicHeroMode::livePreview; }
  QString title() const;
  QString backdropUrl() const;
  QString idleText() const;
  QString subtitle() const;
  QString overview() const;

 signals:
  void changed();

 private:
  Inputs m_inputs;
};

}  // namespace tarvio::home
