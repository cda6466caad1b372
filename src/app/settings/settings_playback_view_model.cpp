/*
 * Drives the playback section through field names: QML asks for a field's choices, labels and
 * current value by name, and sends edits back as text. Two listeners keep m_state and m_sort up to
 * date, and each change is announced through publish(). An edit is checked, put into a Changes
 * object and sent as a full copy of the settings to the notifier, whose new state returns through
 * the listener. The alphabetical order has its own provider, and changing it also reloads the
 * live, film and series lists in turn.
 */
#include "settings/settings_playback_view_model.h"

#include <cmath>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "data/options/channel_zap_mapping.h"
#include "data/options/decoder_mode.h"
#include "data/options/last_channel_trigger.h"
#include "data/options/playback_options.h"
#include "data/options/renderer_mode.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/settings/settings_providers.h"
#include "settings/settings_video_view_model.h"
#include "settings/stored_option_texts.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

namespace {

using data::AspectRatioMode;
using data::AudioOutputMode;
using data::BufferProfile;
using data::StreamPreference;
using data::StreamRecoveryMode;
using data::StreamRecoveryTimeout;

// The order of this and the following tables is the order in which valuesOf() offers the choices.
constexpr AspectRatioMode kAspects[] = {
    AspectRatioMode::automatic, AspectRatioMode::original, AspectRatioMode::fitWidth,
    AspectRatioMode::fitHeight, AspectRatioMode::stretch,  AspectRatioMode::fillScreen,
    AspectRatioMode::ratio16x9, AspectRatioMode::ratio4x3, AspectRatioMode::zoom};
// Also the list of accepted values: timeoutOf() matches against it, so a time-out missing here can
// be neither offered nor stored.
constexpr StreamRecoveryTimeout kTimeouts[] = {
    StreamRecoveryTimeout::sec5, StreamRecoveryTimeout::sec10, StreamRecoveryTimeout::sec15,
    StreamRecoveryTimeout::sec30};
constexpr StreamRecoveryMode kRecoveryModes[] = {StreamRecoveryMode::normal,
                                                 StreamRecoveryMode::aggressive};
constexpr data::DecoderMode kDecoders[] = {
    data::DecoderMode::automatic, data::DecoderMode::hardware, data::DecoderMode::software};
constexpr data::RendererMode kRenderers[] = {data::RendererMode::automatic,
                                             data::RendererMode::surfaceView,
                                             data::RendererMode::textureView};
constexpr StreamPreference kPreferences[] = {
    StreamPreference::automatic, StreamPreference::preferHls, StreamPreference::preferTs};
constexpr BufferProfile kBuffers[] = {BufferProfile::automatic, BufferProfile::lowLatency,
                                      BufferProfile::balanced, BufferProfile::largeBuffer,
                                      BufferProfile::maximumStability};
constexpr AudioOutputMode kAudio[] = {AudioOutputMode::automatic, AudioOutputMode::stereo,
                                      AudioOutputMode::passthrough, AudioOutputMode::legacyExo};
// Kept in rising order, which decides ties in valueOf(). Each step must survive four significant
// digits in speedText(), because change() compares speeds as text.
constexpr double kSpeeds[] = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};

// The fixed labels by stored text.
struct Label {
  // The field is part of the key because the same value reads differently per field: "auto" is
  // "Auto" for the aspect ratio but "Auto (fast start)" for the stream preference.
  const char* field;
  // Has to equal the stored text exactly, including case; otherwise labelOf() shows the raw value.
  const char* value;
  const char* label;
};
// Fields not listed here, such as the recovery time-out, the decoder and the playback speed, are
// labelled by their own branches in labelOf().
constexpr Label kLabels[] = {
    {"lastChannelTrigger", "long_ok", "Long OK / Select"},
    {"lastChannelTrigger", "long_back", "Long Back"},
    {"channelZapMapping", "standard", "Standard"},
    {"channelZapMapping", "inverted", "Inversat"},
    {"aspectRatio", "auto", "Auto"},
    {"aspectRatio", "original", "Original"},
    {"aspectRatio", "fitWidth", "Fit Width"},
    {"aspectRatio", "fitHeight", "Fit Height"},
    {"aspectRatio", "stretch", "Stretch"},
    {"aspectRatio", "fillScreen", "Fill Screen"},
    {"aspectRatio", "ratio16x9", "16:9"},
    {"aspectRatio", "ratio4x3", "4:3"},
    {"aspectRatio", "zoom", "Zoom"},
    {"streamPreference", "auto", "Auto (fast start)"},
    {"streamPreference", "preferHls", "Prefer HLS"},
    {"streamPreference", "preferTs", "Prefer TS"},
    {"bufferProfile", "auto", "Auto (device default)"},
    {"bufferProfile", "low_latency", "Low Latency"},
    {"bufferProfile", "balanced", "Balanced"},
    {"bufferProfile", "large_buffer", "Large Buffer"},
    {"bufferProfile", "maximum_stability", "Maximum Stability"},
    {"audioOutput", "auto", "Auto"},
    {"audioOutput", "stereo", "Stereo"},
    {"audioOutput", "passthrough", "Passthrough"},
    {"audioOutput", "legacy_exo", "Legacy ExoPlayer (+78)"},
};

