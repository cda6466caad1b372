/*
 * Makes three provider overrides that work out the home and backdrop gates from a given version
 * text.
 */
#include "version_gate_overrides.h"

#include <string>

#include <QCoro/QCoroTask>

#include "data/config/cinema_shell_config.h"
#include "frame/home/cinema_shell_providers.h"

namespace tarvio::shot {

std::vector<support::state::ProviderOverride> versionGateOverrides(const QString& version) {
  using support::state::Ref;
  // Each closure keeps its own copy. Their coroutines never suspend before the answer, so the copy
  // is read while the closure still lives.
  const std::string text = version.toStdString();
  return {
      frame::cosmicHomeEnabledProvider.overrideWith(
          [text](Ref&) -> QCoro::Task<bool> { co_return data::cosmicHomeEnabled(text); }),
      frame::cinemaBackdropEnabledProvider.overrideWith(
          [text](Ref&) -> QCoro::Task<bool> { co_return data::cinemaBackdropEnabled(text); }),
      frame::cosmicShellBackdropEnabledProvider.overrideWith(
          [text](Ref&) -> QCoro::Task<bool> { co_return data::cosmicShellBackdropEnabled(text); }),
  };
}

}  // namespace tarvio::shot
