// The UI foundation's hot paths, offscreen: 2,448 key x language lookups; a language change
// re-evaluating 500 bound texts; an arrow press among 2,000 focusable tiles until the next one
// has focus, and the directional pick alone. Prints median and worst of each (targets: lookups
// <= 1 ms, language change <= 16 ms, arrow press <= 2 ms, pick <= 0.1 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "host/font_rules.h"
#include "ui/controls/tv_focusable.h"
#include "ui/focus/directional_focus_picker.h"
#include "ui/qml_app_strings.h"
#include "ui/strings/app_ui_translations.h"

namespace {

using namespace tarvio;
using Clock = std::chrono::steady_clock;

struct Figures {
  double medianMs;
  double worstMs;
};

// Times each call separately, with no warm-up, so first-call costs land in the worst figure. For
// an even number of rounds the median is the upper of the two middle values: 200 rounds read index
// 100. At least one round is needed, since the result indexes the list.
Figures measure(int rounds, const std::function<void()>& round) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    round();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

void print(const char* what, Figures f, double targetMs) {
  std::printf("%-44s median %8.4f ms  worst %8.4f ms  (target <= %.1f ms)\n", what, f.medianMs,
              f.worstMs, targetMs);
}

// Returns null after printing the QML errors, so callers only have to test the pointer. The caller
// owns the root object, and the engine has to outlive it.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml) {
  QQmlComponent component(&engine);
  component.setData(qml, QUrl(QStringLiteral("qrc:/bench.qml")));
  std::unique_ptr<QObject> root(component.create());
  if (!root) std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The platform plugin is chosen when the application object is constructed, so this has to come
  // first. A value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));

  // Every key in every language.
  const QStringList keys = ui::AppUiTranslations::keys();
  const QStringList codes = {"ro", "en", "de", "es", "it", "fr",
                             "tr", "pt", "no", "ar", "pl", "ru"};
  // Summed and printed at the end so that the lookups have a used result and cannot be dropped as
  // dead work.
  qsizetype total = 0;
  print("2,448 key x language lookups",
        measure(200,
                [&] {
                  for (const QString& key : keys) {
                    for (const QString& code : codes)
                      total += ui::AppUiTranslations::t(code, key).size();
                  }
                }),
        1);

  // 500 texts bound to the singleton, then the language flips.
  QByteArray texts = "import QtQuick 2.15\nimport Tarvio.Ui 1.0\nItem {\n";
  for (int i = 0; i < 500; ++i) {
    // The keys wrap around when there are fewer than 500: with 204 keys, text 204 shows key 0
    // again.
    texts += "  Text { text: AppStrings." + keys[i % keys.size()].toUtf8() + " }\n";
  }
  texts += "}\n";
  auto textRoot = create(engine, texts);
  if (!textRoot) return 1;
  ui::QmlAppStrings* strings = ui::QmlAppStrings::instance();
  bool german = false;
  print("language change, 500 bound texts",
        measure(100,
                [&] {
                  // Flipping on each round makes every call a real change of language; setting the
                  // same one twice would not exercise the bindings.
                  german = !german;
                  strings->setLanguage(german ? data::AppUiLanguage::german
                                              : data::AppUiLanguage::romanian);
                }),
        16);
  // Removes the 500 bound texts before the focus measurements start.
  textRoot.reset();

  // 2,000 focusable tiles, 50 to a row, under the traversal root.
  QByteArray grid =
      "import QtQuick 2.15\nimport Tarvio.Ui 1.0\nTvTraversalRoot {\n  width: 6000; height: 4000\n"
      "  Repeater {\n    model: 2000\n    TvFocusable { x: (index % 50) * 110; y: Math.floor(index "
      "/ 50) * 90; width: 100; height: 80 }\n  }\n}\n";
  // 2,000 tiles at 50 to a row make 40 rows, which take up 5,500 by 3,600 and so fit the root's
  // 6,000 by 4,000.
  auto gridRoot = create(engine, grid);
  if (!gridRoot) return 1;
  QQuickWindow window;
  window.resize(1280, 720);
  auto* rootItem = qobject_cast<QQuickItem*>(gridRoot.get());
  // This sets only the visual parent; gridRoot still owns the item.
  rootItem->setParentItem(window.contentItem());
  window.show();
  QCoreApplication::processEvents();
  QList<ui::TvFocusable*> tiles;
  for (QQuickItem* child : rootItem->childItems()) {
    // The Repeater is itself a child item, so the cast keeps it out of the list.
    if (auto* tile = qobject_cast<ui::TvFocusable*>(child)) tiles.append(tile);
  }
  if (tiles.size() != 2000) {
    std::fprintf(stderr, "expected 2000 tiles, got %lld\n", static_cast<long long>(tiles.size()));
    return 1;
  }
  // Gives the first arrow press a tile to start from.
  tiles.front()->forceActiveFocus();
  int key = Qt::Key_Right;
  print("arrow press among 2,000 focusables",
        measure(200,
                [&] {
                  QQuickItem* before = window.activeFocusItem();
                  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                  // sendEvent delivers synchronously, so the focus compared on the next line is
                  // already the result of this press.
                  QCoreApplication::sendEvent(&window, &press);
                  // An unmoved focus turns the direction round. If each press moves one tile, 49
                  // presses cross a row and the 50th stays put, and that press is timed as well.
                  if (window.activeFocusItem() == before) {
                    key = key == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;  // the row's end
                  }
                }),
        2);

  std::vector<QRectF> rects;
  // Mapped once, outside the timing, so the last figure covers the pick alone.
  for (ui::TvFocusable* tile : tiles) rects.push_back(tile->mapRectToScene(tile->boundingRect()));
  // Index 1025 is row 20, column 25, in the middle of the grid, so there are candidates on all
  // sides.
  const QRectF from = rects[1025];
  int picked = 0;
  print("pick among 2,000 rectangles",
        measure(1000,
                [&] {
                  picked +=
                      ui::DirectionalFocusPicker::pick(from, ui::TvKey::arrowDown, rects, false)
                          .value_or(0);
                }),
        0.1);
  std::printf("(checksums %lld %d)\n", static_cast<long long>(total), picked);
  return 0;
}
