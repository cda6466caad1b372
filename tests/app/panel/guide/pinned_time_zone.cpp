#include <cstdlib>
#include <ctime>

namespace {

// Local-time rules are tested in a zone with daylight saving time, whatever the machine's zone:
// Europe/Bucharest is UTC+2 in winter and UTC+3 in summer. Set before any test reads the zone.
const bool kPinned = [] {
  setenv("TZ", "Europe/Bucharest", 1);
  tzset();
  return true;
}();

}  // namespace
