#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringList>
#include <functional>
#include <memory>

namespace tarvio::test {

// Collects every warning, critical and QML engine warning while it lives (any thread).
class WarningCollector {
 public:
  WarningCollector();
  ~WarningCollector();
  WarningCollector(const WarningCollector&) = delete;
  WarningCollector& operator=(const WarningCollector&) = delete;

  QStringList messages() const;
  void watch(QQmlEngine& engine);
};

// An engine that finds our QML modules the way the program does (qrc:/ on the import path).
std::unique_ptr<QQmlEngine> makeQmlEngine();

// Runs the event loop until `done` holds or `timeoutMs` passed; answers `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

// A shown window of the given size with a black clear colour.
std::unique_ptr<QQuickWindow> makeBlackWindow(int width, int height);

// Waits for `frames` more frames of the window; false on time-out.
bool waitForFrames(QQuickWindow& window, int frames, int timeoutMs = 5000);

// True when the windows of this run draw through OpenGL (the Xvfb runs).
bool openGlWindows();

// A key press and release sent to the window, then the posted events run.
void pressKey(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The objectName of the window's active focus item; empty without one.
QString activeFocusName(const QQuickWindow& window);

}  // namespace tarvio::test
