/*
 * Checks which live channels offer replay, from which stream and for how many days.
 * FunctionalTvArchive holds a fixed table of archive streams; the service maps a channel of the
 * list to one of them by stream id, EPG id or name, and prefers the catalogue's own record of that
 * stream once it has been indexed. Without such a record it answers with a stub made from the list
 * row. The table counts on the operator's panel only; on another panel the flags of the stream
 * itself decide.
 */
#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"
#include "catalogue/functional_tv_archive.h"

namespace tarvio::catalogue::test {

using data::LiveStream;

namespace {

// Takes the stream by value, so the caller's row stays without the flag and can be compared with
// the result.
LiveStream archived(LiveStream s, std::int64_t days) {
  s.tvArchive = true;
  s.tvArchiveDuration = days;
  return s;
}

}  // namespace

TEST(FunctionalTvArchiveTable, RowsAndStubs) {
  // There are more names than streams because several names may lead to one stream; two of the
  // cases further down both give 38.
  EXPECT_EQ(FunctionalTvArchive::tableSize(), 17u);
  EXPECT_EQ(FunctionalTvArchive::nameMappingSize(), 19u);
  EXPECT_TRUE(FunctionalTvArchive::offersArchive(68802));
  EXPECT_FALSE(FunctionalTvArchive::offersArchive(2));
  EXPECT_EQ(FunctionalTvArchive::durationDaysFor(14), 3);
  // Stream 2 is not in the table, and 7 is the number of days used when the table has none.
  EXPECT_EQ(FunctionalTvArchive::durationDaysFor(2), 7);

  const auto row = channel(12, "TVR 1 HD", "tvr1.ro");
  // The table's 2 days are filled in because the row has none. A row that already has 5 keeps
  // them, and a row outside the table comes back unchanged.
  const auto enabled = FunctionalTvArchive::withArchiveEnabled(row);
  EXPECT_TRUE(enabled.tvArchive);
  EXPECT_EQ(enabled.tvArchiveDuration, 2);
  EXPECT_EQ(FunctionalTvArchive::withArchiveEnabled(archived(row, 5)).tvArchiveDuration, 5);
  EXPECT_EQ(FunctionalTvArchive::withArchiveEnabled(channel(2, "X")), channel(2, "X"));

  // A stub carries the name of the list row, for display, but the id of the archive stream, for
  // playback.
  const auto stub = FunctionalTvArchive::stubFromListRow(channel(5000, "Pro TV FHD"), 3);
  EXPECT_EQ(stub.streamId, 3);
  EXPECT_EQ(stub.name, "Pro TV FHD");
  EXPECT_TRUE(stub.tvArchive);
  EXPECT_EQ(stub.tvArchiveDuration, 7);
}

class LiveCatchupArchive : public LiveRulesTest {};

TEST_F(LiveCatchupArchive, RowsMapToTheirArchiveStream) {
  struct Case {
    const char* name;
    LiveStream row;
    std::optional<std::int64_t> archive;
    std::int64_t days;
  };
  // The days come from the table, not from the row. In the last case the row carries a flag and 4
  // days, but the service is on the operator's panel, where a channel outside the table has no
  // archive, so 0 is expected.
  const Case cases[] = {
      {"by name, another quality", channel(5000, "Pro TV FHD"), 3, 7},
      {"its own id", channel(12, "Whatever"), 12, 2},
      {"by EPG id", channel(6000, "Something", "antena3.ro"), 7, 1},
      {"by an alternative EPG id", channel(6001, "Something", "acasatv.ro"), 15, 1},
      {"by name only", channel(6002, "BBC Earth HD"), 30, 2},
      {"National Geographic", channel(6003, "National Geographic"), 38, 3},
      {"NatGeo", channel(6004, "NatGeo HD"), 38, 3},
      {"outside both tables, flagged", archived(channel(6005, "Film Now"), 4), std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(service.functionalArchiveStreamIdFor(c.row), c.archive);
    EXPECT_EQ(service.hasArchiveForList(c.row), c.archive.has_value());
    EXPECT_EQ(service.archiveDurationDaysForList(c.row), c.days);
    const auto catchup = service.catchupStreamForList(c.row);
    // Where no archive stream is found the answer is the row itself, so a caller gets a stream
    // either way and has to ask hasArchiveForList() whether it can replay.
    EXPECT_EQ(catchup.streamId, c.archive.value_or(c.row.streamId));
    if (!c.archive) {
      EXPECT_EQ(catchup, c.row);
    }
  }
}

TEST_F(LiveCatchupArchive, TheIndexedRecordServesTheRow) {
  const auto row = channel(5000, "Pro TV FHD");
  // Stream 3 is indexed without a flag: its record is still used, with the archive switched on and
  // the table's 7 days. Stream 12 brings its own 5 days, which replace the table's 2.
  service.rebuildIndexFromCatalog({channel(3, "Pro TV"), row, archived(channel(12, "TVR 1"), 5)});
  const auto catchup = service.catchupStreamForList(row);
  EXPECT_EQ(catchup.streamId, 3);
  EXPECT_EQ(catchup.name, "Pro TV");
  EXPECT_TRUE(catchup.tvArchive);
  EXPECT_EQ(catchup.tvArchiveDuration, 7);
  EXPECT_EQ(service.archiveDurationDaysForList(channel(12, "TVR 1")), 5);  // the panel's days

  // The panel's own positive days win over the table's.
  service.indexCatchupCatalog({archived(channel(3, "Pro TV"), 4)});
  EXPECT_EQ(service.catchupStreamForList(row).tvArchiveDuration, 4);
  EXPECT_EQ(service.archiveDurationDaysForList(row), 4);

  // With the index gone the mapping to stream 3 still works, as the table is fixed, but the name
  // is again that of the list row.
  service.clear();
  const auto stub = service.catchupStreamForList(row);
  EXPECT_EQ(stub.name, "Pro TV FHD");
  EXPECT_EQ(stub.streamId, 3);
  EXPECT_EQ(stub.tvArchiveDuration, 7);
}

TEST_F(LiveCatchupArchive, ReplayListResolution) {
  const auto flagged = archived(channel(77, "Film Now"), 3);
  // A row that has the flag itself is returned at once, even with nothing to search.
  EXPECT_EQ(service.resolveCatchupStream(flagged, {}), flagged);

  const auto row = channel(77, "Film Now", "FilmNow.ro");
  // Stream 91 has the right EPG id but no flag and is passed over. 92 matches once spaces and case
  // are ignored, and it is taken ahead of 77, which shares only the id and name of the row.
  const std::vector<LiveStream> list{channel(91, "Other", "filmnow.ro"),
                                     archived(channel(92, "Film Now Replay", " filmnow.RO "), 2),
                                     archived(channel(77, "Film Now"), 2)};
  EXPECT_EQ(service.resolveCatchupStream(row, list).streamId, 92);
  EXPECT_EQ(service.resolveCatchupStream(channel(78, "Nothing"), list), channel(78, "Nothing"));

  // A family member finds the archived stream of its family.
  service.consolidateForDisplay({channel(20, "HBO HD"), channel(21, "HBO SD")});
  EXPECT_EQ(
      service.resolveCatchupStream(channel(20, "HBO HD"), {archived(channel(22, "HBO FHD"), 2)})
          .streamId,
      22);
  // A row with an archive stream plays that one.
  EXPECT_EQ(service.resolveCatchupStream(channel(5000, "Pro TV FHD"), list).streamId, 3);
}

TEST_F(LiveCatchupArchive, OnAnotherPanelThePanelsFlagsDecide) {
  // From here the table is out of use: even stream 3, which is in it, has no archive until its own
  // flag says so. A flag with 0 days counts, and the default of 7 days is used.
  service.setOnOperatorPanel(false);
  const auto row = channel(5000, "Pro TV FHD");
  EXPECT_FALSE(service.hasArchiveForList(row));
  EXPECT_EQ(service.catchupStreamForList(row), row);
  EXPECT_FALSE(service.hasArchiveForList(channel(3, "Pro TV")));
  const auto flagged = archived(channel(3, "Pro TV"), 0);
  EXPECT_TRUE(service.hasArchiveForList(flagged));
  EXPECT_EQ(service.archiveDurationDaysForList(flagged), 7);
  // Off the operator's panel this call indexes nothing, so no record can bring the table back in.
  service.indexFunctionalArchiveFromCatalog({channel(3, "Pro TV")});
  EXPECT_EQ(service.catchupStreamCount(), 0u);
}

}  // namespace tarvio::catalogue::test
