/*
 * Keeps a list model of four boot badges in step with a progress, a clock and a set of labels. A
 * setter that gets a different value stores it and calls update, which derives each badge through
 * the static functions, replaces the rows and then emits changed. The constructor ends with the
 * same step, so the list is filled before anything is set.
 */
#include "shell/premium_boot_progress_panel_view_model.h"

#include <algorithm>
#include <cmath>

#include "ui/strings/app_strings.h"

namespace tarvio::shell {
namespace {

struct SectionLook {
  const char* name;
  double loading;
  double done;
  QRgb colour;
};

constexpr std::array<SectionLook, 4> kLooks = {{
    {"auth", 0.0, 0.20, 0xFFF5A623},
    {"liveTv", 0.18, 0.42, 0xFF5EC8FF},
    {"movies", 0.38, 0.64, 0xFF9B59FF},
    {"series", 0.58, 0.86, 0xFFE31C23},
}};

const SectionLook& look(PremiumBootProgressPanelViewModel::Section section) {
  // The cast is the row index: Section and kLooks must keep the same order, and a value outside
  // the enum would read past the array.
  return kLooks[static_cast<std::size_t>(section)];
}

double clampedProgress(double progress) {
  // Values outside the range end at 0 or 1, and NaN counts as a boot that has not begun.
  return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

}  // namespace

PremiumBootProgressPanelViewModel::PremiumBootProgressPanelViewModel(QObject* parent)
    : QObject(parent) {
  const ui::AppStrings strings;
  m_labels = {strings.bootSectionAuth(), strings.bootSectionLiveTv(), strings.bootSectionMovies(),
              strings.bootSectionSeries()};
  update();
}

double PremiumBootProgressPanelViewModel::loadingThreshold(Section section) {
  return look(section).loading;
}

double PremiumBootProgressPanelViewModel::doneThreshold(Section section) {
  return look(section).done;
}

QColor PremiumBootProgressPanelViewModel::colour(Section section) {
  // fromRgba also takes the alpha byte from the table, which is 0xFF, opaque, in all four rows.
  return QColor::fromRgba(look(section).colour);
}

const char* PremiumBootProgressPanelViewModel::name(Section section) { return look(section).name; }

const char* PremiumBootProgressPanelViewModel::stateName(State state) {
  switch (state) {
    case State::Waiting:
      return "waiting";
    case State::Loading:
      return "loading";
    case State::Done:
      return "done";
  }
  return "waiting";
}

PremiumBootProgressPanelViewModel::State PremiumBootProgressPanelViewModel::stateAt(
    Section section, double progress) {
  const double p = clampedProgress(progress);
  if (p >= doneThreshold(section)) return State::Done;
  // Two sections can load at once: at 0.19 auth is still short of its 0.20 while liveTv has passed
  // its 0.18.
  if (p >= loadingThreshold(section)) return State::Loading;
  return State::Waiting;
}

bool PremiumBootProgressPanelViewModel::connectorLitAt(Section section, double progress) {
  return section != Section::auth && clampedProgress(progress) >= loadingThreshold(section);
}

QString PremiumBootProgressPanelViewModel::percentAt(double progress) {
  return QString::number(static_cast<int>(std::lround(100 * clampedProgress(progress)))) +
         QLatin1Char('%');
}

double PremiumBootProgressPanelViewModel::pulseAt(State state, double seconds) {
  if (state != State::Loading) return 1;
  return 0.55 + 0.45 * (0.5 + 0.5 * std::sin(3.2 * seconds));
}

double PremiumBootProgressPanelViewModel::levelAt(State state, double seconds) {
  switch (state) {
    case State::Waiting:
      return 0.28;
    case State::Loading:
      // At clock 0 the pulse is 0.775, so the level starts near 0.43.
      return 0.55 * pulseAt(state, seconds);
    case State::Done:
      return 0.95;
  }
  return 0.28;
}

double PremiumBootProgressPanelViewModel::connectorOpacityAt(double seconds) {
  // Ranges from 0.47 to 0.63 and takes no account of whether a connector is lit; connectorLitAt
  // decides that.
  return 0.55 + 0.08 * std::sin(2.5 * seconds);
}

void PremiumBootProgressPanelViewModel::setProgress(double progress) {
  if (progress == m_progress) return;
  m_progress = progress;
  update();
}

void PremiumBootProgressPanelViewModel::setSeconds(double seconds) {
  if (seconds == m_seconds) return;
  m_seconds = seconds;
  // A clock step rebuilds all four rows, since level and pulse depend on it.
  update();
}

void PremiumBootProgressPanelViewModel::setLabels(const QStringList& labels) {
  if (labels == m_labels) return;
  m_labels = labels;
  update();
}

void PremiumBootProgressPanelViewModel::update() {
  std::vector<PremiumBootSection> out;
  for (std::size_t i = 0; i < kSections.size(); ++i) {
    const Section section = kSections[i];
    const State state = stateAt(section, m_progress);
    const auto index = static_cast<qsizetype>(i);
    // Designated initialisers must follow the order in which PremiumBootSection declares its
    // fields.
    out.push_back({.name = QString::fromLatin1(name(section)),
                   .label = index < m_labels.size() ? m_labels[index] : QString(),
                   .colour = colour(section),
                   .state = state,
                   .level = levelAt(state, m_seconds),
                   .pulse = pulseAt(state, m_seconds),
                   .connectorLit = connectorLitAt(section, m_progress)});
  }
  // The rows go in before the signal, so a listener that reads sections() finds them matching the
  // new values.
  m_sections.setRows(std::move(out));
  emit changed();
}

}  // namespace tarvio::shell
