/*
 * Looks up archive days in a table keyed by stream id, and leads station names to those ids
 * through a second table. A row in the first table is what makes an archive count as offered. The
 * methods that take a stream return a copy and leave the caller's record as it was.
 */
#include "catalogue/functional_tv_archive.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarvio::catalogue {

namespace {

constexpr std::int64_t kDaysOutsideTable = 7;

// Pairs of stream id and days. The size is written out and has to grow with the rows; a size above
// the row count would leave zero-filled pairs, and id 0 would then be found.
constexpr std::array<std::pair<std::int64_t, std::int64_t>, 17> kArchiveDays{{
    {1, 7},
    {3, 7},
    {7, 1},
    {10, 1},
    {11, 1},
    {12, 2},
    {14, 3},
    {15, 1},
    {18, 1},
    {30, 2},
    {32, 2},
    {36, 2},
    {38, 3},
    {39, 1},
    {59236, 2},
    {68096, 2},
    {68802, 2},
}};

// Each id here also has a row in kArchiveDays; one without a row would fall back to
// kDaysOutsideTable. Two names may share an id, as "natgeo" and "national geographic" do with 38.
constexpr std::array<std::pair<std::string_view, std::int64_t>, 19> kArchiveByName{{
    {"antena 1", 1},
    {"pro tv", 3},
    {"antena 3 cnn", 7},
    {"antena stars", 10},
    {"happy channel", 11},
    {"kanal d 2", 14},
    {"acasa", 15},
    {"kanal d", 68096},
    {"prima tv", 59236},
    {"tvr 1", 12},
    {"axn", 18},
    {"bbc earth", 30},
    {"investigation discovery", 32},
    {"history", 36},
    {"natgeo", 38},
    {"national geographic", 38},
    {"natgeo wild", 39},
    {"national geographic wild", 39},
    {"acasa gold", 68802},
}};

// The result points into the constant table and so stays valid; null means that the id has no row,
// which offersArchive turns into false.
const std::pair<std::int64_t, std::int64_t>* rowFor(std::int64_t streamId) {
  const auto it = std::find_if(kArchiveDays.begin(), kArchiveDays.end(),
                               [&](const auto& row) { return row.first == streamId; });
  return it == kArchiveDays.end() ? nullptr : &*it;
}

}  // namespace

bool FunctionalTvArchive::offersArchive(std::int64_t streamId) { return rowFor(streamId); }

std::int64_t FunctionalTvArchive::durationDaysFor(std::int64_t streamId) {
  const auto* row = rowFor(streamId);
  return row ? row->second : kDaysOutsideTable;
}

data::LiveStream FunctionalTvArchive::withArchiveEnabled(const data::LiveStream& stream) {
  // A flag with 0 days does not count as set: stream 3 flagged with 0 days gets 7, while stream 3
  // flagged with 2 days keeps its 2.
  if (!offersArchive(stream.streamId) || (stream.tvArchive && stream.tvArchiveDuration > 0)) {
    return stream;
  }
  data::LiveStream copy = stream;
  copy.tvArchive = true;
  copy.tvArchiveDuration = durationDaysFor(stream.streamId);
  return copy;
}

data::LiveStream FunctionalTvArchive::stubFromListRow(const data::LiveStream& row,
                                                      std::int64_t archiveStreamId) {
  data::LiveStream stub = row;
  stub.streamId = archiveStreamId;
  stub.tvArchive = true;
  // The id is not checked against the table, so one outside it still yields a stub, with 7 days.
  stub.tvArchiveDuration = durationDaysFor(archiveStreamId);
  return stub;
}

std::optional<std::int64_t> FunctionalTvArchive::streamIdForBaseName(std::string_view baseName) {
  for (const auto& [name, id] : kArchiveByName) {
    // Compares whole names, so "kanal d 2" never falls to "kanal d". The case must match as well.
    if (name == baseName) return id;
  }
  return std::nullopt;
}

std::size_t FunctionalTvArchive::tableSize() { return kArchiveDays.size(); }
std::size_t FunctionalTvArchive::nameMappingSize() { return kArchiveByName.size(); }

}  // namespace tarvio::catalogue
