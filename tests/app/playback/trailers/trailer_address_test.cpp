/*
 * Checks how a video id is read from loose text and how a YouTube address is then built from it.
 * Tables pair a text with the exact result, where nullopt means that the text is refused. The
 * resolving tests add the order in which two texts are tried and the fallback to a search by name.
 */
#include "playback/trailers/trailer_address.h"

#include <gtest/gtest.h>

namespace tarvio::playback {
namespace {

struct IdCase {
  const char* text;
  std::optional<std::string> id;
};

TEST(ExtractYoutubeVideoId, ReadsOnlyWellFormedIdsFromYoutubeHosts) {
  const IdCase cases[] = {
      {"abcdefghijk", "abcdefghijk"},
      {"  a_b-C9d0eFg  ", "a_b-C9d0eFg"},
      {"abcdef", std::nullopt},  // 6 characters
      {"abc def ghij", std::nullopt},
      {"", std::nullopt},
      {"https://www.youtube.com/watch?v=abcdefghijk", "abcdefghijk"},
      {"https://youtube.com/watch?v=abcdefgh", "abcdefgh"},  // "v" of 8
      {"https://m.youtube.com/watch?v=abcdefghijk&t=3", "abcdefghijk"},
      {"https://WWW.YouTube.com./watch?v=abcdefghijk", "abcdefghijk"},
      {"https://www.youtube.com/embed/abcdefghijk", "abcdefghijk"},
      {"https://www.youtube.com/watch?v=abc", std::nullopt},
      {"https://www.youtube.com/watch?v=abc/../x", std::nullopt},
      {"https://youtu.be/abcdefghijk", "abcdefghijk"},
      {"https://youtu.be/abcdefg", std::nullopt},  // 7-character segment
      {"https://youtube.com.evil.example/watch?v=abcdefghijk", std::nullopt},
      {"https://notyoutube.com/watch?v=abcdefghijk", std::nullopt},
      {"https://www.youtube.com/movie/abcdefghijk?v=abcdefghijk", std::nullopt},
      {"http://panel.example/movie/u/p/12.mkv", std::nullopt},
      {"https://youtu.be/abcdefghijk.mp4", std::nullopt},
      {"ftp://www.youtube.com/watch?v=abcdefghijk", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extractYoutubeVideoId(std::string_view(c.text)), c.id) << c.text;
  }
  EXPECT_EQ(extractYoutubeVideoId(std::nullopt), std::nullopt);
}

// 64 characters is the longest id taken; one more is refused as a whole, not cut down to 64.
TEST(ExtractYoutubeVideoId, LongTextsStopAtSixtyFourCharacters) {
  EXPECT_EQ(extractYoutubeVideoId(std::string(64, 'x')), std::string(64, 'x'));
  EXPECT_EQ(extractYoutubeVideoId("https://youtu.be/" + std::string(65, 'x')), std::nullopt);
}

TEST(ResolveYoutubeVideoId, SecondTextFirst) {
  EXPECT_EQ(resolveYoutubeVideoId("aaaaaaaaaaa", "bbbbbbbbbbb"), "bbbbbbbbbbb");
  // "short" has 5 characters and is no id, so the first text is used instead.
  EXPECT_EQ(resolveYoutubeVideoId("aaaaaaaaaaa", "short"), "aaaaaaaaaaa");
  EXPECT_EQ(resolveYoutubeVideoId(std::nullopt, std::nullopt), std::nullopt);
}

TEST(ResolveTrailerUrl, BuildsTheAddressFromTheIdNeverFromTheText) {
  struct Case {
    std::optional<std::string_view> trailer;
    std::optional<std::string_view> apiTrailer;
    std::string_view name;
    std::optional<std::string> url;
  };
  // An id from either text gives a bare watch address, so extras such as list and si are lost.
  // Without an id the name plus " trailer" becomes a search, with "&" as %26 and "/" as %2F so
  // that they stay part of the query value. With neither id nor name there is no address.
  const Case cases[] = {
      {"https://www.youtube.com/watch?v=abcdefghijk&list=x", std::nullopt, "",
       "https://www.youtube.com/watch?v=abcdefghijk"},
      {"https://youtu.be/abcdefghijk?si=tracking", std::nullopt, "",
       "https://www.youtube.com/watch?v=abcdefghijk"},
      {"abcdefghijk", std::nullopt, "", "https://www.youtube.com/watch?v=abcdefghijk"},
      {"nothing here", "zyxwvutsrqp", "Alpha", "https://www.youtube.com/watch?v=zyxwvutsrqp"},
      {"https://youtube.com.evil.example/watch?v=abcdefghijk", std::nullopt, "", std::nullopt},
      {std::nullopt, std::nullopt, "Alpha",
       "https://www.youtube.com/results?search_query=Alpha%20trailer"},
      {std::nullopt, std::nullopt, "Tom & Jerry: 2/3?",
       "https://www.youtube.com/results?search_query=Tom%20%26%20Jerry%3A%202%2F3%3F%20trailer"},
      {std::nullopt, std::nullopt, "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveTrailerUrl(c.trailer, {.apiTrailer = c.apiTrailer, .movieName = c.name}),
              c.url)
        << c.trailer.value_or("-") << " / " << c.name;
  }
}

}  // namespace
}  // namespace tarvio::playback
