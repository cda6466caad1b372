/*
 * Checks how an answer made of three item lists survives lenient JSON reading and a trip through
 * files on disk. The parsing test goes straight through readAs; the store tests give
 * TopContentCacheStore a path in a temporary folder and wait for its calls with blockingWait. Each
 * store test makes its own folder, so nothing written by one test can reach another.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/data/local/temp_store.h"
#include "app/data/records/record_test_util.h"
#include "data/local/top_content_cache_store.h"
#include "support/coro/blocking_wait.h"
#include "support/json/json_error.h"

using namespace tarvio;
using namespace tarvio::data;
using data::test::readAs;
using data::test::writeFile;
using support::blockingWait;

TEST(TopContentResponse, ReadsListsLeniently) {
  // A list given as an object reads as empty, and an entry without a usable id is dropped: "x1",
  // 0, a bare string and null all go. Numbers lose their fraction, so count 9.7 becomes 9 and id
  // 42.9 becomes 42.
  const auto r = readAs<TopContentResponse>(R"({
    "movies": {"stream_id": 1},
    "series": [{"stream_id": "42", "count": 9.7}, {"stream_id": 42.9, "name": "B", "type": "3"},
               {"stream_id": "x1", "name": "dropped"}, {"stream_id": 0}, "skip", null],
    "channels": [{"stream_id": 5, "name": null}],
    "generated_at": null})");
  EXPECT_TRUE(r.movies.empty());
  ASSERT_EQ(r.series.size(), 2u);
  EXPECT_EQ(r.series[0], (TopContentItem{42, "", 0, 9}));
  EXPECT_EQ(r.series[1], (TopContentItem{42, "B", 3, 0}));
  EXPECT_EQ(r.channels, (std::vector<TopContentItem>{{5, "", 0, 0}}));
  EXPECT_FALSE(r.generatedAt);

  // Leniency ends here: a time stamp given as text or with a fraction, or a name that is a number,
  // fails the whole read.
  for (const char* bad : {R"({"generated_at": "17"})", R"({"generated_at": 1.5})",
                          R"({"movies": [{"stream_id": 1, "name": 2}]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(readAs<TopContentResponse>(bad), support::json::JsonTypeError);
  }
}

TEST(TopContentCacheStore, WriteThenReadGivesTheSameAnswer) {
  QTemporaryDir dir;
  TopContentCacheStore store(dir.filePath("deep/support"));
  // The big id is 2^53 + 1, which a double cannot hold, so it would come back changed if it passed
  // through one.
  const TopContentResponse answer{
      .movies = {{7, "Ünïcode \"quoted\"", 1, 100}, {3, "B", 1, 50}},
      .series = {{9'007'199'254'740'993, "big id", 2, 1}},
      .channels = {},
      .generatedAt = 1'709'323'200'000,
  };
  blockingWait(store.write(4, answer));
  EXPECT_EQ(blockingWait(store.read(4)), answer);
  EXPECT_FALSE(blockingWait(store.read(5)));

  const TopContentResponse undated{.channels = {{1, "One", 3, 2}}};
  blockingWait(store.write(4, undated));
  QFile f(store.fileFor(4));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // A missing time stamp leaves its key out of the text instead of being written as null.
  EXPECT_EQ(
      f.readAll(),
      R"({"movies":[],"series":[],"channels":[{"stream_id":1,"name":"One","type":3,"count":2}]})");
  EXPECT_EQ(blockingWait(store.read(4)), undated);
}

TEST(TopContentCacheStore, UnusableFilesReadAsNone) {
  QTemporaryDir dir;
  TopContentCacheStore store(dir.path());
  const struct {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"a JSON list", R"([{"movies": []}])"},
      {"not JSON", "<html>"},
      {"empty", ""},
      {"wrong kind inside", R"({"generated_at": "soon"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(store.fileFor(1), c.text);
    EXPECT_FALSE(blockingWait(store.read(1)));
  }
}

TEST(TopContentCacheStore, AFailedWriteIsSwallowedAndKeepsNothingHalfWritten) {
  QTemporaryDir dir;
  const QString blocker = dir.filePath("file");
  writeFile(blocker, "x");
  TopContentCacheStore store(blocker + "/sub");  // its folder cannot be made
  blockingWait(store.write(1, TopContentResponse{.movies = {{1, "A", 1, 1}}}));
  EXPECT_FALSE(blockingWait(store.read(1)));
}
