// The interface language switch under Xvfb at 1280 × 720 with Mesa: the program's own root,
// signed in to the loopback panel with the shell and the home loaded, then the language chosen
// again and again (English, German, Arabic, Russian, French, Romanian, …) through the
// preferences, as the language grid does. Measured from the choice to the swap of the first
// frame synchronised after the last shown text of the old language took its new text (the items
// are found by their texts before the switch), that is the first frame drawn in the new
// language. A theme switch over the same window in the same run is printed beside it (from the
// choice to the first frame synchronised after the preferences hold the new theme). Prints, per
// switch, the median, p95 and max of the rounds and the load average; target: a language switch
// within 150 ms.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include "bench_basics.h"
#include "data/options/app_theme_id.h"
#include "data/options/app_ui_language.h"
#include "frame/settings/app_preferences_provider.h"
#include "host/font_rules.h"
#include "playback/mpv_options.h"
#include "signed_in_session.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"
#include "ui/images/picture_loader.h"
#include "ui/strings/app_strings.h"
#include "ui/strings/ui_text_key.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kRounds = 12;
constexpr double kTargetMs = 150;

// The times of the window's syncs and swaps (the render thread's), to find the first frame
// that carries a change made on the UI thread.
class FrameTimes {
 public:
  explicit FrameTimes(QQuickWindow& window) {
    QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window, [this] { mark(m_syncs); },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [this] { mark(m_swaps); },
        Qt::DirectConnection);
  }
  // The swap that ended the first frame synchronised after `change`, if there was one yet.
  std::optional<Clock::time_point> firstSwapAfter(Clock::time_point change) const {
    const std::lock_guard lock(m_mutex);
    const auto sync =
        std::find_if(m_syncs.begin(), m_syncs.end(), [&](const auto& t) { return t >= change; });
    if (sync == m_syncs.end()) return std::nullopt;
    const auto swap =
        std::find_if(m_swaps.begin(), m_swaps.end(), [&](const auto& t) { return t >= *sync; });
    if (swap == m_swaps.end()) return std::nullopt;
    return *swap;
  }
  int swaps() const {
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_swaps.size());
  }

 private:
  void mark(std::vector<Clock::time_point>& into) {
    const std::lock_guard lock(m_mutex);
    into.push_back(Clock::now());
  }
  mutable std::mutex m_mutex;
  std::vector<Clock::time_point> m_syncs;
  std::vector<Clock::time_point> m_swaps;
};

// The shown items whose text is one of the old language's that reads otherwise in the new one,
// and when each of them first changed its text. Texts that never change (fixed texts that happen
// to match one of the language's) do not count.
class TextWatch : public QObject {
  Q_OBJECT

 public:
  TextWatch(QQuickWindow& window, const ui::AppStrings& from, const ui::AppStrings& to) {
    QSet<QString> changing;
    for (int i = 0; i < ui::kUiTextKeyCount; ++i) {
      const auto key = static_cast<ui::UiTextKey>(i);
      const QString before = from.text(key);
      if (!before.isEmpty() && before != to.text(key)) changing.insert(before);
    }
    collect(window.contentItem(), changing);
  }
  int watched() const { return m_watched; }
  int changed() const { return static_cast<int>(m_changedAt.size()); }
  // When the last of the texts that changed did.
  std::optional<Clock::time_point> lastChangeAt() const {
    std::optional<Clock::time_point> last;
    for (const auto& at : m_changedAt) {
      if (!last || at > *last) last = at;
    }
    return last;
  }

 public slots:
  void textChanged() {
    if (m_seen.contains(sender())) return;
    m_seen.insert(sender());
    m_changedAt.push_back(Clock::now());
  }

 private:
  void collect(QQuickItem* item, const QSet<QString>& changing) {
    if (!item || !item->isVisible()) return;
    const int index = item->metaObject()->indexOfProperty("text");
    if (index >= 0) {
      const QMetaProperty property = item->metaObject()->property(index);
      if (property.hasNotifySignal() && changing.contains(property.read(item).toString())) {
        ++m_watched;
        const int slot = metaObject()->indexOfSlot("textChanged()");
        QObject::connect(item, property.notifySignal(), this, metaObject()->method(slot));
      }
    }
    for (QQuickItem* child : item->childItems()) collect(child, changing);
  }

  int m_watched = 0;
  QSet<QObject*> m_seen;
  std::vector<Clock::time_point> m_changedAt;
};

