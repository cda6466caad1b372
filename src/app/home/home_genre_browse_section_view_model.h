#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/records/home_genre_browse_data.h"
#include "frame/common/scoped_view_model.h"
#include "home/home_genre_entry.h"
#include "home/home_genre_row.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"
#include "ui/models/record_list_model_pool.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// The classic home's genre section: the recommendations and the genre rows of the cached
// catalogue, without adult titles, as focus lanes (rows 0-39) or plain rows; nothing at all,
// not even the heading, when no row is left.
class HomeGenreBrowseSectionViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowsModel CONSTANT)

 public:
  static constexpr int kLaneRows = 40;
  static constexpr int kPlainRow = -1;

  using Entry = HomeGenreEntry;
  struct Row {
    QString title;
    int lane = kPlainRow;  // a HomeFocusLane value
    std::vector<Entry> entries;
    bool operator==(const Row&) const = default;
  };

  explicit HomeGenreBrowseSectionViewModel(QObject* parent = nullptr);
  explicit HomeGenreBrowseSectionViewModel(support::state::ProviderContainer& container,
                                           QObject* parent = nullptr);

  // The rows to show: the recommendations (titled `recommendedTitle`) first, then the genre
  // rows; entries that hold a movie show the movie; adult titles and emptied rows left out.
  static std::vector<Row> rowsOf(const std::optional<data::HomeGenreBrowseData>& data,
                                 const QString& recommendedTitle);
  // The route an entry opens.
  static std::string routeOf(const Entry& entry);

  // What the genre provider gave (none while it loads or failed).
  void setSource(std::optional<data::HomeGenreBrowseData> source);
  const std::vector<Row>& rows() const { return m_rows; }
  bool shown() const { return !m_rows.empty(); }
  ui::RecordListModelBase* rowsModel() { return &m_shownRows; }
  // Pushes the entry's detail route with the record as the route's extra value.
  Q_INVOKABLE void open(int row, int index);

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach(support::state::ProviderContainer* container);
  void refresh();

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_data;
  support::state::Subscription m_preferences;
  std::optional<data::HomeGenreBrowseData> m_source;
  std::vector<Row> m_rows;
  ui::RecordListModelPool<Entry> m_rowEntries{this};  // one list per row position
  ui::RecordListModel<HomeGenreRow> m_shownRows{this};
};

}  // namespace tarvio::home
