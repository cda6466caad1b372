// A key press in the open search bar until the screen's changed(text) handler runs, offscreen:
// 1,000 letters (each deleted again, unmeasured). Prints median and worst (target: median <= 1
// ms; the bar adds no delay of its own to the screen's filter).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "ui/controls/tv_deferred_search_bar_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// The `bar` alias lets main() fetch the search bar as a property of the root instead of walking
// the item tree. The hint holds a non-ASCII letter, so this source must stay UTF-8, the encoding
// QML expects.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  property alias bar: searchBar
  width: 1280; height: 720
  AppPaletteScope.themeId: "dark_blue"
  TvTextController { id: ctl }
  TvDeferredSearchBar { id: searchBar; width: 600; controller: ctl; hintText: "Căutare filme" }
}
)";

// sendEvent() delivers on the caller's stack, so handlers that run directly have finished when
// this returns. Posting the events would add the event queue to the measured time.
void send(QQuickWindow& window, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&window, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&window, &release);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Both variables are read while the application and its first window start, so they must be set
  // before `app`. Values already in the environment win.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData(kScene, QUrl(QStringLiteral("qrc:/bench.qml")));
  std::unique_ptr<QObject> root(component.create());
  auto* item = qobject_cast<QQuickItem*>(root.get());
  if (item == nullptr) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  QQuickWindow window;
  window.resize(1280, 720);
  // This sets the visual parent only; `root` still owns the item.
  item->setParentItem(window.contentItem());
  window.show();
  auto* bar = item->property("bar").value<QQuickItem*>();
  QMetaObject::invokeMethod(bar, "openSearch");
  for (int i = 0; i < 50 && !bar->property("isOpen").toBool(); ++i)
    QCoreApplication::processEvents();
  for (int i = 0; i < 200; ++i) {
    window.update();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (window.activeFocusItem() && window.activeFocusItem()->objectName() == "searchField") break;
  }
  // The loop above also ends after 200 rounds without the focus, and keys sent then would not
  // reach the field.
  if (!window.activeFocusItem() || window.activeFocusItem()->objectName() != "searchField") {
    std::fprintf(stderr, "the search field never took the focus\n");
    return 1;
  }

  // The screen's handler runs inside the bar's changed(text); this one is connected after it.
  auto* state = qobject_cast<tarvio::ui::TvDeferredSearchBarState*>(
      bar->property("barState").value<QObject*>());
  Clock::time_point reported;
  int reports = 0;
  QObject::connect(state, &tarvio::ui::TvDeferredSearchBarState::changed, &window,
                   [&](const QString&) {
                     reported = Clock::now();
                     ++reports;
                   });
  std::vector<double> ms;
  for (int i = 0; i < 1000; ++i) {
    const QChar letter(u'a' + i % 26);
    const auto start = Clock::now();
    send(window, Qt::Key_A + i % 26, QString(letter));
    // Takes the handler's own stamp, so whatever send() does after the report is left out.
    ms.push_back(std::chrono::duration<double, std::milli>(reported - start).count());
    // Empties the field again, so each letter meets the same state, and causes the round's second
    // report.
    send(window, Qt::Key_Backspace, QString());
    if (i % 50 == 0) QCoreApplication::processEvents();
  }
  // One report per letter and one per deletion make 2 × 1,000. A lost report would leave
  // `reported` older than `start` and give a negative time, so the run fails instead.
  if (reports != 2000) {
    std::fprintf(stderr, "expected 2000 reports, got %d\n", reports);
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  // Of 1,000 sorted samples the median is ms[500], the upper of the middle pair. Missing the
  // target does not change the exit code.
  std::printf("%-44s median %8.4f ms  worst %8.4f ms  (target: median <= 1.0 ms)\n",
              "search bar key to changed(text), 1,000 keys", ms[ms.size() / 2], ms.back());
  return 0;
}