bool spinUntil(const std::function<bool()>& done, int limitMs) {
  const auto start = Clock::now();
  while (!done()) {
    if (bench::msSince(start) > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

struct Figures {
  std::vector<double> ms;
  int missed = 0;
};

using tarvio::bench::percentile;

void print(const char* what, const Figures& f) {
  if (f.ms.empty()) {
    std::printf("  %-16s no frame drawn (%d missed)\n", what, f.missed);
    return;
  }
  std::printf("  %-16s median %6.1f ms  p95 %6.1f ms  max %6.1f ms  (%zu rounds, %d missed)\n",
              what, percentile(f.ms, 0.5), percentile(f.ms, 0.95),
              *std::max_element(f.ms.begin(), f.ms.end()), f.ms.size(), f.missed);
}

// One switch a round: `choose(round)` starts the change and gives when it showed (none when it
// did not); the time runs from the choice to the swap of the first frame synchronised after
// that, read once the page has settled.
using Shown = std::function<std::optional<Clock::time_point>()>;
Figures measure(FrameTimes& frames, const std::function<QCoro::Task<void>(int, Shown*)>& choose) {
  Figures out;
  for (int round = 0; round < kRounds; ++round) {
    Shown shown;
    const auto chosen = Clock::now();
    auto step = choose(round, &shown);
    support::blockingWait(std::move(step));
    std::optional<Clock::time_point> drawn;
    spinUntil(
        [&] {
          if (bench::msSince(chosen) < 500) return false;
          const auto at = shown();
          if (at) drawn = frames.firstSwapAfter(*at);
          return !at || drawn.has_value();
        },
        3000);
    if (drawn) {
      out.ms.push_back(std::chrono::duration<double, std::milli>(*drawn - chosen).count());
    } else {
      ++out.missed;
    }
    // Let the page settle before the next switch.
    bench::spin(200);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QGuiApplication::setApplicationName("language_switch_bench");
  playback::setMpvOptionOverrides({{"ao", "null"}});

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  ui::PictureLoader::installOn(engine, ui::PictureLoader::programLoader());
  auto* window = new QQuickWindow;  // the root's chrome closes it; deleted below
  window->setColor(Qt::black);
  int code = 0;
  {
    shot::SignedInSession session(engine, *window);
    QString error;
    if (!session.start(&error) || !session.go("/home", &error)) {
      std::printf("language_switch_bench: %s\n", qPrintable(error));
      code = 1;
    } else {
      window->setMinimumSize(QSize(1, 1));
      window->resize(kWidth, kHeight);
      FrameTimes frames(*window);
      spinUntil([&] { return frames.swaps() >= 2; }, 10000);
      // The home's lists and pictures arrive first.
      bench::spin(3000);
      auto& c = session.container();
      auto& preferences = c.notifier(frame::appPreferencesProvider);

      const data::AppUiLanguage languages[] = {
          data::AppUiLanguage::english, data::AppUiLanguage::german, data::AppUiLanguage::arabic,
          data::AppUiLanguage::russian, data::AppUiLanguage::french, data::AppUiLanguage::romanian};
      int watchedTexts = 0;
      std::unique_ptr<TextWatch> watch;
      const Figures languageFigures = measure(frames, [&](int round, Shown* shown) {
        const auto language = languages[round % std::size(languages)];
        watch = std::make_unique<TextWatch>(*window, c.read(frame::appStringsProvider),
                                            ui::AppStrings(language));
        *shown = [&] {
          watchedTexts = std::max(watchedTexts, watch->changed());
          return watch->lastChangeAt();
        };
        return preferences.setUiLanguage(language);
      });
      watch.reset();

      const data::AppThemeId themes[] = {data::AppThemeId::darkBlue, data::AppThemeId::lightPremium,
                                         data::AppThemeId::darkPremium};
      std::optional<Clock::time_point> themedAt;
      support::state::Subscription themed;
      const Figures themeFigures = measure(frames, [&](int round, Shown* shown) {
        const auto theme = themes[round % std::size(themes)];
        themedAt.reset();
        themed = c.listen(frame::appPreferencesProvider, [&, theme](const auto&, const auto& next) {
          if (!themedAt && next.preferences.appTheme == theme) themedAt = Clock::now();
        });
        *shown = [&] { return themedAt; };
        return preferences.setAppTheme(theme);
      });
      themed = {};

      std::printf("language_switch_bench: %d × %d, signed in, home shown (load %s)\n", kWidth,
                  kHeight, bench::loadAverage().c_str());
      std::printf("  from the choice to the first frame drawn with it:\n");
      std::printf("  (language: up to %d shown texts changed a round)\n", watchedTexts);
      print("language switch", languageFigures);
      print("theme switch", themeFigures);
      const double median = percentile(languageFigures.ms, 0.5);
      std::printf(
          "  target: language switch within %.0f ms: %s\n", kTargetMs,
          !languageFigures.ms.empty() && median <= kTargetMs ? "met (median)" : "NOT met (median)");
    }
  }
  delete window;
  return code;
}

#include "language_switch_bench.moc"
