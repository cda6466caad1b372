/*
 * Checks the JSON document and the light values that read from it: strict parsing, lookups that
 * give a missing value instead of failing, exact numbers and key search in any order. A document
 * owns the storage and its values refer into it; they survive a move of the document but not its
 * replacement. The later tests cover the buffers that documents hand back for reuse: contents must
 * not mix, large ones must not be kept, and several threads may parse at once.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/value.h"

using namespace tarvio::support::json;

TEST(JsonDocument, MalformedInputGivesParseError) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The malformed UTF-8 row has a lead byte that needs a continuation byte and gets an ordinary
  // character. The truncated row ends inside a text, as an answer cut off in transit would.
  const Case cases[] = {
      {"empty", ""},
      {"html error page", "<html><body>502 Bad Gateway</body></html>"},
      {"truncated", R"([{"stream_id":1,"name":"A)"},
      {"trailing garbage", "[1,2] x"},
      {"bad utf-8", "[\"\xC3\x28\"]"},
      {"bare word", "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Document::parse(c.text), JsonParseError);
  }
  try {
    Document::parse("<html>");
  } catch (const JsonError& e) {
    EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
  }
}

TEST(JsonValue, LookupsNeverFail) {
  const auto doc = Document::parse(R"({"a":{"b":[10,20]},"n":null,"s":"x","a":"second"})");
  const Value root = doc.root();
  EXPECT_EQ(root["a"]["b"].at(1).int64(), 20);
  // An index past the end gives a missing value, and further lookups on a missing value stay
  // missing, so long chains need no checks in between.
  EXPECT_TRUE(root["a"]["b"].at(2).isMissing());
  EXPECT_TRUE(root["s"]["b"].isMissing());  // a key on text
  EXPECT_TRUE(root["zzz"]["b"].at(0).isMissing());
  EXPECT_TRUE(root["n"].isNull());
  // Absent covers both null and missing; the next line shows that the two can still be told apart.
  EXPECT_TRUE(root["n"].isAbsent());
  EXPECT_FALSE(root["n"].isMissing());
  EXPECT_TRUE(root["a"].isObject());  // the first of a repeated key
  // The repeated key is counted twice although a lookup finds only its first value.
  EXPECT_EQ(root.size(), 4u);
  EXPECT_EQ(root["s"].size(), 0u);
  EXPECT_TRUE(Value().isAbsent());
  EXPECT_EQ(Value().kind(), Kind::missing);
}

TEST(JsonValue, IteratesInTextOrder) {
  const auto doc = Document::parse(R"({"z":1,"a":[true,"t",null,{}],"m":2.5})");
  std::vector<std::string> keys;
  // Keys come in the order of the text, neither sorted nor hashed.
  for (const auto& [key, value] : doc.root().members()) keys.emplace_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));

  std::vector<Kind> kinds;
  for (const Value v : doc.root()["a"].elements()) kinds.push_back(v.kind());
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::boolean, Kind::string, Kind::null, Kind::object}));
  // Asking for the elements of a number, or the members of a list, gives an empty range, so a loop
  // over the wrong kind simply does not run.
  EXPECT_TRUE(doc.root()["m"].elements().empty());
  EXPECT_TRUE(doc.root()["a"].members().empty());
}

TEST(JsonValue, NumbersKeepTheirKindAndExactValue) {
  const auto doc = Document::parse(
      R"([9223372036854775807,-9223372036854775808,18446744073709551615,9007199254740993,5.0,1e2])");
  const Value a = doc.root();
  EXPECT_EQ(a.at(0).int64(), INT64_MAX);
  // INT64_MIN has no positive counterpart in the type, so a reader that parsed the digits first
  // and negated afterwards could overflow.
  EXPECT_EQ(a.at(1).int64(), INT64_MIN);
  EXPECT_TRUE(a.at(2).isInteger());
  // 2^64 - 1 is an integer but does not fit the signed type, so that reading is empty instead of
  // wrapping to -1.
  EXPECT_EQ(a.at(2).int64(), std::nullopt);
  EXPECT_EQ(a.at(2).uint64(), UINT64_MAX);
  EXPECT_EQ(a.at(3).int64(), 9007199254740993);  // above 2^53
  EXPECT_TRUE(a.at(4).isReal());
  // A number written with a fraction is a real even when it is whole, and is not converted to an
  // integer.
  EXPECT_EQ(a.at(4).int64(), std::nullopt);
  EXPECT_EQ(a.at(5).real(), 100.0);
}

TEST(JsonValue, ValuesSurviveMovingTheDocument) {
  auto doc = Document::parse(R"({"name":"Ştiri"})");
  const Value name = doc.root()["name"];
  std::vector<Document> holder;
  // The value was taken before the move and is read after it, so moving must hand over the storage
  // without relocating what values point to.
  holder.push_back(std::move(doc));
  EXPECT_EQ(name.string(), "Ştiri");
  EXPECT_TRUE(doc.root().isMissing());  // NOLINT(bugprone-use-after-move): moved-from is empty
}

TEST(JsonObject, FindsKeysInAnyOrder) {
  const auto doc = Document::parse(R"({"a":1,"b":2,"c":3,"d":{"x":4}})");
  const Object o(doc.root());
  // Starts with a later key so that the next lookup has to go back. The failed search for "zz"
  // must not spoil the searches after it.
  EXPECT_EQ(o["c"].int64(), 3);
  EXPECT_EQ(o["a"].int64(), 1);  // behind the cursor
  EXPECT_EQ(o["d"]["x"].int64(), 4);
  EXPECT_EQ(o["d"].isObject(), true);
  EXPECT_TRUE(o["zz"].isMissing());
  EXPECT_EQ(o["b"].int64(), 2);
  EXPECT_EQ(o["b"].int64(), 2);  // the same key twice
  // Wrapping a number, or nothing, behaves as an object without keys.
  const Object notObject(doc.root()["a"]);
  EXPECT_TRUE(notObject["a"].isMissing());
  EXPECT_TRUE(Object(Value())["a"].isMissing());
  const auto empty = Document::parse("{}");
  EXPECT_TRUE(Object(empty.root())["a"].isMissing());
}

TEST(JsonDocument, KeptBuffersNeverMixDocuments) {
  auto first = Document::parse(R"({"name":"first","list":[1,2,3]})");
  const Value firstName = first.root()["name"];
  auto second = Document::parse(std::string(R"({"name":"second"})"));
  const Value secondName = second.root()["name"];
  // Replacing the document gives up its old storage, so values taken from it earlier must not be
  // read any more.
  first = Document::parse(R"({"name":"third"})");  // the first's buffers go back to be kept
  auto fourth = Document::parse(R"(["fourth"])");  // and are taken again here
  EXPECT_EQ(secondName.string(), "second");
  EXPECT_EQ(first.root()["name"].string(), "third");
  EXPECT_EQ(fourth.root().at(0).string(), "fourth");
  (void)firstName;  // dangles once `first` was replaced; not read

  // After the kept buffers are dropped, the next parse must be able to start with none.
  Document::releaseBuffers();
  EXPECT_EQ(Document::parse(std::string("[7]")).root().at(0).int64(), 7);
}

TEST(JsonDocument, KeepsOnlyTheBuffersOfModestInputs) {
  // Starts with nothing kept, so the capacity measured below comes from the small document alone.
  Document::releaseBuffers();
  {
    const auto small = Document::parse(std::string(R"([{"name":"one"}])"));
    EXPECT_EQ(small.root().at(0)["name"].string(), "one");
  }
  // Read after the block has closed, because a document gives its buffers back when it is
  // destroyed.
  const std::size_t modest = Document::keptCapacity();
  EXPECT_GT(modest, 0u);
  // A whole-catalogue answer: 6 MB of rows, whose buffers go with the document.
  std::string big = "[";
  for (int i = 0; i < 100'000; ++i) {
    if (i > 0) big += ',';
    big += R"({"stream_id":)" + std::to_string(i) + R"(,"name":"Channel name of some length"})";
  }
  big += ']';
  // Makes sure the input really exceeds 4 MiB; with a smaller one the limit below would prove
  // nothing.
  ASSERT_GT(big.size(), std::size_t{4} << 20);
  {
    const auto whole = Document::parse(std::string_view(big));
    EXPECT_EQ(whole.root().size(), 100'000u);
  }
  // The shifts apply from left to right: 4 MiB doubled, so at most 8 MiB may stay behind after the
  // large document is gone.
  EXPECT_LE(Document::keptCapacity(), std::size_t{4} << 20 << 1);
  EXPECT_EQ(Document::parse(std::string("[7]")).root().at(0).int64(), 7);
}

TEST(JsonDocument, ParsesOnSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 8; ++t) {
    // The thread number is copied since the loop goes on changing it. Each thread parses and drops
    // 50 documents of its own, so buffers are taken and returned while others do the same.
    threads.emplace_back([t, &good] {
      for (int i = 0; i < 50; ++i) {
        const std::string text =
            "{\"t\":" + std::to_string(t) + ",\"i\":" + std::to_string(i) + "}";
        const auto doc = Document::parse(text);
        // Text from another thread's document would give a different pair of numbers and not be
        // counted.
        if (doc.root()["t"].int64() == t && doc.root()["i"].int64() == i) ++good;
      }
    });
  }
  // Joining first makes the total final: 8 threads with 50 rounds each give 400.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(good.load(), 8 * 50);
}
