#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "radio/radio_browser_ui_state.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::radio {

class RadioScreenViewModel;

// A chip of the options panel.
struct RadioOptionChipRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString label;
  bool selected = false;

  bool operator==(const RadioOptionChipRow&) const = default;
};

// A row of the panel's drill-down list: a country, a genre or a station.
struct RadioOptionRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString leading MEMBER leading)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)

 public:
  QString leading;  // a flag; empty for a genre
  QString icon;     // a genre's RadioBarIcon kind
  QString title;
  QString subtitle;

  bool operator==(const RadioOptionRow&) const = default;
};

// The full-screen view's side panel ("Opțiuni"): the mode, codec and bitrate chips over the
// browse state, Sort and Reload, and the drill-down through countries, genres and up to 80
// stations; its footer counts the stations the view zaps through. Its rows are kept only while
// it is shown. Fixed Romanian texts.
class RadioFullscreenOptionsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The options panel belongs to the full-screen view.")
  Q_PROPERTY(tarvio::ui::RecordListModelBase* modes READ modes CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* codecs READ codecs CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* bitrates READ bitrates CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rows CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString backChip READ backChip NOTIFY changed)
  Q_PROPERTY(QString footer READ footer NOTIFY changed)

 public:
  static constexpr int kMaxStationRows = 80;

  explicit RadioFullscreenOptionsViewModel(QObject* parent = nullptr);

  void attach(support::state::ProviderContainer* container, RadioScreenViewModel* page);
  // Shown or not: hidden, it keeps no rows.
  void setActive(bool active);
  void setState(const RadioBrowserUiState& state);

  ui::RecordListModelBase* modes() { return &m_modes; }
  ui::RecordListModelBase* codecs() { return &m_codecs; }
  ui::RecordListModelBase* bitrates() { return &m_bitrates; }
  ui::RecordListModelBase* rows() { return &m_rows; }
  const ui::RecordListModel<RadioOptionChipRow>& modeRows() const { return m_modes; }
  const ui::RecordListModel<RadioOptionChipRow>& codecRows() const { return m_codecs; }
  const ui::RecordListModel<RadioOptionRow>& drillRows() const { return m_rows; }
  // The drill-down list waits for its lists.
  bool loading() const;
  // "← " and the chosen country or genre; empty without one.
  QString backChip() const;
  // The visible stations' count and " posturi în listă zap".
  QString footer() const;

  Q_INVOKABLE void chooseMode(int index);
  Q_INVOKABLE void chooseCodec(int index);
  Q_INVOKABLE void chooseBitrate(int index);
  // OK on a drill-down row: a country or genre is chosen, a station plays (the panel stays).
  Q_INVOKABLE void activateRow(int row);
  // The back chip: the country or genre list again.
  Q_INVOKABLE void drillBack();
  Q_INVOKABLE void openSort();
  Q_INVOKABLE void refresh();

 signals:
  void changed();

 private:
  enum class Drill { countries, genres, stations };
  Drill drill() const;
  void rebuild();

  support::state::ProviderContainer* m_container = nullptr;
  QPointer<RadioScreenViewModel> m_page;
  RadioBrowserUiState m_state;
  std::vector<RadioBrowserStation> m_visible;
  std::vector<RadioBrowserCountry> m_countries;
  std::vector<RadioBrowserTag> m_tags;
  bool m_active = false;
  ui::RecordListModel<RadioOptionChipRow> m_modes;
  ui::RecordListModel<RadioOptionChipRow> m_codecs;
  ui::RecordListModel<RadioOptionChipRow> m_bitrates;
  ui::RecordListModel<RadioOptionRow> m_rows;
};

}  // namespace tarvio::radio