// "0.5", "0.75", "1.0": whole numbers keep ".0".
QString speedText(double speed) {
  // The 'g' format drops trailing zeros: 1.25 stays "1.25", while 1.0 comes out as "1" and gets
  // its ".0" on the next line.
  const QString text = QString::number(speed, 'g', 4);
  return text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0");
}

// Reads a stored text back into its enum. An empty result is how change() recognises a value to
// ignore and how labelOf() knows to show the text as it came.
template <class E>
std::optional<E> parsed(const QString& value) {
  return data::parseStored<E>(value.toStdString());
}

// Needed because time-outs travel as a number of seconds and not as a stored option text. A text
// that is no integer, or a number that belongs to no entry of kTimeouts, gives nothing.
std::optional<StreamRecoveryTimeout> timeoutOf(const QString& value) {
  bool ok = false;
  // toInt returns 0 for unreadable text, so ok is what tells a failure from a real zero.
  const int seconds = value.toInt(&ok);
  if (!ok) return std::nullopt;
  for (const auto t : kTimeouts) {
    if (data::seconds(t) == seconds) return t;
  }
  return std::nullopt;
}

}  // namespace

SettingsPlaybackViewModel::SettingsPlaybackViewModel(QObject* parent) : ScopedViewModel(parent) {}

SettingsPlaybackViewModel::SettingsPlaybackViewModel(support::state::ProviderContainer& container,
                                                     QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

SettingsPlaybackViewModel::~SettingsPlaybackViewModel() = default;

void SettingsPlaybackViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void SettingsPlaybackViewModel::attach() {
  m_state = m_container->read(frame::tvSettingsProvider);
  m_settingsWatch = m_container->listen(frame::tvSettingsProvider,
                                        [this](const auto&, const frame::TvSettingsState& next) {
                                          // The copy comes before publish(), because handlers of
                                          // changed() read their values from m_state.
                                          m_state = next;
                                          publish();
                                        });
  m_sort = m_container->read(frame::alphabeticalSortProvider);
  // Set before the load below, so the loaded flag arrives through this callback and updates
  // m_sort.
  m_sortWatch = m_container->listen(frame::alphabeticalSortProvider,
                                    [this](const auto&, const frame::AlphabeticalSortState& next) {
                                      m_sort = next;
                                      publish();
                                    });
  // The switch waits for the stored flag, which the page may be the first to read.
  if (!m_sort.isLoaded) m_container->notifier(frame::alphabeticalSortProvider).load();
  // Shows the states read above without waiting for either listener to fire.
  publish();
}

void SettingsPlaybackViewModel::publish() {
  // Raised before the signal, so a handler that reads the revision already sees the new number.
  ++m_revision;
  emit changed();
}

// Built on each call from the current settings, so the text follows a changed dock time.
QString SettingsPlaybackViewModel::homeLastActivitySubtitle() const {
  return QStringLiteral(
             "Cronometru %1s: banda se ascunde; ↓ o readuce, apoi ↓ încă o dată "
             "pentru focus")
      .arg(m_state.settings.cosmicHeroIdleDockSec);
}

// The field names are a contract shared with labelOf(), valueOf() and change(). A new field needs
// a branch in each of them, with the same spelling and the same text form for its values.
QStringList SettingsPlaybackViewModel::valuesOf(const QString& field) {
  if (field == QLatin1String("lastChannelTrigger")) {
    return storedOptionTexts(data::kLastChannelTriggers);
  }
  if (field == QLatin1String("channelZapMapping")) {
    return storedOptionTexts(data::kChannelZapMappings);
  }
  if (field == QLatin1String("aspectRatio")) return storedOptionTexts(kAspects);
  if (field == QLatin1String("recoveryTimeout")) {
    QStringList all;
    // Offered as plain numbers of seconds, the form that valueOf() returns and timeoutOf() reads
    // back.
    for (const auto t : kTimeouts) all.append(QString::number(data::seconds(t)));
    return all;
  }
  if (field == QLatin1String("recoveryMode")) return storedOptionTexts(kRecoveryModes);
  if (field == QLatin1String("decoder")) return storedOptionTexts(kDecoders);
  if (field == QLatin1String("renderer")) return storedOptionTexts(kRenderers);
  if (field == QLatin1String("streamPreference")) return storedOptionTexts(kPreferences);
  if (field == QLatin1String("bufferProfile")) return storedOptionTexts(kBuffers);
  if (field == QLatin1String("audioOutput")) return storedOptionTexts(kAudio);
  if (field == QLatin1String("playbackSpeed")) {
    QStringList all;
    // Goes through speedText() as valueOf() does, so the current speed matches one of these
    // entries character for character.
    for (const double s : kSpeeds) all.append(speedText(s));
    return all;
  }
  // An unknown field has no choices; it is not treated as an error.
  return {};
}

QString SettingsPlaybackViewModel::labelOf(const QString& field, const QString& value) {
  if (field == QLatin1String("recoveryTimeout")) {
    const auto t = timeoutOf(value);
    // A value that cannot be read is shown as it is, so a row never loses its text.
    return t ? data::label(*t) : value;
  }
  if (field == QLatin1String("recoveryMode")) {
    const auto m = parsed<StreamRecoveryMode>(value);
    return m ? data::label(*m) : value;
  }
  if (field == QLatin1String("decoder") || field == QLatin1String("renderer")) {
    // The decoder and renderer take their labels from the video settings, so the wording is kept
    // in one place.
    return SettingsVideoViewModel::labelOf(field, value);
  }
  // The value is not checked here: "1.5" becomes "1.5x", and any other text gets the suffix as
  // well.
  if (field == QLatin1String("playbackSpeed")) return value + QStringLiteral("x");
  for (const Label& l : kLabels) {
    if (field == QLatin1String(l.field) && value == QLatin1String(l.value)) {
      return QString::fromUtf8(l.label);
    }
  }
  // Reached when no label fits, so a choice missing from kLabels appears under its stored text.
  return value;
}

// Returns the same text forms as valuesOf(), which lets a page find the current choice by
// comparing strings. An unknown field gives an empty text.
QString SettingsPlaybackViewModel::valueOf(const QString& field) const {
  const auto& s = m_state.settings;
  if (field == QLatin1String("lastChannelTrigger")) return storedOptionText(s.lastChannelTrigger);
  if (field == QLatin1String("channelZapMapping")) return storedOptionText(s.channelZapMapping);
  if (field == QLatin1String("aspectRatio")) return storedOptionText(s.aspectRatioMode);
  if (field == QLatin1String("recoveryTimeout")) {
    return QString::number(data::seconds(s.recoveryTimeout));
  }
  if (field == QLatin1String("recoveryMode")) return storedOptionText(s.recoveryMode);
  if (field == QLatin1String("decoder")) return storedOptionText(s.decoderMode);
  if (field == QLatin1String("renderer")) return storedOptionText(s.rendererMode);
  if (field == QLatin1String("streamPreference")) return storedOptionText(s.streamPreference);
  if (field == QLatin1String("bufferProfile")) return storedOptionText(s.bufferProfile);
  if (field == QLatin1String("audioOutput")) return storedOptionText(s.audioOutputMode);
  if (field == QLatin1String("playbackSpeed")) {
    // A stored speed off the list shows as the nearest step.
    double nearest = kSpeeds[0];
    // A stored 1.1 is 0.1 from 1.0 and 0.15 from 1.25, so it shows as "1.0". The comparison is
    // strict, so on a tie the lower step stays: 1.125 also gives "1.0". A speed beyond the ends
    // shows as the end step, 3.0 as "2.0". Only the display is rounded; the stored speed is left
    // alone.
    for (const double v : kSpeeds) {
      if (std::abs(v - s.playbackSpeed) < std::abs(nearest - s.playbackSpeed)) nearest = v;
    }
    return speedText(nearest);
  }
  return {};
}

void SettingsPlaybackViewModel::change(const QString& field, const QString& value) {
  // Edits during loading are dropped, since update() would build the new settings on a state that
  // is not ready.
  if (!m_container || loading()) return;
  // Starts empty, and the branch for the field fills one member. The other settings come from
  // m_state in update().
  data::TvExperienceSettings::Changes changes;
  if (field == QLatin1String("lastChannelTrigger")) {
    changes.lastChannelTrigger = parsed<data::LastChannelTrigger>(value);
    // Unreadable text ends the call before anything is stored. The other option branches follow
    // the same pattern, so a bad value cannot reach the notifier as an empty change.
    if (!changes.lastChannelTrigger) return;
  } else if (field == QLatin1String("channelZapMapping")) {
    changes.channelZapMapping = parsed<data::ChannelZapMapping>(value);
    if (!changes.channelZapMapping) return;
  } else if (field == QLatin1String("aspectRatio")) {
    changes.aspectRatioMode = parsed<AspectRatioMode>(value);
    if (!changes.aspectRatioMode) return;
  } else if (field == QLatin1String("recoveryTimeout")) {
    // The time-out and the recovery mode can be changed only while automatic recovery is on;
    // otherwise the call is ignored, whatever the page lets through.
    if (!autoStreamRecovery()) return;
    changes.recoveryTimeout = timeoutOf(value);
    if (!changes.recoveryTimeout) return;
  } else if (field == QLatin1String("recoveryMode")) {
    if (!autoStreamRecovery()) return;
    changes.recoveryMode = parsed<StreamRecoveryMode>(value);
    if (!changes.recoveryMode) return;
  } else if (field == QLatin1String("decoder")) {
    changes.decoderMode = parsed<data::DecoderMode>(value);
    if (!changes.decoderMode) return;
  } else if (field == QLatin1String("renderer")) {
    changes.rendererMode = parsed<data::RendererMode>(value);
    if (!changes.rendererMode) return;
  } else if (field == QLatin1String("streamPreference")) {
    changes.streamPreference = parsed<StreamPreference>(value);
    if (!changes.streamPreference) return;
  } else if (field == QLatin1String("bufferProfile")) {
    changes.bufferProfile = parsed<BufferProfile>(value);
    if (!changes.bufferProfile) return;
  } else if (field == QLatin1String("audioOutput")) {
    changes.audioOutputMode = parsed<AudioOutputMode>(value);
    if (!changes.audioOutputMode) return;
  } else if (field == QLatin1String("playbackSpeed")) {
    bool ok = false;
    const double speed = value.toDouble(&ok);
    // The text itself must be on the list, not just its number: "1.5" passes, while "1.50" is the
    // same speed but is ignored. This keeps speeds outside kSpeeds from being stored from here.
    if (!ok || !valuesOf(field).contains(value)) return;
    changes.playbackSpeed = speed;
  } else {
    // An unknown field leaves before update(), so a misspelt name causes no save.
    return;
  }
  update(changes);
}

// The counterpart of change() for on/off fields. It has its own set of names, and a name known
// only to change() does nothing here.
void SettingsPlaybackViewModel::setSwitch(const QString& field, bool on) {
  if (!m_container || loading()) return;
  data::TvExperienceSettings::Changes changes;
  if (field == QLatin1String("channelPreview")) {
    changes.channelPreviewEnabled = on;
  } else if (field == QLatin1String("homeLastActivity")) {
    // The page calls this the last activity, but it is stored as the idle dock, whose seconds
    // homeLastActivitySubtitle() shows.
    changes.cosmicHeroIdleDockEnabled = on;
  } else if (field == QLatin1String("preferHls")) {
    changes.preferHls = on;
  } else if (field == QLatin1String("autoStreamRecovery")) {
    changes.autoStreamRecovery = on;
  } else {
    return;
  }
  update(changes);
}

// Callers must have checked the container and loading() first, as nothing is tested here. The
// notifier gets a complete settings object, and m_state changes only when the listener delivers
// the result.
void SettingsPlaybackViewModel::update(const data::TvExperienceSettings::Changes& changes) {
  m_container->notifier(frame::tvSettingsProvider).update(m_state.settings.copyWith(changes));
}

void SettingsPlaybackViewModel::setAlphaSort(bool on) {
  // Until the stored flag is loaded the switch does nothing, so a click cannot replace a value
  // that has not been read yet.
  if (m_container && m_sort.isLoaded) sortChange(Self(this), on);
}

// The new order reaches the lists: the categories load again (not awaited) and a selected
// list is read again, one kind after the other.
QCoro::Task<void> SettingsPlaybackViewModel::sortChange(Self self, bool on) {
  // A plain pointer taken while the page surely exists. After each await it is used again only
  // once self is known to be alive.
  support::state::ProviderContainer* c = self->m_container;
  // Awaited first, so the reloads below start after the new order has been set.
  co_await c->notifier(frame::alphabeticalSortProvider).setEnabled(on);
  // If the page went during the wait, the sequence ends here and at the later checks, and the
  // remaining lists are not read again by it.
  if (!self) co_return;
  c->notifier(frame::liveCategoriesProvider).load();
  // Awaiting each refresh is what keeps the kinds one after the other: the film categories start
  // loading only when the live list is done.
  co_await c->notifier(frame::liveStreamsProvider).refreshCategory();
  if (!self) co_return;
  c->notifier(frame::vodCategoriesProvider).load();
  co_await c->notifier(frame::vodMoviesProvider).refreshCategory();
  if (!self) co_return;
  c->notifier(frame::seriesCategoriesProvider).load();
  // No check of self follows, because nothing uses the page or the container after this last wait.
  co_await c->notifier(frame::seriesListProvider).refreshCategory();
}

}  // namespace tarvio::settings
