#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::support::json {

// Every failure of the JSON layer; catch this to handle any of them.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The input is not JSON (empty, truncated, HTML, bad UTF-8, nested too deep).
class JsonParseError : public JsonError {
 public:
  using JsonError::JsonError;
};

// A strict reader met a value of another kind (a number where text belongs, a string where a
// list belongs). The message names the key and both kinds, never the value itself.
class JsonTypeError : public JsonError {
 public:
  using JsonError::JsonError;
};

// The input is well-formed but larger than a reader accepts (a list of millions of elements).
class JsonTooLargeError : public JsonError {
 public:
  using JsonError::JsonError;
};

}  // namespace tarvio::support::json
