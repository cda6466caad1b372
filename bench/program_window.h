#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>

#include "signed_in_session.h"
#include "ui/images/picture_loader.h"

namespace tarvio::bench {

// The program's own root in a window, signed in to a loopback panel through the shot tool's
// session: an engine with the program's picture loader, and the window, which the root's chrome
// closes and which goes after the session.
class ProgramWindow {
 public:
  explicit ProgramWindow(const char* bench) : m_bench(bench), m_window(new QQuickWindow) {
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    ui::PictureLoader::installOn(m_engine, ui::PictureLoader::programLoader());
    m_window->setColor(Qt::black);
    m_session = std::make_unique<shot::SignedInSession>(m_engine, *m_window);
  }
  ~ProgramWindow() {
    m_session.reset();
    delete m_window;
  }
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  shot::SignedInSession& session() { return *m_session; }
  QQuickWindow& window() { return *m_window; }

  // Starts the session; says why not.
  bool start() {
    QString error;
    if (m_session->start(&error)) return true;
    std::printf("%s: FAILED: %s\n", m_bench, qPrintable(error));
    return false;
  }
  // Goes to `path` once the splash has left, in a window of that size; says why not.
  bool go(const std::string& path, int width, int height) {
    QString error;
    if (!m_session->go(path, &error)) {
      std::printf("%s: FAILED: %s\n", m_bench, qPrintable(error));
      return false;
    }
    m_window->setMinimumSize(QSize(1, 1));  // narrow layouts too
    m_window->resize(width, height);
    return true;
  }

 private:
  const char* m_bench;
  QQmlEngine m_engine;
  QQuickWindow* m_window;
  std::unique_ptr<shot::SignedInSession> m_session;
};

}  // namespace tarvio::bench
