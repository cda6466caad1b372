/*
 * Decides what the hero stage shows from one set of inputs. setInputs() replaces the whole set and
 * sends a single changed(), so readers do not see a mix of old and new. The getters keep no state
 * of their own and work out their answer on each read.
 */
#include "home/cosmic_hero_stage_view_model.h"

#include <utility>

namespace tarvio::home {

CosmicHeroStageViewModel::CosmicHeroStageViewModel(QObject* parent) : QObject(parent) {}

void CosmicHeroStageViewModel::setInputs(Inputs inputs) {
  m_inputs = std::move(inputs);
  emit changed();
}

// While a preview is not ready the cover stays up in its place; once it is ready, the cover and
// with it the metadata go.
bool CosmicHeroStageViewModel::showCover() const {
  return m_inputs.mode == CosmicHeroMode::coverBackdrop ||
         (m_inputs.mode == CosmicHeroMode::livePreview && !m_inputs.previewReady);
}

bool CosmicHeroStageViewModel::showMetadata() const { return m_inputs.metadata && showCover(); }

// Does not wait for previewReady, so during loading both showLive() and showCover() can be true.
bool CosmicHeroStageViewModel::showLive() const {
  return m_inputs.mode == CosmicHeroMode::livePreview && m_inputs.hasPreview;
}

QString CosmicHeroStageViewModel::badge() const {
  switch (m_inputs.mode) {
    case CosmicHeroMode::livePreview:
      return QStringLiteral("LIVE");
    case CosmicHeroMode::coverBackdrop:
      return QStringLiteral("DETALII");
    case CosmicHeroMode::idle:
      break;
  }
  return {};
}

QString CosmicHeroStageViewModel::title() const {
  // The live name wins over metadata, and metadata over the focused cover. Only presence is
  // tested, so a present but empty name is still used.
  if (m_inputs.heroLiveName) return *m_inputs.heroLiveName;
  if (m_inputs.metadata) return m_inputs.metadata->title;
  if (m_inputs.focused) return QString::fromStdString(coverTitle(*m_inputs.focused));
  return QStringLiteral("QOR CINEMA");
}

QString CosmicHeroStageViewModel::backdropUrl() const {
  if (m_inputs.metadata) {
    const QString own = m_inputs.metadata->backdropUrl.trimmed();
    // A blank address in the metadata falls through to the focused cover.
    if (!own.isEmpty()) return own;
  }
  // The focused item's picture, even when the metadata describes another item (the
  // last-activity hero keeps the cover focused before it).
  if (m_inputs.focused) {
    return QString::fromStdString(coverImageUrl(*m_inputs.focused).value_or(std::string()));
  }
  return {};
}

QString CosmicHeroStageViewModel::idleText() const {
  return m_inputs.hint ? *m_inputs.hint : QStringLiteral("ACAS\u0102");
}

QString CosmicHeroStageViewModel::subtitle() const {
  return m_inputs.metadata ? m_inputs.metadata->subtitleLine() : QString();
}

QString CosmicHeroStageViewModel::overview() const {
  return m_inputs.metadata ? m_inputs.metadata->overview : QString();
}

}  // namespace tarvio::home
