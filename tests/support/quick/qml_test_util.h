#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QImage>
#include <QList>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace tarvio::ui {
class PictureLoader;
}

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

// An engine that finds our QML modules the way the program does (qrc:/ on the import path) and
// loads pictures through the test process's picture loader.
std::unique_ptr<QQmlEngine> makeQmlEngine();
// The object of an inline QML text; null with the component's errors in `error`.
std::unique_ptr<QObject> createQml(QQmlEngine& engine, const QByteArray& qml,
                                   QString* error = nullptr);
// The item of a QML file (a `qrc:/` address) with its initial properties, filling `window` with
// the focus in it; null with the component's errors in `error`.
std::unique_ptr<QQuickItem> showQmlFile(QQmlEngine& engine, QQuickWindow& window, const QUrl& file,
                                        const QVariantMap& initial, QString* error = nullptr);
// The loader of test engines (its cache in a folder of this process).
ui::PictureLoader& testPictureLoader();

// Runs the event loop until `done` holds or `timeoutMs` passed; answers `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);
// How long a screen test waits for a key's effect to show: a sanitised build beside twice the
// cores' other tests took over 2 s for a frame. A wait ends as soon as its condition holds, so
// only a failing run waits this long.
inline constexpr int kUiWaitMs = 10000;

// Every visible item drawn under `item`, depth first (a view's delegates included, which have no
// object parent).
std::vector<QQuickItem*> drawnItems(QQuickItem* item);
// The visible texts drawn under `item` whose text holds `part`.
std::vector<QQuickItem*> drawnTextsHolding(QQuickItem* item, const QString& part);

// A shown window of the given size with a black clear colour.
std::unique_ptr<QQuickWindow> makeBlackWindow(int width, int height);

// Waits for `frames` more frames of the window; false on time-out.
bool waitForFrames(QQuickWindow& window, int frames, int timeoutMs = 5000);

// True when the windows of this run draw through OpenGL (the Xvfb runs).
bool openGlWindows();

// A QML scene (its root an Item) on its own shown window of the given size, laid out and drawn
// once; every warning while it lives is collected. `initial` sets properties of the root before
// its bindings run (a page's `services`).
class QmlScene {
 public:
  QmlScene(const char* qml, int width, int height, const QVariantMap& initial = {});
  ~QmlScene();
  // Deletes the scene's items and draws a frame of the emptied root before the window lets its
  // scene graph go: the software renderer keeps the textures of pictures past their items. For
  // a test whose scene showed pictures, at its end.
  void releasePictures();
  QmlScene(const QmlScene&) = delete;
  QmlScene& operator=(const QmlScene&) = delete;

  // Null when the scene failed to load (see error()).
  QQuickItem* root() const { return m_root.get(); }
  QQuickWindow& window() const { return *m_window; }
  QString error() const { return m_error; }
  QStringList warnings() const { return m_warnings.messages(); }

 private:
  WarningCollector m_warnings;
  std::unique_ptr<QQmlEngine> m_engine;
  std::unique_ptr<QQuickWindow> m_window;
  std::unique_ptr<QQuickItem> m_root;
  QString m_error;
};

// A key press and release sent to the window, then the posted events run.
void pressKey(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character as a key press and release carrying its text, as a keyboard types it.
void typeText(QQuickWindow& window, const QString& text);
// The objectName of the window's active focus item; empty without one.
QString activeFocusName(const QQuickWindow& window);

// Every item of that object name in the visual tree under `root`, in tree order (a list's
// delegates have no QObject parent to find them by).
QList<QQuickItem*> visualItemsNamed(QQuickItem* root, const QString& name);

// Whether two colours are within `tolerance` in every channel (video pictures are not exact).
bool nearColour(QColor a, QColor b, int tolerance = 24);
// The window's centre pixel as drawn now; invalid when nothing can be grabbed.
QColor centreColour(QQuickWindow& window);

}  // namespace tarvio::test
