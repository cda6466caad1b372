/*
 * Checks which label and value rows a content page shows for given details. rowsFor is a pure
 * function from texts and inputs to rows, driven here by a table of cases; the second test sets
 * properties by name, as QML would, and expects rows() to follow without a separate refresh call.
 */
#include "vod/content_detail_meta.h"

#include <vector>

#include <gtest/gtest.h>

namespace tarvio::vod {
namespace {

using Rows = std::vector<ContentDetailMetaRow>;
using data::MetadataSource;

TEST(ContentDetailMeta, CollectsTheRowsThatHaveValues) {
  // Default strings are the Romanian ones, yet the full form's two metadata labels are expected in
  // English.
  const ui::AppStrings ro;
  struct Case {
    const char* name;
    ContentDetailMeta::Inputs inputs;
    Rows rows;
  };
  // Inputs run rating, year, duration, genre, source, language, compact. Empty and absent texts
  // both give no row.
  const std::vector<Case> cases{
      {"nothing", {}, {}},
      {"nothing but empty texts", {{}, {}, QString(), {}, std::nullopt, QString(), true}, {}},
      {"only a source, compact",
       {{}, {}, std::nullopt, {}, MetadataSource::provider, std::nullopt, true},
       {{"Sursă", "Provider"}}},
      {"full source and language",
       {{}, {}, std::nullopt, {}, MetadataSource::tvmaze, QStringLiteral("English"), false},
       {{"Metadata Source", "TVMaze"}, {"Metadata Language", "English"}}},
      {"compact language",
       {{}, {}, std::nullopt, {}, MetadataSource::tmdb, QStringLiteral("Română"), true},
       {{"Sursă", "TMDB"}, {"Limba", "Română"}}},
      {"every row in order",
       {QStringLiteral("8.1"), QStringLiteral("2019"), QStringLiteral("42 min"),
        QStringLiteral("Drama"), MetadataSource::original, std::nullopt, false},
       {{"Rating", "★ 8.1"},
        {"An", "2019"},
        {"Durată", "42 min"},
        {"Gen", "Drama"},
        {"Metadata Source", "Original"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContentDetailMeta::rowsFor(ro, c.inputs), c.rows) << c.name;
  }
}

TEST(ContentDetailMeta, TheQmlStateRebuildsItsRows) {
  ContentDetailMeta meta;
  EXPECT_TRUE(meta.empty());
  meta.setProperty("source", QStringLiteral("tvmaze"));
  meta.setProperty("compact", true);
  EXPECT_EQ(meta.rows(), (Rows{{"Sursă", "TVMaze"}}));
  // An empty source text counts as no source, so its row goes away again.
  meta.setProperty("source", QString());
  EXPECT_TRUE(meta.empty());
}

}  // namespace
}  // namespace tarvio::vod
