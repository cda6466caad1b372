/*
 * Keeps a button's tooltip in step with the stored picture format and lets a press change that
 * format. follow() subscribes to the TV settings once a container is known, and each change makes
 * the view read the tooltip again. A press starts the showPicker() coroutine, which waits for the
 * sheet to close, turns the row into a format and stores it. The row number is the only thing the
 * sheet hands back, so rows() and the lookup afterwards both rely on the order of formats().
 */
#include "live/player_aspect_ratio_button.h"

#include <memory>
#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include "frame/settings/settings_providers.h"
#include "frame/settings/tv_settings_notifier.h"
#include "live/aspect_ratio_picker_state.h"
#include "playback/controllers/controller_steps.h"
#include "support/coro/wakeup.h"
#include "support/state/provider_container.h"

namespace tarvio::live {

namespace {

using data::AspectRatioMode;

const QUrl kPicker(QStringLiteral("qrc:/Tarvio/Live/AspectRatioPicker.qml"));

// Set once the sheet has closed, with the row chosen or none.
struct PickerClosed {
  std::optional<int> row;
  support::Wakeup closed;
};

}  // namespace

// With no container yet, follow() returns at once and the tooltip shows the automatic format until
// servicesArrived() runs.
PlayerAspectRatioButton::PlayerAspectRatioButton(QObject* parent)
    : PlayerAspectRatioButton(nullptr, parent) {}

PlayerAspectRatioButton::PlayerAspectRatioButton(support::state::ProviderContainer* container,
                                                 QObject* parent)
    : ScopedViewModel(container, parent), m_container(container) {
  follow();
}

void PlayerAspectRatioButton::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  follow();
  emit changed();
}

void PlayerAspectRatioButton::follow() {
  if (!m_container) return;
  // The callback captures this, so the subscription is held in a member; a later follow() puts the
  // new one in its place.
  m_settings = m_container->listen(frame::tvSettingsProvider,
                                   [this](const auto&, const auto&) { emit changed(); });
}

const std::vector<AspectRatioMode>& PlayerAspectRatioButton::formats() {
  // The position is the row number the picker returns: row 2 is fitWidth, row 8 is zoom.
  // Reordering changes the sheet and the lookup together.
  static const std::vector<AspectRatioMode> all{
      AspectRatioMode::automatic, AspectRatioMode::original, AspectRatioMode::fitWidth,
      AspectRatioMode::fitHeight, AspectRatioMode::stretch,  AspectRatioMode::fillScreen,
      AspectRatioMode::ratio16x9, AspectRatioMode::ratio4x3, AspectRatioMode::zoom};
  return all;
}

QString PlayerAspectRatioButton::label(AspectRatioMode mode) {
  switch (mode) {
    case AspectRatioMode::automatic:
      return QStringLiteral("Auto");
    case AspectRatioMode::original:
      return QStringLiteral("Original");
    case AspectRatioMode::fitWidth:
      return QStringLiteral("Fit Width");
    case AspectRatioMode::fitHeight:
      return QStringLiteral("Fit Height");
    case AspectRatioMode::stretch:
      return QStringLiteral("Stretch");
    case AspectRatioMode::fillScreen:
      return QStringLiteral("Fill Screen");
    case AspectRatioMode::ratio16x9:
      return QStringLiteral("16:9");
    case AspectRatioMode::ratio4x3:
      return QStringLiteral("4:3");
    case AspectRatioMode::zoom:
      return QStringLiteral("Zoom");
  }
  // Reached only by a value outside the enumerators above; without a default label, the compiler
  // can warn when a new format has no text.
  return QStringLiteral("Auto");
}

std::vector<AspectRatioRow> PlayerAspectRatioButton::rows(AspectRatioMode stored) {
  std::vector<AspectRatioRow> out;
  for (AspectRatioMode mode : formats()) out.push_back({label(mode), mode == stored});
  return out;
}

QString PlayerAspectRatioButton::tooltip() const {
  const AspectRatioMode mode =
      m_container ? m_container->read(frame::tvSettingsProvider).settings.aspectRatioMode
                  : AspectRatioMode::automatic;
  return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(kTitle), label(mode));
}

void PlayerAspectRatioButton::setHost(ui::TvSheetHost* host) {
  if (host == m_host) return;
  m_host = host;
  emit changed();
}

void PlayerAspectRatioButton::press() {
  if (!m_container || !m_host) return;
  // The task is detached and can outlive the button. A choice made after that is still stored,
  // only the signal is dropped.
  QPointer<PlayerAspectRatioButton> self(this);
  playback::runDetached(showPicker(*m_container, *m_host, [self] {
    if (self) emit self->formatChanged();
  }));
}

QCoro::Task<void> PlayerAspectRatioButton::showPicker(support::state::ProviderContainer& container,
                                                      ui::TvSheetHost& host,
                                                      std::function<void()> onChanged) {
  support::state::ProviderContainer* c = &container;
  QPointer<ui::TvSheetHost> shown(&host);
  // 1
  const data::TvExperienceSettings settings = c->read(frame::tvSettingsProvider).settings;
  // 2, 3
  auto picked = std::make_shared<PickerClosed>();
  host.open(kPicker, new AspectRatioPickerState(rows(settings.aspectRatioMode)),
            [picked](std::optional<QVariant> result) {
              // A dismissal or a result that is no number leaves the row empty. The row is written
              // before the notify, so the coroutine finds it when it resumes.
              if (result && result->canConvert<int>()) picked->row = result->toInt();
              picked->closed.notify();
            });
  co_await picked->closed;
  // 5: dismissed, or the screen went meanwhile.
  const auto& all = formats();
  // With nine formats, rows 0 to 8 pass; -1 or 9 stores nothing, and neither does a choice whose
  // host has been destroyed.
  if (!picked->row || *picked->row < 0 || *picked->row >= static_cast<int>(all.size()) || !shown) {
    co_return;
  }
  // 4
  data::TvExperienceSettings::Changes change;
  change.aspectRatioMode = all[static_cast<std::size_t>(*picked->row)];
  const data::TvExperienceSettings next = settings.copyWith(change);
  // The update is awaited first, so onChanged runs only after it has finished, and not at all if
  // it throws.
  co_await c->notifier(frame::tvSettingsProvider).update(next);
  if (onChanged) onChanged();
}

}  // namespace tarvio::live
