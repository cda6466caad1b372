// The classic home under X (OpenGL, as the program draws): the cards, the continue card and 40
// genre rows of 20 posters; the keys walk down every lane and along each one. Prints, per key,
// the time from the press to the frame that shows it (median, 95th percentile, worst; target a
// frame within 16.7 ms, 60 fps) and the load average.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "bench_basics.h"
#include "home/home_genre_browse_section_view_model.h"
#include "host/font_rules.h"
#include "under_xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

QQuickItem* named(QQuickItem* item, const QString& name) {
  if (!item || item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = named(child, name)) return found;
  }
  return nullptr;
}

tarvio::data::HomeGenreBrowseData genreRows() {
  tarvio::data::HomeGenreBrowseData data;
  for (int r = 0; r < 40; ++r) {
    tarvio::data::HomeGenreBrowseRow row;
    row.label = "Genre " + std::to_string(r + 1);
    for (int i = 0; i < 20; ++i) {
      tarvio::data::VodStream movie;
      movie.streamId = r * 100 + i + 1;
      movie.name = "Movie " + std::to_string(movie.streamId);
      row.items.push_back({movie, std::nullopt});
    }
    data.rows.push_back(std::move(row));
  }
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  if (tarvio::bench::needsXvfb()) return tarvio::bench::runUnderXvfb(argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  std::printf("classic home; load average before: %s\n", tarvio::bench::loadAverage().c_str());

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tarvio/Home/HomeScreen.qml")));
  std::unique_ptr<QObject> root(component.create());
  auto* home = qobject_cast<QQuickItem*>(root.get());
  if (!home) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(1280, 720);
  home->setParentItem(window.contentItem());
  home->setSize(QSizeF(1280, 720));
  window.show();
  auto* section = named(home, QStringLiteral("homeGenreSection"));
  section->property("model").value<tarvio::home::HomeGenreBrowseSectionViewModel*>()->setSource(
      genreRows());
  tarvio::bench::spin(800);

  // Per key: from the press to the frame that shows its move.
  std::vector<double> frames;
  Clock::time_point pressed;
  bool waiting = false;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
    if (!waiting) return;
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
    waiting = false;
  });
  const auto press = [&](int key) {
    pressed = Clock::now();
    waiting = true;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
    window.update();
    tarvio::bench::spin(40);  // about a held key's repeat rate
  };
  press(Qt::Key_Down);  // the lower row of cards
  for (int lane = 0; lane < 40; ++lane) {
    press(Qt::Key_Down);
    for (int i = 0; i < 6; ++i) press(Qt::Key_Right);
  }
  std::sort(frames.begin(), frames.end());
  if (frames.empty()) {
    std::printf("no frames drawn\n");
    return 1;
  }
  const auto at = [&](double q) {
    return frames[static_cast<std::size_t>(q * (frames.size() - 1))];
  };
  std::printf(
      "walking 40 lanes, %zu keys, press to shown frame: median %.2f ms  p95 %.2f ms  worst %.2f "
      "ms  "
      "(target <= 16.7 ms, 60 fps)\n",
      frames.size(), at(0.5), at(0.95), frames.back());
  std::printf("load average after: %s\n", tarvio::bench::loadAverage().c_str());
  root.reset();
  return 0;
}
