/*
 * Gives Qt Quick tests their engines, windows, scenes, input events and waits. A QmlScene ties
 * these together: it collects warnings, builds an engine and a black window, creates the root item
 * and waits for frames, leaving any failure in its error text. Waiting is done by polling the
 * event loop, so these helpers belong on the GUI thread. The warning collector keeps its state in
 * file-level variables, so one collector at a time can be active.
 */
#include "support/quick/qml_test_util.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlError>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QThread>

#include "ui/images/picture_loader.h"

namespace tarvio::test {

namespace {

QMutex collectorMutex;
QStringList* collected = nullptr;
QtMessageHandler previousHandler = nullptr;

// Runs on whichever thread logs, hence the lock around the list. Messages are copied, not
// consumed: each one still goes on to the earlier handler, outside the lock.
void collectingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
    QMutexLocker lock(&collectorMutex);
    if (collected) collected->append(text);
  }
  if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

WarningCollector::WarningCollector() {
  QMutexLocker lock(&collectorMutex);
  collected = new QStringList;
  previousHandler = qInstallMessageHandler(&collectingHandler);
}

WarningCollector::~WarningCollector() {
  // Uninstalled before the list is deleted. A call already under way then finds a null pointer
  // under the lock, not a freed list.
  qInstallMessageHandler(previousHandler);
  QMutexLocker lock(&collectorMutex);
  delete collected;
  collected = nullptr;
}

QStringList WarningCollector::messages() const {
  QMutexLocker lock(&collectorMutex);
  return collected ? *collected : QStringList();
}

void WarningCollector::watch(QQmlEngine& engine) {
  // The engine's own warnings are printed too, but only when nobody listens: take them here.
  engine.setOutputWarningsToStandardError(false);
  // The lambda captures nothing of the collector and checks the shared list, so an engine that
  // outlives its collector can still emit warnings.
  QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& errors) {
    QMutexLocker lock(&collectorMutex);
    for (const auto& error : errors) {
      if (collected) collected->append(error.toString());
    }
  });
}

ui::PictureLoader& testPictureLoader() {
  // One folder per test process, removed at its end: tests never touch the user's cache.
  static QTemporaryDir folder;
  // Built after the folder whose path it uses, and so destroyed before that folder is removed.
  static ui::PictureLoader loader(folder.path() + QStringLiteral("/pictures"));
  return loader;
}

std::unique_ptr<QQmlEngine> makeQmlEngine() {
  auto engine = std::make_unique<QQmlEngine>();
  engine->addImportPath(QStringLiteral("qrc:/"));
  ui::PictureLoader::installOn(*engine, testPictureLoader());
  return engine;
}

std::unique_ptr<QObject> createQml(QQmlEngine& engine, const QByteArray& qml, QString* error) {
  QQmlComponent component(&engine);
  // The made-up address serves as the base for relative names in the text and appears in its error
  // messages.
  component.setData(qml, QUrl(QStringLiteral("qrc:/inline_test.qml")));
  std::unique_ptr<QObject> made(component.create());
  if (!made && error) *error = component.errorString();
  return made;
}

std::unique_ptr<QQuickItem> showQmlFile(QQmlEngine& engine, QQuickWindow& window, const QUrl& file,
                                        const QVariantMap& initial, QString* error) {
  QQmlComponent component(&engine, file);
  std::unique_ptr<QQuickItem> item(
      qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
  if (!item) {
    if (error) *error = component.errorString();
    return nullptr;
  }
  // Sets only the visual parent; the returned pointer still owns the item, and the window must
  // outlive its use there. The size is copied once, so a later resize of the window does not reach
  // the item.
  item->setParentItem(window.contentItem());
  item->setSize(window.size());
  item->forceActiveFocus();
  return item;
}

// The condition is tested before the first wait, so one that already holds returns without running
// any events. It is tested once more after the deadline, which catches a change made during the
// last round.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A short sleep keeps the loop from spinning when no events are pending, and gives render and
    // worker threads time.
    QThread::msleep(2);
  }
  return true;
}

namespace {

// An invisible child is skipped with its whole subtree. Each visible item is added before its own
// children, which gives parent-first order.
void collectDrawn(QQuickItem* item, std::vector<QQuickItem*>& out) {
  for (auto* child : item->childItems()) {
    if (!child->isVisible()) continue;
    out.push_back(child);
    collectDrawn(child, out);
  }
}

}  // namespace

// The starting item itself is not in the result, and a null item gives an empty list.
std::vector<QQuickItem*> drawnItems(QQuickItem* item) {
  std::vector<QQuickItem*> items;
  if (item) collectDrawn(item, items);
  return items;
}

std::vector<QQuickItem*> drawnTextsHolding(QQuickItem* item, const QString& part) {
  std::vector<QQuickItem*> texts;
  for (auto* child : drawnItems(item)) {
    // Matched by class name through the meta-object, which also accepts derived types and needs no
    // private Qt header.
    if (child->inherits("QQuickText") && child->property("text").toString().contains(part)) {
      texts.push_back(child);
    }
  }
  return texts;
}

