/*
 * Compares two texts in step, digit run against digit run and otherwise byte against byte, and
 * returns at the first difference.
 */
#include "support/text/natural_order.h"

namespace tarvio::support::text {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view digitRun(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return text.substr(at, end - at);
}

std::string_view withoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      const std::string_view runA = digitRun(a, i);
      const std::string_view runB = digitRun(b, j);
      const std::string_view valueA = withoutLeadingZeros(runA);
      const std::string_view valueB = withoutLeadingZeros(runB);
      // Without leading zeros the longer run is the larger number, so "10" beats "2" by 2 digits
      // to 1, and no conversion can overflow on a long run.
      if (valueA.size() != valueB.size()) return valueA.size() < valueB.size();
      if (valueA != valueB) return valueA < valueB;
      i += runA.size();
      j += runB.size();
      continue;
    }
    // Unsigned bytes put UTF-8 sequences after ASCII; where char is signed they would compare as
    // negative and come first.
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i >= a.size();  // the shorter one first
  return a < b;  // the same by value ("ch 7", "ch 007"): the bytes decide
}

}  // namespace tarvio::support::text
