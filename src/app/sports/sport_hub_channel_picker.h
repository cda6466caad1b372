#pragma once

#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "sports/sport_hub_channel_match.h"
#include "sports/sport_hub_channel_tile_row.h"
#include "sports/sports_event.h"
#include "ui/models/record_list_model.h"
#include "ui/strings/app_strings.h"

namespace tarvio::sports {

// The question "which channel?" for a match several channels carry: a bottom sheet below 720
// logical pixels, a dialog from there on. Its view shows it while `open`; Up and Down move
// between the rows, OK chooses, Escape and Back dismiss.
class SportHubChannelPicker : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the live grid")
  Q_PROPERTY(bool open READ isOpen NOTIFY changed)
  Q_PROPERTY(bool sheet READ sheet NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString matchLine READ matchLine NOTIFY changed)
  Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rows CONSTANT)

 public:
  static constexpr int kSheetBelowWidth = 720;

  explicit SportHubChannelPicker(QObject* parent = nullptr);
  ~SportHubChannelPicker() override;

  // The chosen row, or none when dismissed; none at once for no channels. A second show while
  // one is open dismisses the first.
  QCoro::Task<std::optional<int>> show(double windowWidth,
                                       const std::vector<SportHubChannelMatch>& channels,
                                       const SportsEvent& event, const ui::AppStrings& strings);

  bool isOpen() const { return m_open; }
  bool sheet() const { return m_sheet; }
  QString title() const { return m_title; }
  QString matchLine() const { return m_matchLine; }
  QString countLine() const { return m_countLine; }
  ui::RecordListModelBase* rows() { return &m_rows; }
  const ui::RecordListModel<SportHubChannelTileRow>& rowList() const { return m_rows; }

  Q_INVOKABLE void choose(int row);
  Q_INVOKABLE void dismiss();
  // Up and Down between the rows: the row to focus, or −1 to leave the key alone.
  Q_INVOKABLE int key(int row, int qtKey) const;

 signals:
  void changed();
  void closed(int row);  // −1: dismissed

 private:
  void finish(int row);

  bool m_open = false;
  bool m_sheet = false;
  QString m_title;
  QString m_matchLine;
  QString m_countLine;
  ui::RecordListModel<SportHubChannelTileRow> m_rows;
};

}  // namespace tarvio::sports
