/*
 * Builds the chips and the row list of the radio options from the browse state, and passes choices
 * on to the browse notifier or the radio screen's view model. States are stored at all times, but
 * the lists are built only while active and emptied when that ends. One decision, drill(), says
 * whether the rows are countries, genres or stations; building, the loading flag and row
 * activation all ask it, so they agree. A chosen row is an index into the records kept by the last
 * rebuild.
 */
#include "radio/radio_fullscreen_options_view_model.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QCoro/QCoroTask>

#include "playback/controllers/controller_steps.h"
#include "radio/radio_browser_ui_notifier.h"
#include "radio/radio_genre_labels.h"
#include "radio/radio_providers.h"
#include "radio/radio_quietly.h"
#include "radio/radio_screen_view_model.h"
#include "support/state/provider_container.h"

namespace tarvio::radio {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

struct ModeChip {
  RadioBrowserBrowseMode mode;
  const char* label;
};
// The table gives both the order of the chips and the meaning of the index in chooseMode(), so
// entries can be reordered here without touching the enum. The same holds for the two tables
// below.
constexpr ModeChip kModes[] = {
    {RadioBrowserBrowseMode::top, "Top"},        {RadioBrowserBrowseMode::countries, "Țări"},
    {RadioBrowserBrowseMode::genres, "Genuri"},  {RadioBrowserBrowseMode::rds, "RDS Station"},
    {RadioBrowserBrowseMode::recent, "Recente"}, {RadioBrowserBrowseMode::favorites, "Favorite"},
};

struct CodecChip {
  RadioCodecFilter filter;
  const char* label;
};
constexpr CodecChip kCodecs[] = {
    {RadioCodecFilter::any, "Orice codec"}, {RadioCodecFilter::aac, "AAC"},
    {RadioCodecFilter::mp3, "MP3"},         {RadioCodecFilter::flac, "FLAC"},
    {RadioCodecFilter::aacPlus, "AAC+"},    {RadioCodecFilter::ogg, "OGG"},
};

struct BitrateChip {
  RadioBitrateFilter filter;
  const char* label;
};
// Labels such as "≤64" are not plain ASCII, so rebuild() reads them as UTF-8.
constexpr BitrateChip kBitrates[] = {
    {RadioBitrateFilter::any, "Orice bitrate"}, {RadioBitrateFilter::upTo64, "≤64"},
    {RadioBitrateFilter::around128, "128"},     {RadioBitrateFilter::around192, "192"},
    {RadioBitrateFilter::from256, "256+"},
};

}  // namespace

RadioFullscreenOptionsViewModel::RadioFullscreenOptionsViewModel(QObject* parent)
    : QObject(parent) {}

// Stores both without building anything. Either may be null: the actions that need the missing one
// then do nothing.
void RadioFullscreenOptionsViewModel::attach(support::state::ProviderContainer* container,
                                             RadioScreenViewModel* page) {
  m_container = container;
  m_page = page;
}

void RadioFullscreenOptionsViewModel::setActive(bool active) {
  if (m_active == active) return;
  // Set before rebuild(), which uses it to choose between filling and emptying the lists.
  m_active = active;
  rebuild();
}

void RadioFullscreenOptionsViewModel::setState(const RadioBrowserUiState& state) {
  // Kept even while inactive, so the next activation builds from the latest state.
  m_state = state;
  if (m_active) rebuild();
}

// Countries and genres are listed only until one is chosen: genres mode without a tag gives the
// genres, and with "rock" chosen it gives stations. All other modes show stations at once.
RadioFullscreenOptionsViewModel::Drill RadioFullscreenOptionsViewModel::drill() const {
  if (m_state.mode == RadioBrowserBrowseMode::countries && !m_state.selectedCountry) {
    return Drill::countries;
  }
  if (m_state.mode == RadioBrowserBrowseMode::genres && !m_state.selectedTag) {
    return Drill::genres;
  }
  return Drill::stations;
}

