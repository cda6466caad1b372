/*
 * Decides once per view model whether to offer recovery after a crash: it waits for the services,
 * then for a window's frame, loads the update state and asks OtaRollbackService about the rollback
 * state found there.
 */
#include "settings/ota_recovery_host_view_model.h"

#include <exception>
#include <memory>

#include <QCoro/QCoroTask>

#include "frame/common/frame_log.h"
#include "settings/app_update_notifier.h"
#include "settings/app_update_providers.h"
#include "settings/ota_rollback_service.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

namespace {

int g_decisionsInFlight = 0;  // UI thread only

}  // namespace

int OtaRecoveryHostViewModel::decisionsInFlight() { return g_decisionsInFlight; }

OtaRecoveryHostViewModel::OtaRecoveryHostViewModel(QObject* parent) : ScopedViewModel(parent) {}

OtaRecoveryHostViewModel::~OtaRecoveryHostViewModel() { m_life.end(); }

void OtaRecoveryHostViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  startWhenShown();
}

void OtaRecoveryHostViewModel::setWindow(QQuickWindow* window) {
  if (m_frames.setWindow(window)) emit changed();
}

void OtaRecoveryHostViewModel::startWhenShown() {
  // The flag keeps a second arrival of services from starting another decision.
  if (m_started || !m_container) return;
  m_started = true;
  // Before a window is given, the step waits for the first frame of the one that comes.
  m_frames.afterNextFrame([self = Self(this)] {
    if (self) decide(self);
  });
}

QCoro::Task<void> OtaRecoveryHostViewModel::decide(Self self) {
  // Taken before the first suspension: the destructor ends m_life, and the check after load() then
  // stops the coroutine before it touches a member.
  const auto life = self->m_life.watch();
  ++g_decisionsInFlight;
  // A shared_ptr runs its deleter even for a null pointer, so the count drops on every way out,
  // the early co_return included.
  const std::shared_ptr<void> ended(nullptr, [](void*) { --g_decisionsInFlight; });
  auto& container = *self->m_container;
  try {
    co_await container.notifier(appUpdateProvider).load();
  } catch (const std::exception& e) {
    // After a failed load the decision still goes on, with whatever state the provider holds.
    qCInfo(lcFrameSettings) << "Update recovery without the update state:" << e.what();
  }
  if (!life.alive() || !self) co_return;
  const auto state = container.read(appUpdateProvider);
  const bool offers =
      state.rollbackState && OtaRollbackService::shouldOfferCrashRecovery(*state.rollbackState);
  self->m_decided = true;
  self->m_offersRecovery = offers;
  emit self->changed();
}

}  // namespace tarvio::settings
