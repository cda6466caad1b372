/*
 * Starts loads nobody waits for and turns a std::exception from one into a warning.
 */
#include "frame/common/background_load.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "frame/common/frame_log.h"

namespace tarvio::frame {

namespace {

QCoro::Task<void> runLogged(QCoro::Task<void> load, support::LifeToken::Watch life,
                            const char* what) {
  try {
    // `load` and `life` are held by value in this coroutine, but `what` stays a bare pointer: pass
    // a string literal.
    co_await std::move(load);
  } catch (const std::exception& e) {
    if (!life.expired()) qCWarning(lcFrameSettings) << what << "not read:" << e.what();
  }
}

}  // namespace

void startBackgroundLoad(QCoro::Task<void> load, support::LifeToken::Watch life, const char* what) {
  runLogged(std::move(load), std::move(life), what);
}

}  // namespace tarvio::frame
