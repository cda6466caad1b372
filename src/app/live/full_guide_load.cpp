/*
 * Awaits a guide loader and hands back its exception as a value, so callers need no try block.
 */
#include "live/full_guide_load.h"

#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::live {

QCoro::Task<FullGuideLoad> loadFullGuide(FullGuideLoader loader) {
  FullGuideLoad load;
  try {
    load.entries = co_await loader();
  } catch (...) {
    load.failure = std::current_exception();
  }
  co_return load;
}

}  // namespace tarvio::live
