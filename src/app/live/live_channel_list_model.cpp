/*
 * Feeds the channel panel from a list held elsewhere and narrows each change to the rows and roles
 * it touches. listChanged() decides whether the list is really another one and only then resets.
 * The setters compare first, store the new value, then signal through touch() or touchAll(), after
 * which views call data() again. data() gathers the stored state into one set of inputs and lets
 * ChannelListTileValues work out the tile. setSources() has to come first, since rows exist only
 * once there is a list.
 */
#include "live/live_channel_list_model.h"

#include <functional>
#include <string>
#include <utility>

#include <QString>

#include "live/channel_list_tile_values.h"

namespace tarvio::live {

namespace {

// What a row shows of its channel, hashed over the list: tells an equal list from another one
// without keeping a copy.
std::size_t fingerprint(const std::vector<data::LiveStream>& rows) {
  // Starting from the size and mixing each value into the shifted running result makes the order
  // count: the same channels sorted another way give a different print, so a re-sorted list is
  // seen as new.
  std::size_t print = rows.size();
  const auto mix = [&print](std::size_t value) {
    print ^= value + 0x9e3779b97f4a7c15ULL + (print << 6) + (print >> 2);
  };
  for (const auto& row : rows) {
    mix(std::hash<std::int64_t>{}(row.streamId));
    mix(std::hash<std::int64_t>{}(row.num));
    mix(std::hash<std::string>{}(row.name));
    mix(std::hash<std::string>{}(row.streamIcon));
    // A field that data() starts to show has to be mixed in here too, or a list that differs only
    // in that field would pass for equal and the rows would keep their old look.
    mix(std::hash<bool>{}(row.tvArchive) ^ std::hash<std::int64_t>{}(row.tvArchiveDuration));
  }
  return print;
}

}  // namespace

LiveChannelListModel::LiveChannelListModel(QObject* parent) : QAbstractListModel(parent) {}

void LiveChannelListModel::setSources(
    ListOf list, NowOf now, std::shared_ptr<const catalogue::LiveChannelGroupService> groups) {
  m_list = std::move(list);
  m_now = std::move(now);
  m_groups = std::move(groups);
  // Comes last because a reset makes views read rows at once, and data() needs the guide lookup
  // and the groups by then.
  listChanged();
}

void LiveChannelListModel::listChanged() {
  const auto* rows = m_list ? &m_list() : nullptr;
  const int size = rows ? static_cast<int>(rows->size()) : 0;
  // An empty list is recorded as a null first row, so a fresh model given an empty list matches 0
  // rows and null below and returns without a reset.
  const data::LiveStream* first = size > 0 ? rows->data() : nullptr;
  // Storage that stayed put holds the same list; a state change copies the list it leaves
  // alone, and equal rows are no new list either.
  if (size == m_rows && first == m_firstRow) return;
  // Walks the whole list, so it is worked out only after the cheap comparison of size and address
  // has failed.
  const std::size_t print = rows ? fingerprint(*rows) : 0;
  if (size == m_rows && print == m_fingerprint) {
    // The equal list lives at a new address; noting it lets the next call return at the cheap
    // check instead of hashing again.
    m_firstRow = first;
    return;
  }
  beginResetModel();
  m_rows = size;
  m_firstRow = first;
  m_fingerprint = print;
  endResetModel();
  emit countChanged();
}

// Guards against a list that became shorter before listChanged() was called. The pointer leads
// into the state's own storage, so it must not be kept over a state change.
const data::LiveStream* LiveChannelListModel::at(int row) const {
  if (!m_list || row < 0 || row >= m_rows) return nullptr;
  const auto& rows = m_list();
  return row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

// Searches from the top and gives the first match, or -1 when there is no id, no list or no such
// channel. The setters pass that -1 straight on to touch().
int LiveChannelListModel::rowOf(std::optional<std::int64_t> streamId) const {
  if (!streamId || !m_list) return -1;
  const auto& rows = m_list();
  for (int i = 0; i < m_rows && i < static_cast<int>(rows.size()); ++i) {
    if (rows[static_cast<std::size_t>(i)].streamId == *streamId) return i;
  }
  return -1;
}

void LiveChannelListModel::touch(int row, const QList<int>& roles) {
  // Lets callers pass -1 or a row the list no longer has without checking first.
  if (row < 0 || row >= m_rows) return;
  const QModelIndex at = index(row);
  emit dataChanged(at, at, roles);
}

void LiveChannelListModel::touchAll(const QList<int>& roles) {
  if (m_rows == 0) return;
  emit dataChanged(index(0), index(m_rows - 1), roles);
}

// The index is stored as given, even outside the list; then no row is marked. Going from row 3 to
// row 4 signals those two rows and the selected role alone. A reset leaves the value as it is.
void LiveChannelListModel::setCurrent(int index) {
  if (index == m_current) return;
  const int before = m_current;
  m_current = index;
  touch(before, {selectedRole});
  touch(index, {selectedRole});
}

void LiveChannelListModel::setActiveStreamId(std::optional<std::int64_t> id) {
  if (id == m_activeStreamId) return;
  // Both rows are found by id. The old one must be looked up before the member changes, or the
  // tile that loses the preview would not be redrawn.
  const int before = rowOf(m_activeStreamId);
  m_activeStreamId = id;
  const QList<int> roles{previewTargetRole, showVideoRole, startingRole};
  touch(before, roles);
  touch(rowOf(id), roles);
}

void LiveChannelListModel::setInlinePreview(bool inlinePreview) {
  if (inlinePreview == m_inlinePreview) return;
  m_inlinePreview = inlinePreview;
  touch(rowOf(m_activeStreamId), {previewTargetRole, showVideoRole, startingRole});
}

void LiveChannelListModel::setFavorites(std::optional<std::set<std::int64_t>> ids) {
  if (ids == m_favorites) return;
  m_favorites = std::move(ids);
  // The sets are not compared row by row: one changed favourite signals the whole list, but for
  // this single role.
  touchAll({favoriteRole});
}

void LiveChannelListModel::setChannelPreviewEnabled(bool enabled) {
  if (enabled == m_channelPreviewEnabled) return;
  m_channelPreviewEnabled = enabled;
  touch(rowOf(m_activeStreamId), {showVideoRole, startingRole});
}

void LiveChannelListModel::setPreviewState(std::optional<std::int64_t> previewed, bool starting,
                                           bool playerReady) {
  // The three values are compared and stored together, so a step that changes several of them
  // costs one signal, sent to the active channel's row.
  if (previewed == m_previewed && starting == m_starting && playerReady == m_playerReady) return;
  m_previewed = previewed;
  m_starting = starting;
  m_playerReady = playerReady;
  touch(rowOf(m_activeStreamId), {showVideoRole, startingRole});
}

void LiveChannelListModel::programmesChanged() {
  touchAll({programmeTitleRole, timeRangeRole, archivePillRole});
}

int LiveChannelListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}

QVariant LiveChannelListModel::data(const QModelIndex& index, int role) const {
  const data::LiveStream* stream = at(index.row());
  if (!stream) return {};
  // These four roles need no tile values, so they are answered before the guide lookup and the
  // larger computation below. That keeps a move of the selection cheap.
  switch (role) {
    case streamIdRole:
      return QVariant::fromValue<qint64>(stream->streamId);
    case nameRole:
      return QString::fromStdString(stream->name);
    case numberRole:
      return ChannelListTileValues::numberFor(*stream, index.row());
    case selectedRole:
      return index.row() == m_current;
    default:
      break;
  }
  // Built anew for each role read, with nothing cached between calls. The inputs hold plain
  // pointers to the stream, the favourites and the guide entry, so they must not outlive this
  // call.
  ChannelListTileValues::Inputs in;
  in.stream = stream;
  in.number = ChannelListTileValues::numberFor(*stream, index.row());
  in.inlinePreview = m_inlinePreview;
  in.selected = index.row() == m_current;
  in.activeStreamId = m_activeStreamId;
  // A null pointer stands for favourites that were not given, which differs from an empty set.
  in.favoriteIds = m_favorites ? &*m_favorites : nullptr;
  in.nowEntry = m_now ? m_now(stream->streamId) : nullptr;
  in.channelPreviewEnabled = m_channelPreviewEnabled;
  // There is no flag of its own for the controller: a previewed channel or a start under way
  // counts as having one.
  in.hasPreviewController = m_previewed.has_value() || m_starting;
  in.previewedStreamId = m_previewed;
  in.previewStarting = m_starting;
  in.playerReady = m_playerReady;
  // The groups are dereferenced unchecked, so setSources() must be given a service along with a
  // list that has rows.
  const ChannelListTileValues v = ChannelListTileValues::of(in, *m_groups);
  switch (role) {
    case listNameRole:
      return QString::fromStdString(v.listName);
    case qualityLabelRole:
      return QString::fromStdString(v.qualityLabel);
    case logoUrlRole:
      return QString::fromStdString(v.logoUrl);
    case programmeTitleRole:
      return QString::fromStdString(v.programmeTitle);
    case timeRangeRole:
      return QString::fromStdString(v.timeRange);
    case archivePillRole:
      return QString::fromStdString(v.archivePill);
    case favoriteRole:
      return v.isFavorite;
    case previewTargetRole:
      return v.isPreviewTarget;
    case showVideoRole:
      return v.showVideo;
    case startingRole:
      return v.showStartingStrip;
    default:
      return {};
  }
}

QHash<int, QByteArray> LiveChannelListModel::roleNames() const {
  return {
      {streamIdRole, "streamId"},
      {nameRole, "name"},
      {numberRole, "number"},
      {listNameRole, "listName"},
      {qualityLabelRole, "qualityLabel"},
      {logoUrlRole, "logoUrl"},
      {programmeTitleRole, "programmeTitle"},
      {timeRangeRole, "timeRange"},
      {archivePillRole, "archivePill"},
      {favoriteRole, "favorite"},
      {selectedRole, "selected"},
      {previewTargetRole, "previewTarget"},
      {showVideoRole, "showVideo"},
      {startingRole, "starting"},
  };
}

}  // namespace tarvio::live
