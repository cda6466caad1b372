/*
 * Ends the program in a fixed order: saves first, then the database, the window and the event
 * loop. The saves go first because the database is closed right after them, and a time cap keeps a
 * slow one from holding up the rest.
 */
#include "frame/window/app_exit.h"

#include <vector>

#include <QCoreApplication>
#include <QLoggingCategory>

#include "data/local/database_helper.h"
#include "support/coro/with_timeout.h"
#include "support/errors/timeout_error.h"

namespace tarvio::frame {

namespace {

AppExit* g_instance = nullptr;

// Takes the callable by value, so the coroutine keeps its own copy even if unregister() erases the
// entry while the save runs.
QCoro::Task<void> settleQuietly(AppExit::Save save) {
  try {
    co_await save();
  } catch (...) {
    // A failed save must not keep the program from ending.
  }
}

}  // namespace

AppExit::AppExit(DesktopWindow& window, data::DatabaseHelper* database, Save pushOnPause, Quit quit,
                 std::chrono::milliseconds cap)
    : m_window(window),
      m_database(database),
      m_pushOnPause(std::move(pushOnPause)),
      m_quit(quit ? std::move(quit) : Quit([](int code) { QCoreApplication::exit(code); })),
      m_cap(cap) {
  g_instance = this;
}

AppExit::~AppExit() {
  // A newer instance may have taken the pointer over, and then it stays.
  if (g_instance == this) g_instance = nullptr;
}

AppExit* AppExit::instance() { return g_instance; }

std::uint64_t AppExit::registerSave(Save save) {
  const auto id = m_nextId++;
  m_saves.emplace(id, std::move(save));
  return id;
}

void AppExit::unregister(std::uint64_t id) { m_saves.erase(id); }

QCoro::Task<void> AppExit::flush() {
  std::vector<QCoro::Task<void>> running;
  // QCoro tasks start when called, so the saves overlap and the wait is set by the slowest, not by
  // their sum.
  for (auto& [_, save] : m_saves) running.push_back(settleQuietly(save));
  if (m_pushOnPause) running.push_back(settleQuietly(m_pushOnPause));
  for (auto& task : running) co_await std::move(task);
}

QCoro::Task<void> AppExit::exitApplication() {
  if (m_exiting) co_return;
  // Set before the first await, so a second request during the flush returns at once.
  m_exiting = true;
  try {
    auto all = support::withTimeout(flush(), m_cap, "exit flush");
    co_await std::move(all);
  } catch (const support::TimeoutError&) {
    // What has not finished within the cap is abandoned.
  }
  // Skipped when nothing is open; a failure while closing does not keep the window and the quit
  // from following.
  if (m_database && m_database->openCount() > 0) {
    try {
      auto db = co_await m_database->database();
      db->close();
    } catch (...) {
    }
  }
  co_await m_window.destroy();
  m_quit(0);
}

}  // namespace tarvio::frame
