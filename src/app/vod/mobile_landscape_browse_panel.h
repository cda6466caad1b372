#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/models/record_list_model.h"
#include "vod/landscape_browse_row.h"

namespace tarvio::vod {

// The movie player's play list in its compact landscape form: a title, one row per item with
// the playing one marked, select and close. The player fills it and decides when it shows.
// UI thread only.
class MobileLandscapeBrowsePanel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MobileLandscapeBrowsePanelState)
  QML_UNCREATABLE("Owned by the movie player's view model")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rows CONSTANT)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
  // The light blue of the panel's edge and of the playing row, the same in every theme.
  Q_PROPERTY(QColor edgeColor READ edgeColor CONSTANT)
  Q_PROPERTY(QColor currentRowColor READ currentRowColor CONSTANT)

 public:
  static constexpr double kWidthFraction = 0.42;
  static constexpr double kMinWidth = 220;
  static constexpr double kMaxWidth = 360;

  struct Actions {
    std::function<void(int index)> select;
    std::function<void()> close;
  };

  explicit MobileLandscapeBrowsePanel(Actions actions, QObject* parent = nullptr);

  // The list title (blank: the interface's "movies"), the items' names and the playing index.
  void setInputs(QString title, std::vector<QString> labels, int currentIndex);

  QString title() const;
  ui::RecordListModelBase* rows() { return &m_rows; }
  const ui::RecordListModel<LandscapeBrowseRow>& rowList() const { return m_rows; }
  int currentIndex() const { return m_currentIndex; }
  static QColor edgeColor() { return QColor::fromRgba(0x385EC8FF); }
  static QColor currentRowColor() { return QColor::fromRgba(0x245EC8FF); }
  // The panel's width on a screen `screenWidth` wide.
  Q_INVOKABLE static double panelWidth(double screenWidth);
  Q_INVOKABLE void select(int index);
  Q_INVOKABLE void close();

 signals:
  void changed();

 private:
  Actions m_actions;
  QString m_title;
  int m_currentIndex = -1;
  ui::RecordListModel<LandscapeBrowseRow> m_rows;
};

}  // namespace tarvio::vod
