/*
 * Edits the two percentages of a shared preview by key or slider and saves them on request. The
 * values live in the container's provider, not here: the setters write to its notifier, the
 * getters read it back, and the subscription turns each change into changed(). key() acts by the
 * focused row, and runApply() saves through the callback given at construction. The m_open flag is
 * shared with a running save, which checks it after its wait.
 */
#include "live/epg_transparency_sheet_state.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include "frame/guide/live_epg_transparency_preview_notifier.h"
#include "playback/controllers/controller_steps.h"
#include "support/state/provider_container.h"
#include "ui/keys/fire_tv_keys.h"

namespace tarvio::live {

namespace {

frame::LiveEpgTransparencyPreviewNotifier& previewOf(support::state::ProviderContainer& c) {
  return c.notifier(frame::liveEpgTransparencyPreviewProvider);
}

}  // namespace

EpgTransparencySheetState::EpgTransparencySheetState(support::state::ProviderContainer& container,
                                                     bool compact, Apply apply, QObject* parent)
    : QObject(parent),
      m_container(container),
      m_compact(compact),
      m_apply(std::move(apply)),
      m_focus(Row::Details) {
  m_preview = m_container.listen(frame::liveEpgTransparencyPreviewProvider,
                                 [this](const auto&, const auto&) { emit changed(); });
}

// A save still waiting holds its own reference to the flag, so it can read it after this object is
// gone.
EpgTransparencySheetState::~EpgTransparencySheetState() { *m_open = false; }

bool EpgTransparencySheetState::isCompact(double width, double height) {
  // Taking the shorter side makes rotation irrelevant: 1280 by 720 is not compact, 1280 by 719 is.
  return std::min(width, height) < 720;
}

bool EpgTransparencySheetState::hasPreview() const {
  return m_container.read(frame::liveEpgTransparencyPreviewProvider).has_value();
}

int EpgTransparencySheetState::detailsPercent() const {
  const auto& preview = m_container.read(frame::liveEpgTransparencyPreviewProvider);
  // 0 is also a real value; hasPreview() tells the two apart.
  return preview ? preview->detailsPercent : 0;
}

int EpgTransparencySheetState::barPercent() const {
  const auto& preview = m_container.read(frame::liveEpgTransparencyPreviewProvider);
  return preview ? preview->barPercent : 0;
}

QString EpgTransparencySheetState::hint() const {
  return QString::fromUtf8(m_compact ? kCompactHint : kHint);
}

void EpgTransparencySheetState::setDetails(int percent) {
  previewOf(m_container).setDetailsPercent(percent);
}

void EpgTransparencySheetState::setBar(int percent) {
  previewOf(m_container).setBarPercent(percent);
}

void EpgTransparencySheetState::focus(Row row) {
  if (row == m_focus) return;
  m_focus = row;
  emit changed();
}

bool EpgTransparencySheetState::key(int key) {
  const bool ok = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select ||
                  key == Qt::Key_Space;
  switch (m_focus) {
    case Row::Details:
    case Row::Bar: {
      const bool details = m_focus == Row::Details;
      const int value = details ? detailsPercent() : barPercent();
      if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // At 100, Right gives 100 again and still counts as handled, so the key does not leave the
        // row at either end.
        const int next = std::clamp(value + (key == Qt::Key_Right ? 1 : -1), 0, 100);
        details ? setDetails(next) : setBar(next);
        return true;
      }
      if (key == Qt::Key_Up) {
        if (details) return false;  // nothing above the details row
        focus(Row::Details);
        return true;
      }
      if (key == Qt::Key_Down) {
        focus(details ? Row::Bar : Row::Apply);
        return true;
      }
      return false;
    }
    case Row::Apply:
      if (key == Qt::Key_Up) {
        focus(Row::Bar);
        return true;
      }
      if (ok) {
        // OK during a save is swallowed, not passed on.
        if (!m_saving) apply();
        return true;
      }
      return false;
  }
  return false;
}

void EpgTransparencySheetState::apply() { playback::runDetached(runApply()); }

QCoro::Task<void> EpgTransparencySheetState::runApply() {
  // Checked before any wait, so a second call ends here while the first save runs.
  if (m_saving || !hasPreview()) co_return;
  // A local copy of the pointer, because `this` may not exist after the wait.
  std::shared_ptr<bool> open = m_open;
  m_saving = true;
  m_failure.clear();
  emit changed();
  // Both values are read before the wait; moving the preview during the save does not alter what
  // is stored.
  const int bar = barPercent();
  const int details = detailsPercent();
  try {
    co_await m_apply(bar, details);
  } catch (...) {
    // Closed meanwhile: the failure is dropped and no member is touched.
    if (!*open) co_return;
    // Nothing reads as saved: the preview stays and "Aplică" is enabled again.
    m_saving = false;
    m_failure = QString::fromUtf8(kFailed);
    emit changed();
    co_return;
  }
  if (!*open) co_return;
  m_saving = false;
  emit changed();
}

}  // namespace tarvio::live
