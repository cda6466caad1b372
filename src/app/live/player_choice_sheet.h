#pragma once

#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "live/aspect_ratio_row.h"
#include "live/player_menu_context.h"
#include "ui/models/record_list_model.h"

namespace tarvio::live {

// A bottom sheet of the options menu with one mark among its rows (stream quality, HDR mode):
// the marked row takes the focus and, after the first frame, the list scrolls it into view;
// with no row marked none takes the focus. A choice closes the sheet with its row; Back or a
// press outside closes it without one.
// Its rows are the picture-format picker's (a label and the mark).
class PlayerChoiceSheet : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PlayerChoiceSheetState)
  QML_UNCREATABLE("Made by the options menu")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)
  Q_PROPERTY(int markedRow READ markedRow CONSTANT)
  Q_PROPERTY(double maxListHeight READ maxListHeight CONSTANT)

 public:
  static constexpr double kRowHeight = 56;
  static constexpr double kMaxListShare = 0.55;
  static constexpr int kScrollMs = 220;

  // `marked`: the row with the mark, none for no mark.
  PlayerChoiceSheet(QString title, const QStringList& labels, std::optional<int> marked,
                    double screenHeight, QObject* parent = nullptr);

  // Shows the sheet; the row chosen, or none when it was closed without a choice.
  static QCoro::Task<std::optional<int>> choose(PlayerMenuContext context, QString title,
                                                QStringList labels, std::optional<int> marked);

  // The list's offset that brings row `selected` into view: a quarter of the list's height
  // below its top edge, within 0 … maxScroll.
  Q_INVOKABLE double scrollTarget(int selected, double maxScroll) const;

  QString title() const { return m_title; }
  ui::RecordListModelBase* rowsModel() { return &m_rows; }
  const std::vector<AspectRatioRow>& rows() const { return m_rows.rows(); }
  int markedRow() const { return m_marked; }
  double maxListHeight() const { return m_maxListHeight; }

 private:
  QString m_title;
  ui::RecordListModel<AspectRatioRow> m_rows;
  int m_marked = -1;
  double m_maxListHeight;
};

}  // namespace tarvio::live