void RadioFullscreenOptionsViewModel::rebuild() {
  if (!m_active) {
    // The record copies go together with the rows, so an index that arrives late finds nothing to
    // act on.
    m_visible.clear();
    m_countries.clear();
    m_tags.clear();
    m_modes.setRows({});
    m_codecs.setRows({});
    m_bitrates.setRows({});
    m_rows.setRows({});
    emit changed();
    return;
  }
  // Filled whichever list is shown, because the footer counts stations even above a list of
  // countries.
  m_visible = m_state.visibleStations();
  std::vector<RadioOptionChipRow> modes;
  for (const auto& chip : kModes) {
    modes.push_back(
        {.label = QString::fromUtf8(chip.label), .selected = chip.mode == m_state.mode});
  }
  m_modes.setRows(std::move(modes));
  std::vector<RadioOptionChipRow> codecs;
  for (const auto& chip : kCodecs) {
    codecs.push_back(
        {.label = QString::fromUtf8(chip.label), .selected = chip.filter == m_state.codecFilter});
  }
  m_codecs.setRows(std::move(codecs));
  std::vector<RadioOptionChipRow> bitrates;
  for (const auto& chip : kBitrates) {
    bitrates.push_back(
        {.label = QString::fromUtf8(chip.label), .selected = chip.filter == m_state.bitrateFilter});
  }
  m_bitrates.setRows(std::move(bitrates));

  std::vector<RadioOptionRow> rows;
  // Both are emptied first, so records of an earlier list do not outlive a change of drill.
  m_countries.clear();
  m_tags.clear();
  switch (drill()) {
    case Drill::countries:
      // During a load the records stay empty too, not just the rows, so activateRow() has no old
      // country to select.
      if (!m_state.isLoadingNav) m_countries = m_state.visibleCountries();
      for (const auto& c : m_countries) {
        rows.push_back({.leading = qs(c.flagEmoji()),
                        .icon = {},
                        .title = qs(c.name),
                        .subtitle = QString::number(c.stationcount)});
      }
      break;
    case Drill::genres:
      if (!m_state.isLoadingNav) m_tags = m_state.visibleTags();
      for (const auto& t : m_tags) {
        QString count = QString::number(t.stationcount);
        // A genre without stations shows "0", but the "manele" entry, which visibleTags() can add
        // with count 0, shows a star instead. A count of 12 shows as "12".
        if (t.stationcount < 1) {
          count = isManeleSpecialGenre(t) ? QStringLiteral("★") : QStringLiteral("0");
        }
        rows.push_back({.leading = {},
                        .icon = qs(radioGenreIcon(t.name)),
                        .title = qs(radioGenreTitleCase(t.name)),
                        .subtitle = count});
      }
      break;
    case Drill::stations:
      if (m_state.isLoadingStations) break;
      // The rows are a capped prefix of the visible stations, so row i is always m_visible[i]. The
      // explicit size_t lets std::min compare a size with the cap.
      for (std::size_t i = 0; i < std::min<std::size_t>(m_visible.size(), kMaxStationRows); ++i) {
        const auto& s = m_visible[i];
        // A bitrate of 128 with codec MP3 reads "128 kbps · MP3"; with bitrate 0 only "MP3" is
        // left, and with neither the subtitle is empty.
        QStringList parts;
        if (s.bitrate > 0) parts << QString::number(s.bitrate) + QStringLiteral(" kbps");
        if (!s.codec.empty()) parts << qs(s.codec);
        rows.push_back({.leading = qs(s.flagEmoji()),
                        .icon = {},
                        .title = qs(s.name),
                        .subtitle = parts.join(QStringLiteral(" · "))});
      }
      break;
  }
  m_rows.setRows(std::move(rows));
  emit changed();
}

