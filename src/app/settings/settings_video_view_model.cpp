/*
 * Exposes five playback options and the pipeline information as properties, and writes a changed
 * option back through the TV settings notifier. Both the container constructor and
 * servicesArrived() end in attach(), which copies the state, listens for the next one and asks for
 * the diagnostics. A row shows a new value only after the notifier has published it, since
 * change() leaves m_state as it is. Options cross to QML as a field name and a stored text, which
 * are parsed back to an enum before anything is labelled or saved.
 */
#include "settings/settings_video_view_model.h"

#include <exception>
#include <string_view>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/options/playback_options.h"
#include "data/options/stored_text.h"
#include "frame/common/frame_log.h"
#include "frame/settings/settings_providers.h"
#include "settings/stored_option_texts.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

namespace {

// Parses the text to E, whose type then picks the labelFor() overload. A text that does not parse
// comes back unchanged, so an unknown stored value is still visible in its row.
template <class E>
QString labelOfStored(const QString& value) {
  const auto parsed = data::parseStored<E>(value.toStdString());
  return parsed ? SettingsVideoViewModel::labelFor(*parsed) : value;
}

// The order in these arrays is the order in which a row offers its values. A new enumerator has to
// be added here as well, or valuesOf() will not offer it.
constexpr data::DecoderMode kDecoders[] = {
    data::DecoderMode::automatic, data::DecoderMode::hardware, data::DecoderMode::software};
constexpr data::RendererMode kRenderers[] = {data::RendererMode::automatic,
                                             data::RendererMode::surfaceView,
                                             data::RendererMode::textureView};
constexpr data::HdrPlaybackMode kHdr[] = {
    data::HdrPlaybackMode::automatic, data::HdrPlaybackMode::off, data::HdrPlaybackMode::forceSdr};
constexpr data::DolbyVisionMode kDolbyVision[] = {data::DolbyVisionMode::automatic,
                                                  data::DolbyVisionMode::off};
constexpr data::DisplayRefreshMatchMode kRefresh[] = {data::DisplayRefreshMatchMode::automatic,
                                                      data::DisplayRefreshMatchMode::matchContent};

}  // namespace

SettingsVideoViewModel::SettingsVideoViewModel(QObject* parent) : ScopedViewModel(parent) {}

