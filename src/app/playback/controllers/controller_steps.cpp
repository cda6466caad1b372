#include "playback/controllers/controller_steps.h"

#include <stdexcept>
#include <utility>

namespace tarvio::playback {

namespace {

QCoro::Task<void> quietly(QCoro::Task<void> step) {
  try {
    co_await std::move(step);
  } catch (...) {
  }
}

}  // namespace

std::string controllerErrorText(const std::exception_ptr& error) {
  if (!error) return "Playback failed";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Eroare necunoscută a playerului";
  }
}

void runDetached(QCoro::Task<void> step) { quietly(std::move(step)); }

}  // namespace tarvio::playback
