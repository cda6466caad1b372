/*
 * Tests the radio directory client against local mirrors: how it picks, remembers and leaves a
 * mirror, what it accepts from a server list and how it reads station, tag and country answers.
 * The fixture supplies the mirrors by index, a clock that is moved by hand and the file holding
 * the saved mirror. A typical test sets faults or answers, runs a client call to its end with
 * blockingWait, then checks both the result and the requests that the mirrors saw.
 */
#include "radio/directory/radio_browser_api_client.h"

#include <gtest/gtest.h>

#include <QFile>

#include "connect_blackhole.h"
#include "peak_memory.h"
#include "radio/directory/radio_browser_api_exception.h"
#include "radio_test_fixture.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::radio {
namespace {

using support::blockingWait;
using test_panel::DirectoryStation;
using test_panel::PanelFault;

// The limit is part of the path, so faults set on it touch getTopVoted(50) and no other limit.
constexpr const char* kTopPath = "/json/stations/topvote/50";
constexpr const char* kSearchPath = "/json/stations/search";

// The merge test varies just these four: uuid tells stations apart, name and tags decide whether
// one matches, votes decide the order.
DirectoryStation directoryStation(const std::string& uuid, const std::string& name,
                                  const std::string& tags, std::int64_t votes) {
  return {.uuid = uuid,
          .name = name,
          .url = "http://127.0.0.1/" + uuid,
          .urlResolved = "http://127.0.0.1/" + uuid,
          .tags = tags,
          .countrycode = "RO",
          .country = "Romania",
          .codec = "MP3",
          .bitrate = 128,
          .votes = votes,
          .hls = "0",
          .hasExtendedInfo = false,
          .favicon = ""};
}

std::string fileText(const QString& path) {
  QFile file(path);
  // A missing file gives a text that no mirror address equals, so it cannot pass for an empty one.
  if (!file.open(QIODevice::ReadOnly)) return "<none>";
  return file.readAll().toStdString();
}

class RadioBrowserApiClientTest : public ::testing::Test {
 protected:
  test::RadioFixture f;
};

TEST(RadioBrowserApiClientBases, Normalisation) {
  const std::vector<std::string> blocked{"blocked.example"};
  // Each row is the text, the strict flag and the expected base. Port, path, query and fragment
  // are cut either way, and a bare host gets https. Strict refuses http and credentials, where the
  // lenient mode keeps http and strips the credentials. The blocked host is refused in any letter
  // case.
  const std::tuple<const char*, bool, std::optional<std::string>> cases[] = {
      {"de1.example/", false, "https://de1.example"},
      {"  https://de1.example:8443/json/x?q=1#f ", false, "https://de1.example"},
      {"http://de1.example", false, "http://de1.example"},
      {"http://de1.example", true, std::nullopt},
      {"https://user:pw@de1.example", false, "https://de1.example"},
      {"user:pw@de1.example", true, std::nullopt},
      {"de1.example:8080/path", true, "https://de1.example"},
      {"BLOCKED.example", false, std::nullopt},
      {"https://blocked.example/", false, std::nullopt},
      {"", false, std::nullopt},
      {"   ", false, std::nullopt},
      {"https://", false, std::nullopt},
      {"5", true, std::nullopt},
      {"{}", true, std::nullopt},
      {"127.0.0.3", true, "https://127.0.0.3"},
  };
  for (const auto& [text, strict, expected] : cases) {
    EXPECT_EQ(RadioBrowserApiClient::_normalizeBase(text, blocked, strict), expected) << text;
  }
}

TEST_F(RadioBrowserApiClientTest, FailsOverToTheFirstMirrorThatAnswersAndRemembersIt) {
  // One mirror refuses and one never answers, which leaves mirror 2 as the only one able to serve.
  // The counts of one each show that a failed mirror is passed without a second try.
  f.directory.mirror(0).setFault(kTopPath, PanelFault::withStatus(503));
  f.directory.mirror(1).setFault(kTopPath, PanelFault::hanging());
  auto client = f.client(f.options({0, 1, 2}, -1));
  const auto stations = blockingWait(client->getTopVoted(50));
  EXPECT_EQ(stations.size(), 50u);
  EXPECT_EQ(f.directory.mirror(0).requests(kTopPath).size(), 1u);
  EXPECT_EQ(f.directory.mirror(1).requests(kTopPath).size(), 1u);
  EXPECT_EQ(f.directory.mirror(2).requests(kTopPath).size(), 1u);
  EXPECT_EQ(client->lastGoodBase(), f.directory.base(2));
  EXPECT_EQ(fileText(f.mirrorFile()), f.directory.base(2));

  // The next request goes straight to the mirror that answered.
  f.directory.clearRequests();
  blockingWait(client->getTopVoted(50));
  // One request in total, and it is mirror 2's, so the two faulty mirrors were not tried again.
  EXPECT_EQ(f.directory.stationRequestCount(), 1);
  EXPECT_EQ(f.directory.mirror(2).requests(kTopPath).size(), 1u);

  // A new client starts with the saved mirror; success there does not rewrite the file.
  QFile::remove(f.mirrorFile());
  QFile file(f.mirrorFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(f.directory.base(2)));
  file.close();
  // Read after the test's own write, so a later time could only come from the client.
  const auto written = QFileInfo(f.mirrorFile()).lastModified();
  f.directory.clearRequests();
  auto next = f.client(f.options({0, 1, 2}, -1));
  blockingWait(next->getTopVoted(50));
  EXPECT_EQ(f.directory.stationRequestCount(), 1);
  EXPECT_EQ(f.directory.mirror(2).requests(kTopPath).size(), 1u);
  EXPECT_EQ(next->preferredBase(), f.directory.base(2));
  EXPECT_EQ(QFileInfo(f.mirrorFile()).lastModified(), written);
}

TEST_F(RadioBrowserApiClientTest, ABlockedOrForeignMirrorFileIsIgnored) {
  // QFile does not create folders, so the file's folder has to exist before it is opened for
  // writing.
  QDir().mkpath(f.dir.filePath(QStringLiteral("support")));
  for (const char* text : {"127.0.0.7", "http://127.0.0.4", "user:pw@127.0.0.4"}) {
    QFile file(f.mirrorFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    auto client = f.client(f.options({0}, -1));
    // Asking for the order alone sends no station request, so no success can replace the saved
    // mirror before the file is compared below.
    const auto order = blockingWait(client->_orderedBases());
    EXPECT_EQ(order, std::vector<std::string>{f.directory.base(0)}) << text;
    EXPECT_EQ(fileText(f.mirrorFile()), text);
  }
}

TEST_F(RadioBrowserApiClientTest, TheServerListServesThirtyMinutes) {
  auto client = f.client();
  blockingWait(client->getTopVoted(50));
  blockingWait(client->getTags(80));
  EXPECT_EQ(f.directory.requestCount("/json/servers"), 1);
  // The clock counts milliseconds. At 29 minutes the list still serves; two more make 31, past the
  // limit, and the second request for it follows.
  f.clock.advance(29 * 60 * 1000);
  blockingWait(client->getTopVoted(50));
  EXPECT_EQ(f.directory.requestCount("/json/servers"), 1);
  f.clock.advance(2 * 60 * 1000);
  blockingWait(client->getTopVoted(50));
  EXPECT_EQ(f.directory.requestCount("/json/servers"), 2);

  // An empty list is not kept.
  f.directory.setServerList("[]");
  f.clock.advance(31 * 60 * 1000);
  // The first call finds the old list expired and asks, which makes three. The second asks again
  // although the clock stood still, which makes four.
  blockingWait(client->getTopVoted(50));
  blockingWait(client->getTopVoted(50));
  EXPECT_EQ(f.directory.requestCount("/json/servers"), 4);

  // After a reset the file is gone and the list is asked again.
  f.directory.setServerList(R"([{"name":"127.0.0.3"}])");
  client->resetMirrorSelection();
  EXPECT_FALSE(QFile::exists(f.mirrorFile()));
  EXPECT_FALSE(client->lastGoodBase());
  blockingWait(client->getTopVoted(50));
  EXPECT_EQ(f.directory.requestCount("/json/servers"), 5);
  EXPECT_EQ(client->lastGoodBase(), f.directory.base(1));
}

TEST_F(RadioBrowserApiClientTest, AHostileServerListYieldsOnlyPlainHttpsHosts) {
  std::string list =
      R"([{"name":"http://127.0.0.3"},{"name":"user:pw@127.0.0.3"},{"name":"127.0.0.5:8080/path"},)"
      R"({"name":"  "},{"name":5},{"name":{}},3,"127.0.0.3",{"name":"127.0.0.5"},)"
      R"({"name":"blocked.example"},{"name":"127.0.0.7"},{"name":"127.0.0.6/"},{"ip":"x"})";
  for (int i = 0; i < 20000; ++i) list += R"(,{"name":"m)" + std::to_string(i) + R"(.example"})";
  f.directory.setServerList(list + "]");
  auto client = f.client(f.options({0, 1, 2}, 2));
  const auto order = blockingWait(client->_orderedBases());
  ASSERT_EQ(order.size(), RadioBrowserApiClient::kMaxDiscoveredBases + 3);
  EXPECT_EQ(order[0], "https://127.0.0.5");
  EXPECT_EQ(order[1], "https://127.0.0.6");
  EXPECT_EQ(order[2], "https://m0.example");
  EXPECT_EQ(order[31], "https://m29.example");
  EXPECT_EQ(order[32], f.directory.base(0));
  EXPECT_EQ(order[34], f.directory.base(2));
}

TEST_F(RadioBrowserApiClientTest, EveryMirrorDeadGivesTheCatalogueSentence) {
  f.directory.stop();
  auto client = f.client();
  try {
    blockingWait(client->getCountries());
    // FAIL returns from the test, so this is reached only when the call did not throw.
    FAIL() << "no error";
  } catch (const RadioBrowserApiException& e) {
    // This is the sentence shown to the user, compared in full, so any change of wording must be
    // made here too.
    EXPECT_STREQ(e.what(),
                 "Catalogul Radio Browser nu este disponibil momentan. Verificați conexiunea și "
                 "apăsați Reîncarcă.");
  }
  // Unlike the country list, the merged search answers empty and the click report stays silent
  // when no mirror can be reached.
  EXPECT_TRUE(blockingWait(client->searchManele(80)).empty());
  EXPECT_NO_THROW(blockingWait(client->registerClick("9617a958-0601")));
}

TEST_F(RadioBrowserApiClientTest, OutsideTextNeverShapesARequest) {
  auto client = f.client(f.options({0}, -1));
  // A blank search and codes that are not exactly two letters are answered without asking a
  // mirror. The zero count below covers these calls and both clicks.
  EXPECT_TRUE(blockingWait(client->search("   ")).empty());
  EXPECT_TRUE(blockingWait(client->getByCountryCode("R/")).empty());
  EXPECT_TRUE(blockingWait(client->getByCountryCode("ROU")).empty());
  EXPECT_TRUE(blockingWait(client->getByCountryCode("../")).empty());
  blockingWait(client->registerClick("../../json/servers"));
  blockingWait(client->registerClick("  "));
  EXPECT_EQ(f.directory.stationRequestCount(), 0);

  // The code is trimmed and put in capitals before it enters the path; the station id further down
  // is trimmed but keeps its letter case.
  blockingWait(client->getByCountryCode("  ro "));
  EXPECT_EQ(f.directory.requestCount("/json/stations/bycountrycodeexact/RO"), 1);
  blockingWait(client->registerClick(" 9617a958-0601-11E8 "));
  EXPECT_EQ(f.directory.requestCount("/json/url/9617a958-0601-11E8"), 1);

  // These characters have a meaning in a query: unescaped, "&" would start a new key, "+" could be
  // read as a space and "#" would cut off the rest. The mirror must get each tag back unchanged.
  // The pairs are compared in order, and the limit of 80 is the default, as the call gives none.
  for (const std::string tag : {"r&b", "aac+", "a=b#c d"}) {
    blockingWait(client->getByTag(tag));
    const auto asked = f.directory.requests(kSearchPath).back().second;
    EXPECT_EQ(asked.query, (std::vector<std::pair<std::string, std::string>>{{"tag", tag},
                                                                             {"order", "votes"},
                                                                             {"reverse", "true"},
                                                                             {"hidebroken", "true"},
                                                                             {"limit", "80"}}))
        << tag;
    EXPECT_EQ(asked.header("User-Agent"), "Tarvio/300.2.179+3257");
    EXPECT_EQ(asked.header("Accept"), "application/json");
  }
  blockingWait(client->search(" jazz "));
  EXPECT_EQ(f.directory.requests(kSearchPath).back().second.queryKeys(),
            (std::vector<std::string>{"name", "order", "reverse", "hidebroken", "limit"}));
  EXPECT_EQ(f.directory.requests(kSearchPath).back().second.queryValue("name"), "jazz");
}

TEST_F(RadioBrowserApiClientTest, ListsAreReadAsTheDirectoryMeansThem) {
  auto client = f.client(f.options({0}, -1));
  const auto countries = blockingWait(client->getCountries());
  ASSERT_FALSE(countries.empty());
  EXPECT_EQ(countries.front().iso31661, "RO");
  // The comparison is strict, so countries with equal counts may stand in either order.
  EXPECT_TRUE(std::is_sorted(countries.begin(), countries.end(), [](const auto& a, const auto& b) {
    return a.stationcount > b.stationcount;
  }));
  // Entries without a code or without stations must not reach the caller.
  for (const auto& c : countries) {
    EXPECT_FALSE(c.iso31661.empty());
    EXPECT_GT(c.stationcount, 0);
  }
  EXPECT_NE(std::find_if(countries.begin(), countries.end(),
                         [](const auto& c) { return c.iso31661 == "MD"; }),
            countries.end());

  const auto tags = blockingWait(client->getTags(80));
  EXPECT_EQ(f.directory.requests("/json/tags").back().second.query,
            (std::vector<std::pair<std::string, std::string>>{
                {"order", "stationcount"}, {"reverse", "true"}, {"limit", "80"}}));
  EXPECT_EQ(tags.front().name, "pop");

  const auto top = blockingWait(client->getTopVoted(50));
  EXPECT_EQ(f.directory.requests(kTopPath).back().second.queryKeys(),
            std::vector<std::string>{"hidebroken"});
  // The station with a blank resolved address plays its trimmed url.
  const auto padded = std::find_if(top.begin(), top.end(), [&](const auto& s) {
    return s.stationuuid == f.directory.stations()[1].uuid;
  });
  ASSERT_NE(padded, top.end());
  EXPECT_EQ(padded->playUrl(), "http://127.0.0.1/radio/1.mp3");
  // Logos are the answering mirror's own pictures.
  EXPECT_EQ(top.front().favicon.rfind(f.directory.mirror(0).baseUrl() + "/pictures/pattern/", 0),
            0u);
}

TEST_F(RadioBrowserApiClientTest, ManeleMergesTheThreeSearches) {
  // Station a comes with 10 and 12 votes and keeps 12; c comes with 5 and then 4 and keeps 5, so
  // the higher count wins whichever search brought it. Station b has the most votes but "manele"
  // in neither name nor tags, so it is dropped. c matches through its tag, in capitals. Sorted by
  // votes this gives a 12, d 7, c 5.
  f.directory.setSearchAnswer(
      "name", "manele",
      {directoryStation("a", "Manele Top", "", 10), directoryStation("b", "Rock", "rock", 99),
       directoryStation("c", "Radio", "MANELE,etno", 5)});
  f.directory.setSearchAnswer("tag", "manele",
                              {directoryStation("a", "Manele Top", "manele", 12),
                               directoryStation("d", "D manele", "", 7)});
  f.directory.setSearchAnswer(
      "tagExact", "manele",
      {directoryStation("d", "D manele", "", 7), directoryStation("c", "Radio", "manele", 4)});
  auto client = f.client(f.options({0}, -1));
  const auto merged = blockingWait(client->searchManele(80));
  std::vector<std::pair<std::string, std::int64_t>> got;
  for (const auto& s : merged) got.emplace_back(s.stationuuid, s.votes);
  EXPECT_EQ(got,
            (std::vector<std::pair<std::string, std::int64_t>>{{"a", 12}, {"d", 7}, {"c", 5}}));
  EXPECT_EQ(blockingWait(client->searchManele(2)).size(), 2u);
  // Two calls with three searches each: the second call reuses nothing from the first.
  EXPECT_EQ(f.directory.requestCount(kSearchPath), 6);

  // With the only mirror failing all three searches, the answer is an empty list and not an
  // exception.
  f.directory.mirror(0).setFault(kSearchPath, PanelFault::withStatus(500));
  EXPECT_TRUE(blockingWait(client->searchManele(80)).empty());
}

TEST_F(RadioBrowserApiClientTest, BadAnswersFailTheirMirrorOnly) {
  // Mirror 0 gets these in turn while mirror 1 answers 503, so mirror 2 alone can deliver the 50
  // stations. The large body comes in two forms, with its size announced and without, because a
  // check of the announced length alone would miss the second.
  const std::vector<std::pair<std::string, PanelFault>> faults{
      {"malformed", PanelFault::malformedJson()},
      {"html", PanelFault::html()},
      {"300 MB", PanelFault::huge(300LL * 1024 * 1024, true)},
      {"300 MB unannounced", PanelFault::huge(300LL * 1024 * 1024, false)},
      {"slow", PanelFault::delayed(std::chrono::milliseconds(1500))},
  };
  const auto peakBefore = peakMemoryBytes();
  for (const auto& [name, fault] : faults) {
    f.directory.mirror(0).clearFaults();
    f.directory.mirror(1).clearFaults();
    f.directory.mirror(0).setFault(kTopPath, fault);
    f.directory.mirror(1).setFault(kTopPath, PanelFault::withStatus(503));
    f.directory.clearRequests();
    auto client = f.client(f.options({0, 1, 2}, -1));
    EXPECT_EQ(blockingWait(client->getTopVoted(50)).size(), 50u) << name;
    EXPECT_EQ(client->lastGoodBase(), f.directory.base(2)) << name;
  }
  // A 300 MB body held whole would break this bound, so the client has to give up on such an
  // answer early.
  EXPECT_LT(peakMemoryBytes() - peakBefore, 100LL * 1024 * 1024);
}

TEST_F(RadioBrowserApiClientTest, AMirrorThatNeverConnectsIsPassedAfterTheConnectTimeOut) {
  // Declared before the client, so it outlives the interceptor, which holds it by reference.
  test_panel::ConnectBlackhole blackhole;
  auto options = f.options({0, 1}, -1);
  options.connectTimeout = std::chrono::milliseconds(400);
  auto client = std::make_unique<RadioBrowserApiClient>(options);
  client->addRequestInterceptor([&, port = f.directory.port()](support::http::HttpRequest& r) {
    if (r.url.host() == QLatin1String("127.0.0.2")) {
      r.url.setHost(QStringLiteral("127.0.0.1"));
      r.url.setPort(blackhole.port());
    } else {
      r.url.setPort(port);
    }
  });
  EXPECT_EQ(blockingWait(client->getTopVoted(50)).size(), 50u);
  EXPECT_EQ(client->lastGoodBase(), f.directory.base(1));
}

TEST_F(RadioBrowserApiClientTest, AnAnswerOfTheWrongShapeIsReadAsFarAsItGoes) {
  auto client = f.client(f.options({0, 1}, -1));
  f.directory.mirror(0).setFault(kTopPath, PanelFault::answer("application/json", R"({"a":1})"));
  // Valid JSON of another shape counts as an answer: had the client moved on to mirror 1, the list
  // would not be empty.
  EXPECT_TRUE(blockingWait(client->getTopVoted(50)).empty());
  f.directory.mirror(0).clearFaults();
  f.directory.mirror(0).setFault(
      kTopPath, PanelFault::answer("application/json",
                                   R"([{"stationuuid":"a","name":5,"url":"http://a"},)"
                                   R"({"stationuuid":"b","name":"B","url":"http://b"}])"));
  const auto stations = blockingWait(client->getTopVoted(50));
  // The entry with a number for its name is dropped alone, and its neighbour is kept.
  ASSERT_EQ(stations.size(), 1u);
  EXPECT_EQ(stations[0].stationuuid, "b");
}

}  // namespace
}  // namespace tarvio::radio