SettingsVideoViewModel::SettingsVideoViewModel(support::state::ProviderContainer& container,
                                               QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

SettingsVideoViewModel::~SettingsVideoViewModel() = default;

void SettingsVideoViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void SettingsVideoViewModel::attach() {
  // Copied before listening, so the getters have the current settings without waiting for a
  // change.
  m_state = m_container->read(frame::tvSettingsProvider);
  m_settings = m_container->listen(frame::tvSettingsProvider,
                                   [this](const auto&, const frame::TvSettingsState& next) {
                                     m_state = next;
                                     emit changed();
                                   });
  // Announced before the fetch, so the option rows need not wait for the diagnostics.
  emit changed();
  // The section fetches the pipeline information once when it opens.
  fetch(Self(this));
}

QString SettingsVideoViewModel::decoder() const {
  return storedOptionText(m_state.settings.decoderMode);
}
QString SettingsVideoViewModel::renderer() const {
  return storedOptionText(m_state.settings.rendererMode);
}
QString SettingsVideoViewModel::hdr() const { return storedOptionText(m_state.settings.hdrMode); }
QString SettingsVideoViewModel::dolbyVision() const {
  return storedOptionText(m_state.settings.dolbyVisionMode);
}
QString SettingsVideoViewModel::displayRefresh() const {
  return storedOptionText(m_state.settings.displayRefreshMatch);
}

// The playback layer reports no diagnostics here, so only the placeholder is shown; real ones
// would name the decoder and the surface.
QString SettingsVideoViewModel::pipelineTitle() const {
  return m_diagnostics ? m_diagnostics->decoder : QStringLiteral("\u2014");
}

// Tests the same optional as pipelineTitle(), so both lines change from placeholder to real text
// together.
QString SettingsVideoViewModel::pipelineSubtitle() const {
  return m_diagnostics ? m_diagnostics->surface
                       : QStringLiteral("Porniți un stream pentru detalii live");
}

QString SettingsVideoViewModel::labelFor(data::DecoderMode value) {
  // There is no default case, so a compiler can warn when an enumerator is added and not handled.
  // The automatic mode leaves the switch and shares the final return.
  switch (value) {
    case data::DecoderMode::hardware:
      return QStringLiteral("Hardware");
    case data::DecoderMode::software:
      return QStringLiteral("Software");
    case data::DecoderMode::automatic:
      break;
  }
  return QStringLiteral("Auto");
}

QString SettingsVideoViewModel::labelFor(data::RendererMode value) {
  switch (value) {
    case data::RendererMode::surfaceView:
      return QStringLiteral("SurfaceView");
    case data::RendererMode::textureView:
      return QStringLiteral("TextureView");
    case data::RendererMode::automatic:
      break;
  }
  return QStringLiteral("Auto");
}

QString SettingsVideoViewModel::labelFor(data::HdrPlaybackMode value) { return data::label(value); }

QString SettingsVideoViewModel::labelFor(data::DolbyVisionMode value) {
  // Only off is singled out; any other value reads as "Dolby Vision Auto".
  return value == data::DolbyVisionMode::off ? QStringLiteral("Dolby Vision Off")
                                             : QStringLiteral("Dolby Vision Auto");
}

QString SettingsVideoViewModel::labelFor(data::DisplayRefreshMatchMode value) {
  return value == data::DisplayRefreshMatchMode::matchContent
             ? QStringLiteral("Match display refresh rate")
             : QStringLiteral("Auto");
}

QStringList SettingsVideoViewModel::valuesOf(const QString& field) {
  if (field == QLatin1String("decoder")) return storedOptionTexts(kDecoders);
  if (field == QLatin1String("renderer")) return storedOptionTexts(kRenderers);
  if (field == QLatin1String("hdr")) return storedOptionTexts(kHdr);
  if (field == QLatin1String("dolbyVision")) return storedOptionTexts(kDolbyVision);
  if (field == QLatin1String("displayRefresh")) return storedOptionTexts(kRefresh);
  // An unknown field has no values, so its row has nothing to cycle through.
  return {};
}

QString SettingsVideoViewModel::labelOf(const QString& field, const QString& value) {
  if (field == QLatin1String("decoder")) return labelOfStored<data::DecoderMode>(value);
  if (field == QLatin1String("renderer")) return labelOfStored<data::RendererMode>(value);
  if (field == QLatin1String("hdr")) return labelOfStored<data::HdrPlaybackMode>(value);
  if (field == QLatin1String("dolbyVision")) return labelOfStored<data::DolbyVisionMode>(value);
  if (field == QLatin1String("displayRefresh")) {
    return labelOfStored<data::DisplayRefreshMatchMode>(value);
  }
  // An unknown field gives the text back, just as an unknown value of a known field does.
  return value;
}

void SettingsVideoViewModel::change(const QString& field, const QString& value) {
  // The save below sends a whole settings object built from m_state. During loading that copy does
  // not hold the loaded settings yet, and saving it would write the other options along with the
  // changed one.
  if (!m_container || m_state.isLoading) return;
  const std::string text = value.toStdString();
  data::TvExperienceSettings::Changes changes;
  if (field == QLatin1String("decoder")) {
    // The parse result goes straight into the optional, and an empty one ends the call. Without
    // that test an unknown text would still start a save and a fetch with no new value in them.
    // The other branches work the same way.
    changes.decoderMode = data::parseStored<data::DecoderMode>(text);
    if (!changes.decoderMode) return;
  } else if (field == QLatin1String("renderer")) {
    changes.rendererMode = data::parseStored<data::RendererMode>(text);
    if (!changes.rendererMode) return;
  } else if (field == QLatin1String("hdr")) {
    changes.hdrMode = data::parseStored<data::HdrPlaybackMode>(text);
    if (!changes.hdrMode) return;
  } else if (field == QLatin1String("dolbyVision")) {
    changes.dolbyVisionMode = data::parseStored<data::DolbyVisionMode>(text);
    if (!changes.dolbyVisionMode) return;
  } else if (field == QLatin1String("displayRefresh")) {
    changes.displayRefreshMatch = data::parseStored<data::DisplayRefreshMatchMode>(text);
    if (!changes.displayRefreshMatch) return;
  } else {
    return;
  }
  // Only the one field set above differs from the current settings. The row follows when the
  // listener in attach() receives the stored state.
  update(Self(this), m_state.settings.copyWith(changes));
}

void SettingsVideoViewModel::refreshDiagnostics() { fetch(Self(this)); }

// Static and given a QPointer, because the section may be destroyed while the playback layer
// answers. Overlapping fetches are not ordered: whichever finishes last sets m_diagnostics.
QCoro::Task<void> SettingsVideoViewModel::fetch(Self self) {
  auto asking = playback::VideoPlaybackNative::fetchDiagnostics();
  auto diagnostics = co_await std::move(asking);
  if (!self) co_return;
  self->m_diagnostics = std::move(diagnostics);
  emit self->changed();
}

QCoro::Task<void> SettingsVideoViewModel::update(Self self, data::TvExperienceSettings settings) {
  // Runs inside the caller's call, before the first suspension, so self is still set here.
  auto* container = self->m_container;
  try {
    auto updating = container->notifier(frame::tvSettingsProvider).update(std::move(settings));
    co_await std::move(updating);
  } catch (const std::exception& e) {
    // A failed save is only logged. The diagnostics are fetched afterwards either way.
    qCWarning(lcFrameSettings) << "Video settings not stored:" << e.what();
  }
  if (!self) co_return;
  // Started only after the save has ended, so the information is asked for with the new option
  // already handed over.
  auto fetching = fetch(self);
  co_await std::move(fetching);
}

}  // namespace tarvio::settings