std::unique_ptr<QQuickWindow> makeBlackWindow(int width, int height) {
  auto window = std::make_unique<QQuickWindow>();
  window->setColor(Qt::black);
  window->resize(width, height);
  window->show();
  return window;
}

bool waitForFrames(QQuickWindow& window, int frames, int timeoutMs) {
  // frameSwapped comes from the render thread; the counter outlives a late call.
  auto seen = std::make_shared<std::atomic<int>>(0);
  // The direct connection counts on the emitting thread, without waiting for this thread's event
  // loop. That is why the counter is atomic and shared by value with the lambda.
  const auto connection = QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window, [seen] { ++*seen; }, Qt::DirectConnection);
  window.update();
  const bool ok = waitUntil(
      [&] {
        // A window with nothing changed draws no frame, so every poll asks for another until the
        // count is reached. With frames at 2, the first swap alone leaves the wait running.
        if (*seen < frames) window.update();
        return *seen >= frames;
      },
      timeoutMs);
  QObject::disconnect(connection);
  return ok;
}

bool openGlWindows() {
  // The probe is never shown; it is only asked which graphics API its renderer interface reports.
  QQuickWindow probe;
  return probe.rendererInterface() &&
         probe.rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

// The warning collector is declared before the engine and window, so it already listens while they
// are built and is destroyed after them. On a failed load the window still exists, but root() is
// null, so tests should check error() first.
QmlScene::QmlScene(const char* qml, int width, int height, const QVariantMap& initial)
    : m_engine(makeQmlEngine()), m_window(makeBlackWindow(width, height)) {
  m_warnings.watch(*m_engine);
  QQmlComponent component(m_engine.get());
  component.setData(qml, QUrl(QStringLiteral("qrc:/scene.qml")));
  // Qt 6.4 crashes creating a component that failed to compile with initial properties.
  if (component.isError()) {
    m_error = component.errorString();
    return;
  }
  m_root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
  if (!m_root) {
    m_error = component.errorString();
    return;
  }
  m_root->setParentItem(m_window->contentItem());
  m_root->setSize(QSizeF(width, height));
  // The root is kept even when this wait times out, so a non-null root() does not prove that the
  // scene was drawn.
  if (!waitForFrames(*m_window, 2)) m_error = QStringLiteral("no frame drawn");
}

QmlScene::~QmlScene() {
  // The scene goes first; the window then lets its scene graph go, so the textures of pictures it
  // showed are released with it. No frame is drawn here: an item a scene deleted can still be on
  // the window's polish list, and a frame would polish it.
  m_root.reset();
  if (m_window) m_window->releaseResources();
}

// Does nothing without a root. The root item itself stays, so only its children and what belongs
// to them are gone afterwards.
void QmlScene::releasePictures() {
  if (!m_root) return;
  for (QQuickItem* child : m_root->childItems()) child->deleteLater();
  // Deferred deletions are sent explicitly because a plain processEvents() call need not carry
  // them out. The children have to be gone before the frame below is drawn.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Grabbing renders the emptied scene at once; this is left out for a window that is not exposed.
  if (m_window->isExposed()) m_window->grabWindow();
  m_window->releaseResources();
  QCoreApplication::processEvents();
}

void pressKey(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  // Sent synchronously, so the window has handled the press before the release is built; only work
  // posted by the handlers waits for processEvents().
  QCoreApplication::sendEvent(&window, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QCoreApplication::sendEvent(&window, &release);
  QCoreApplication::processEvents();
}

void typeText(QQuickWindow& window, const QString& text) {
  for (const QChar c : text) {
    // Qt's key codes for A to Z follow the capital letters: 'c' gives Key_A + (67 - 65), which is
    // Key_C. Other characters use their own code, so '7' gives 0x37, which is Key_7. No Shift is
    // reported for capitals; the event's text carries the case.
    const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&window, &release);
  }
  QCoreApplication::processEvents();
}

QString activeFocusName(const QQuickWindow& window) {
  const QQuickItem* item = window.activeFocusItem();
  return item ? item->objectName() : QString();
}

// Alpha is not compared. The limit is inclusive: at a tolerance of 24, channels of 100 and 124
// match, 100 and 125 do not.
bool nearColour(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor centreColour(QQuickWindow& window) {
  const QImage image = window.grabWindow();
  if (image.isNull()) return {};
  // The centre comes from the image's size, not the window's, since a scaled display grabs more
  // pixels than the window's logical size.
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Unlike drawnItems(), this counts the root itself and also finds invisible items.
QList<QQuickItem*> visualItemsNamed(QQuickItem* root, const QString& name) {
  QList<QQuickItem*> found;
  if (!root) return found;
  if (root->objectName() == name) found << root;
  for (QQuickItem* child : root->childItems()) found << visualItemsNamed(child, name);
  return found;
}

}  // namespace tarvio::test
