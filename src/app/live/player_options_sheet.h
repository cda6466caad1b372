#pragma once

#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "live/player_menu_context.h"
#include "live/player_option_item.h"
#include "ui/models/record_list_model.h"

namespace tarvio::live {

// The players' options panel, "Opțiuni player": a dimmed modal layer with a compact list at the
// top centre. The first entry takes the focus; OK or a press on an entry closes the panel first
// and then runs the entry; Back or a press on the dimmed area closes it and runs nothing.
class PlayerOptionsSheet : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PlayerOptionsSheetState)
  QML_UNCREATABLE("Made by PlayerOptionsSheet::show")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* items READ itemsModel CONSTANT)
  Q_PROPERTY(double panelWidth READ panelWidth CONSTANT)
  Q_PROPERTY(double listHeight READ listHeight CONSTANT)
  Q_PROPERTY(double dim READ dim CONSTANT)

 public:
  static constexpr const char* kTitle = "Opțiuni player";
  static constexpr double kDim = 0.22;
  static constexpr double kMinWidth = 240;
  static constexpr double kMaxWidth = 352;
  static constexpr double kSideInset = 16;
  static constexpr double kTopInset = 10;
  static constexpr double kEntryHeight = 40;
  static constexpr double kMaxListShare = 0.42;

  PlayerOptionsSheet(std::vector<PlayerOptionItem> items, double screenWidth, double screenHeight,
                     QObject* parent = nullptr);

  // Shows the panel over the context's sheets; ends once it has closed and a chosen entry ran.
  static QCoro::Task<void> show(PlayerMenuContext context, std::vector<PlayerOptionItem> items);

  // The panel's width within the side insets, and its list's height (it scrolls beyond).
  static double panelWidthFor(double screenWidth);
  static double listHeightFor(std::size_t entries, double screenHeight);

  QString title() const { return QString::fromUtf8(kTitle); }
  ui::RecordListModelBase* itemsModel() { return &m_items; }
  const std::vector<PlayerOptionItem>& items() const { return m_items.rows(); }
  double panelWidth() const { return m_panelWidth; }
  double listHeight() const { return m_listHeight; }
  double dim() const { return kDim; }

 private:
  ui::RecordListModel<PlayerOptionItem> m_items;
  double m_panelWidth;
  double m_listHeight;
};

}  // namespace tarvio::live