bool RadioFullscreenOptionsViewModel::loading() const {
  // Country and genre lists wait on the navigation flag, station lists on their own.
  return drill() == Drill::stations ? m_state.isLoadingStations : m_state.isLoadingNav;
}

// The mode must match as well as the selection, so a country still selected in another mode gives
// no chip. The text is empty when there is nothing to go back from.
QString RadioFullscreenOptionsViewModel::backChip() const {
  if (m_state.mode == RadioBrowserBrowseMode::countries && m_state.selectedCountry) {
    return QStringLiteral("← ") + qs(m_state.selectedCountry->name);
  }
  if (m_state.mode == RadioBrowserBrowseMode::genres && m_state.selectedTag) {
    return QStringLiteral("← ") + qs(radioGenreTitleCase(m_state.selectedTag->name));
  }
  return {};
}

QString RadioFullscreenOptionsViewModel::footer() const {
  // While inactive m_visible is empty, so the stations are counted from the state. The number
  // includes stations beyond the row cap.
  return QString::number(m_active ? m_visible.size() : m_state.visibleStations().size()) +
         QStringLiteral(" posturi în listă zap");
}

void RadioFullscreenOptionsViewModel::chooseMode(int index) {
  // The index is checked before the table is read, so one outside the chips is ignored.
  if (!m_container || index < 0 || index >= static_cast<int>(std::size(kModes))) return;
  auto& ui = m_container->notifier(radioBrowserUiProvider);
  playback::runDetached(radioQuietly(ui.setMode(kModes[index].mode)));
}

void RadioFullscreenOptionsViewModel::chooseCodec(int index) {
  if (!m_container || index < 0 || index >= static_cast<int>(std::size(kCodecs))) return;
  // The filter setters are plain calls, unlike setMode(), which returns a task and has to be run
  // detached.
  m_container->notifier(radioBrowserUiProvider).setCodecFilter(kCodecs[index].filter);
}

void RadioFullscreenOptionsViewModel::chooseBitrate(int index) {
  if (!m_container || index < 0 || index >= static_cast<int>(std::size(kBitrates))) return;
  m_container->notifier(radioBrowserUiProvider).setBitrateFilter(kBitrates[index].filter);
}

void RadioFullscreenOptionsViewModel::activateRow(int row) {
  if (!m_container || row < 0) return;
  auto& ui = m_container->notifier(radioBrowserUiProvider);
  const auto at = static_cast<std::size_t>(row);
  switch (drill()) {
    case Drill::countries:
      // Checked against the records, not the rows, since the list may have been replaced or
      // emptied since it was drawn.
      if (at < m_countries.size())
        playback::runDetached(radioQuietly(ui.selectCountry(m_countries[at])));
      break;
    case Drill::genres:
      if (at < m_tags.size()) playback::runDetached(radioQuietly(ui.selectTag(m_tags[at])));
      break;
    case Drill::stations:
      // The cap is checked again because m_visible can hold more stations than there are rows.
      if (m_page && at < m_visible.size() && at < static_cast<std::size_t>(kMaxStationRows)) {
        playback::runDetached(radioQuietly(m_page->playStationNow(m_visible[at])));
      }
      break;
  }
}

void RadioFullscreenOptionsViewModel::drillBack() {
  if (!m_container) return;
  auto& ui = m_container->notifier(radioBrowserUiProvider);
  // Only the selection of the current mode is cleared; a mode without a drill leaves both as they
  // are.
  if (m_state.mode == RadioBrowserBrowseMode::countries) ui.clearCountrySelection();
  if (m_state.mode == RadioBrowserBrowseMode::genres) ui.clearTagSelection();
}

void RadioFullscreenOptionsViewModel::openSort() {
  if (m_page) m_page->openSortPicker();
}

void RadioFullscreenOptionsViewModel::refresh() {
  // The page may have no browser, and then nothing is reloaded.
  if (m_page && m_page->browser()) m_page->browser()->refresh();
}

}  // namespace tarvio::radio
