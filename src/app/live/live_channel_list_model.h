#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"

namespace tarvio::catalogue {
class LiveChannelGroupService;
}

namespace tarvio::live {

// The rows of the channel panel, read in place from the list the live-streams state holds: no
// copy is made, so a new list costs one reset and a key press only the rows whose look changed.
class LiveChannelListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the live TV screen")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    streamIdRole = Qt::UserRole + 1,
    nameRole,
    numberRole,
    listNameRole,
    qualityLabelRole,
    logoUrlRole,
    programmeTitleRole,
    timeRangeRole,
    archivePillRole,
    favoriteRole,
    selectedRole,
    previewTargetRole,
    showVideoRole,
    startingRole,
  };
  // The list lives in the state; the function gives it (the reference stays valid until the
  // state changes, after which listChanged() is called).
  using ListOf = std::function<const std::vector<data::LiveStream>&()>;
  using NowOf = std::function<const data::EpgEntry*(std::int64_t streamId)>;

  explicit LiveChannelListModel(QObject* parent = nullptr);

  // groups: the family index the rows' names and archive pills come from.
  void setSources(ListOf list, NowOf now,
                  std::shared_ptr<const catalogue::LiveChannelGroupService> groups);
  // After the state changed: one reset when the list is another, nothing otherwise.
  void listChanged();
  // The current row and the pinned channel; only the rows they leave or reach change.
  void setCurrent(int index);
  void setActiveStreamId(std::optional<std::int64_t> id);
  void setInlinePreview(bool inlinePreview);
  void setFavorites(std::optional<std::set<std::int64_t>> ids);
  void setChannelPreviewEnabled(bool enabled);
  // The preview controller as the rows see it.
  void setPreviewState(std::optional<std::int64_t> previewed, bool starting, bool playerReady);
  // The guide changed: the programme roles of every row.
  void programmesChanged();

  int count() const { return m_rows; }
  int current() const { return m_current; }
  const data::LiveStream* at(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  int rowOf(std::optional<std::int64_t> streamId) const;
  void touch(int row, const QList<int>& roles);
  void touchAll(const QList<int>& roles);

  ListOf m_list;
  NowOf m_now;
  std::shared_ptr<const catalogue::LiveChannelGroupService> m_groups;
  int m_rows = 0;
  const data::LiveStream* m_firstRow = nullptr;  // tells a replaced list from the same one
  std::size_t m_fingerprint = 0;
  int m_current = -1;
  std::optional<std::int64_t> m_activeStreamId{};
  bool m_inlinePreview = false;
  std::optional<std::set<std::int64_t>> m_favorites{};
  bool m_channelPreviewEnabled = false;
  std::optional<std::int64_t> m_previewed{};
  bool m_starting = false;
  bool m_playerReady = false;
};

}  // namespace tarvio::live
