#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/models/record_list_model.h"

namespace tarvio::radio {

// One chip of the radio's mode strip.
struct RadioModeChipRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString focusLabel MEMBER focusLabel)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString label;
  QString focusLabel;  // "radioMode_<i>", "radioAction_0" (Sort), "radioAction_1" (reload)
  QString icon;        // a RadioBarIcon kind
  bool selected = false;

  bool operator==(const RadioModeChipRow&) const = default;
};

// The strip of the six browse-mode chips, then "Sort" and "Reîncarcă", for a remote: Left and
// Right step along it and a step onto a mode chip chooses that mode at once; Left on the first
// chip hands focus to the shell's rail; Right on the last is consumed. Only key presses move:
// a held arrow chooses at most the mode of its first press. The modes are those of
// RadioBrowserViewModel::Mode, in chip order.
class RadioModeChipsBarViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::ui::RecordListModelBase* chips READ chips CONSTANT)
  Q_PROPERTY(int selectedMode READ selectedMode WRITE setSelectedMode NOTIFY selectedModeChanged)
  // The chip that asks for focus when the strip appears: the selected mode's.
  Q_PROPERTY(int autofocusIndex READ selectedMode NOTIFY selectedModeChanged)
  // The warm focus colour of every radio control.
  Q_PROPERTY(QColor ringColor READ ringColor CONSTANT)
  Q_PROPERTY(int sortIndex READ sortIndex CONSTANT)

 public:
  static constexpr int kModeCount = 6;
  static constexpr int kSortIndex = kModeCount;
  static int sortIndex() { return kSortIndex; }
  static constexpr int kRefreshIndex = kModeCount + 1;
  // What a key on a chip does: not handled, handled in place, or focus to that chip.
  static constexpr int kIgnored = -1;
  static constexpr int kHandled = -2;

  explicit RadioModeChipsBarViewModel(QObject* parent = nullptr);

  ui::RecordListModelBase* chips() { return &m_chips; }
  const ui::RecordListModel<RadioModeChipRow>& chipRows() const { return m_chips; }
  int selectedMode() const { return m_selectedMode; }
  void setSelectedMode(int mode);
  static QColor ringColor();

  // The key `key` on chip `index`: the chip to focus (its mode chosen first when it is a mode
  // chip), kHandled or kIgnored.
  Q_INVOKABLE int key(int index, int key, bool autoRepeat);
  // OK or a click on a chip.
  Q_INVOKABLE void press(int index);

 signals:
  void selectedModeChanged();
  void modeChosen(int mode);
  void sortRequested();
  void refreshRequested();

 private:
  int goTo(int index, bool select);
  void rebuild();

  int m_selectedMode = 0;
  ui::RecordListModel<RadioModeChipRow> m_chips;
};

}  // namespace tarvio::radio
