#pragma once

#include <clocale>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "host/font_rules.h"
#include "playback/mpv_options.h"
#include "support/memory/heap.h"

namespace tarvio::bench {

// A benchmark's application over Qt Quick, as the program's main makes its own: the heap's arenas
// limited and the graphics API chosen before any window, the font rules before the
// QGuiApplication, the C numeric locale
// libmpv needs after it; every player silent.
class QuickBenchApp {
 public:
  QuickBenchApp(int& argc, char** argv,
                QSGRendererInterface::GraphicsApi api = QSGRendererInterface::OpenGL)
      : m_before(api), m_app(argc, argv) {
    std::setlocale(LC_NUMERIC, "C");
    playback::setMpvOptionOverrides({{"ao", "null"}});
  }

 private:
  struct Before {
    explicit Before(QSGRendererInterface::GraphicsApi api) {
      support::memory::Heap::limitArenas(2);
      QQuickWindow::setGraphicsApi(api);
      host::FontRules::apply();
    }
  };
  Before m_before;
  QGuiApplication m_app;
};

}  // namespace tarvio::bench
