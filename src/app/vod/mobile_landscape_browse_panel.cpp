/*
 * Turns the labels and playing index it is given into list rows followed by one changed signal,
 * and hands presses back through two optional callbacks.
 */
#include "vod/mobile_landscape_browse_panel.h"

#include <algorithm>
#include <utility>

#include "ui/qml_app_strings.h"
#include "ui/strings/app_strings.h"

namespace tarvio::vod {

MobileLandscapeBrowsePanel::MobileLandscapeBrowsePanel(Actions actions, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)) {}

void MobileLandscapeBrowsePanel::setInputs(QString title, std::vector<QString> labels,
                                           int currentIndex) {
  m_title = std::move(title);
  m_currentIndex = currentIndex;
  std::vector<LandscapeBrowseRow> rows;
  rows.reserve(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int index = static_cast<int>(i);
    // An index outside the list, such as -1, marks no row as current.
    rows.push_back({std::move(labels[i]), index, index == currentIndex});
  }
  m_rows.setRows(std::move(rows));
  emit changed();
}

QString MobileLandscapeBrowsePanel::title() const {
  // A title of spaces only counts as blank; any other comes back untrimmed.
  if (!m_title.trimmed().isEmpty()) return m_title;
  return ui::QmlAppStrings::instance()->strings().movies();
}

double MobileLandscapeBrowsePanel::panelWidth(double screenWidth) {
  // A width of 700 gives 294; 500 gives 210, raised to 220; 1000 gives 420, cut to 360.
  return std::clamp(screenWidth * kWidthFraction, kMinWidth, kMaxWidth);
}

void MobileLandscapeBrowsePanel::select(int index) {
  if (m_actions.select) m_actions.select(index);
}

void MobileLandscapeBrowsePanel::close() {
  if (m_actions.close) m_actions.close();
}

}  // namespace tarvio::vod
