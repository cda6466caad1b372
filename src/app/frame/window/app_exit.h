#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QCoro/QCoroTask>

#include "frame/desktop_window.h"

namespace tarvio::data {
class DatabaseHelper;
}

namespace tarvio::frame {

// The one way the program ends itself (and what a window close does): the registered saves and
// one user-data push run together under one cap, then the database is released, the window
// destroyed and the event loop left with code 0. The process is never ended from here.
class AppExit {
 public:
  using Save = std::function<QCoro::Task<void>()>;
  using Quit = std::function<void(int)>;
  static constexpr std::chrono::milliseconds kFlushCap{2000};

  AppExit(DesktopWindow& window, data::DatabaseHelper* database, Save pushOnPause, Quit quit = {},
          std::chrono::milliseconds cap = kFlushCap);
  ~AppExit();

  // The process-wide instance the entry made; null before and after.
  static AppExit* instance();

  // A save to finish before the program ends (a screen's pending progress); unregister() when
  // it has nothing left to save.
  std::uint64_t registerSave(Save save);
  void unregister(std::uint64_t id);

  // Runs once; later calls wait for nothing and return.
  QCoro::Task<void> exitApplication();
  bool exiting() const { return m_exiting; }

 private:
  QCoro::Task<void> flush();

  DesktopWindow& m_window;
  data::DatabaseHelper* m_database;
  Save m_pushOnPause;
  Quit m_quit;
  std::chrono::milliseconds m_cap;
  std::map<std::uint64_t, Save> m_saves;
  std::uint64_t m_nextId = 1;
  bool m_exiting = false;
};

}  // namespace tarvio::frame
