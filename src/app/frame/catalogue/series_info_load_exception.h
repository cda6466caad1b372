#pragma once

#include <stdexcept>

namespace tarvio::frame {

// A series whose episodes could not be loaded; the message is shown to the user as it is.
class SeriesInfoLoadException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  static constexpr const char* kNoEpisodes =
      "Nu am putut încărca episoadele pentru acest serial. Apasă refresh sau verifică "
      "conexiunea.";
  static constexpr const char* kLoadFailed =
      "Nu am putut încărca episoadele pentru acest serial. Structura EPG/provider poate fi "
      "incompletă.";
};

}  // namespace tarvio::frame
