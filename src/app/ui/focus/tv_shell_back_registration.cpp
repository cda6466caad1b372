/*
 * Keeps the active handler and its owner's token in one process-wide slot. A registration only
 * stores its handler at first; afterFrame() publishes it, and the dispatch calls read whatever the
 * slot then holds.
 */
#include "ui/focus/tv_shell_back_registration.h"

#include <utility>

namespace tarvio::ui {
namespace {

struct Slot {
  std::shared_ptr<const TvShellBackHandler> handler;
  std::uint64_t owner = 0;  // 0: nobody
};

Slot& slot() {
  static Slot active;
  return active;
}

// Counts from 1, so that 0 stays free to mean nobody.
std::uint64_t nextToken() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

TvShellBackRegistration::TvShellBackRegistration(std::shared_ptr<const TvShellBackHandler> handler)
    : m_handler(std::move(handler)), m_token(nextToken()) {}

TvShellBackRegistration::~TvShellBackRegistration() {
  if (slot().owner == m_token) slot() = Slot{};
}

void TvShellBackRegistration::setHandler(std::shared_ptr<const TvShellBackHandler> handler) {
  m_handler = std::move(handler);
}

void TvShellBackRegistration::afterFrame() {
  // The flag makes the first frame write even a null handler, which would otherwise equal the
  // initial m_written. An unchanged handler is not written again, so an older screen's frames do
  // not take the slot from a newer one.
  if (m_wroteOnce && m_handler == m_written) return;
  m_wroteOnce = true;
  m_written = m_handler;
  slot() = Slot{m_handler, m_token};
}

std::shared_ptr<const TvShellBackHandler> TvShellBackRegistration::activeHandler() {
  return slot().handler;
}

std::uint64_t TvShellBackRegistration::activeOwner() { return slot().owner; }

bool TvShellBackRegistration::dispatchBack() {
  // This copy keeps the handler alive if its callback empties or replaces the slot.
  const auto handler = slot().handler;
  return handler && handler->back && handler->back();
}

bool TvShellBackRegistration::dispatchLeftEdge() {
  const auto handler = slot().handler;
  return handler && handler->leftEdge && handler->leftEdge();
}

}  // namespace tarvio::ui
