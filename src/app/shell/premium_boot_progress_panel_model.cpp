/*
 * Turns a boot progress from 0 to 1 and a clock into the look of four section badges. The static
 * functions calculate from one threshold table, while the object stores progress, seconds and
 * labels and emits changed when a setter brings a different value. sections() reads these three
 * and works out every badge anew on each call. Progress is stored as given and brought into range
 * only where it is used.
 */
#include "shell/premium_boot_progress_panel_model.h"

#include <algorithm>
#include <cmath>

#include <QVariantMap>

#include "ui/strings/app_strings.h"

namespace tarvio::shell {
namespace {

struct SectionLook {
  const char* name;
  double loading;
  double done;
  QRgb colour;
};

// Rows are found by the section's numeric value, so they must stand in the enum's order.
// Neighbouring spans overlap: at 0.40 auth is done, liveTv and movies load, and series waits.
constexpr std::array<SectionLook, 4> kLooks = {{
    {"auth", 0.0, 0.20, 0xFFF5A623},
    {"liveTv", 0.18, 0.42, 0xFF5EC8FF},
    {"movies", 0.38, 0.64, 0xFF9B59FF},
    {"series", 0.58, 0.86, 0xFFE31C23},
}};

const SectionLook& look(PremiumBootProgressPanelModel::Section section) {
  return kLooks[static_cast<std::size_t>(section)];
}

double clampedProgress(double progress) {
  // NaN is caught first because clamp would pass it on, and percentAt would then round it to an
  // integer.
  return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

}  // namespace

PremiumBootProgressPanelModel::PremiumBootProgressPanelModel(QObject* parent) : QObject(parent) {
  const ui::AppStrings strings;
  m_labels = {strings.bootSectionAuth(), strings.bootSectionLiveTv(), strings.bootSectionMovies(),
              strings.bootSectionSeries()};
}

double PremiumBootProgressPanelModel::loadingThreshold(Section section) {
  return look(section).loading;
}

double PremiumBootProgressPanelModel::doneThreshold(Section section) { return look(section).done; }

QColor PremiumBootProgressPanelModel::colour(Section section) {
  return QColor::fromRgba(look(section).colour);
}

const char* PremiumBootProgressPanelModel::name(Section section) { return look(section).name; }

const char* PremiumBootProgressPanelModel::stateName(State state) {
  switch (state) {
    case State::waiting:
      return "waiting";
    case State::loading:
      return "loading";
    case State::done:
      return "done";
  }
  return "waiting";
}

PremiumBootProgressPanelModel::State PremiumBootProgressPanelModel::stateAt(Section section,
                                                                            double progress) {
  const double p = clampedProgress(progress);
  // Done is tested first, since a progress past that threshold is past the loading one too.
  if (p >= doneThreshold(section)) return State::done;
  if (p >= loadingThreshold(section)) return State::loading;
  return State::waiting;
}

bool PremiumBootProgressPanelModel::connectorLitAt(Section section, double progress) {
  // auth's loading threshold is 0, so without the exclusion its connector would be lit from the
  // start.
  return section != Section::auth && clampedProgress(progress) >= loadingThreshold(section);
}

QString PremiumBootProgressPanelModel::percentAt(double progress) {
  // Rounds to the nearest whole number: 0.426 reads 43%, and 0.996 already reads 100%.
  return QString::number(static_cast<int>(std::lround(100 * clampedProgress(progress)))) +
         QLatin1Char('%');
}

double PremiumBootProgressPanelModel::pulseAt(State state, double seconds) {
  if (state != State::loading) return 1;
  // Swings between 0.55 and 1 about every two seconds (2π / 3.2). A loading badge's level thus
  // runs from about 0.30 to 0.55, staying between those of waiting and done.
  return 0.55 + 0.45 * (0.5 + 0.5 * std::sin(3.2 * seconds));
}

double PremiumBootProgressPanelModel::levelAt(State state, double seconds) {
  switch (state) {
    case State::waiting:
      return 0.28;
    case State::loading:
      return 0.55 * pulseAt(state, seconds);
    case State::done:
      return 0.95;
  }
  return 0.28;
}

double PremiumBootProgressPanelModel::connectorOpacityAt(double seconds) {
  return 0.55 + 0.08 * std::sin(2.5 * seconds);
}

void PremiumBootProgressPanelModel::setProgress(double progress) {
  if (progress == m_progress) return;
  // Stored before the signal, so a listener that calls sections() gets the new state.
  m_progress = progress;
  emit changed();
}

void PremiumBootProgressPanelModel::setSeconds(double seconds) {
  if (seconds == m_seconds) return;
  m_seconds = seconds;
  emit changed();
}

void PremiumBootProgressPanelModel::setLabels(const QStringList& labels) {
  if (labels == m_labels) return;
  m_labels = labels;
  emit changed();
}

QVariantList PremiumBootProgressPanelModel::sections() const {
  QVariantList out;
  for (std::size_t i = 0; i < kSections.size(); ++i) {
    const Section section = kSections[i];
    const State state = stateAt(section, m_progress);
    // A label list shorter than the sections leaves the remaining labels empty; surplus labels are
    // ignored.
    const auto index = static_cast<qsizetype>(i);
    out.append(QVariantMap{
        {QStringLiteral("name"), QString::fromLatin1(name(section))},
        {QStringLiteral("label"), index < m_labels.size() ? m_labels[index] : QString()},
        {QStringLiteral("colour"), colour(section)},
        {QStringLiteral("state"), QString::fromLatin1(stateName(state))},
        {QStringLiteral("level"), levelAt(state, m_seconds)},
        {QStringLiteral("pulse"), pulseAt(state, m_seconds)},
        {QStringLiteral("connectorLit"), connectorLitAt(section, m_progress)},
    });
  }
  return out;
}

}  // namespace tarvio::shell
