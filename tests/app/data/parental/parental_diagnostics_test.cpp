/*
 * Pins the format of parental log lines, an event name followed by key=value details, first
 * through the line builder and then through the event methods, whose output is captured from the
 * "Parental" log.
 */
#include "data/parental/parental_diagnostics.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

using tarvio::data::ParentalDiagnostics;
using tarvio::test::LogCapture;

TEST(ParentalDiagnostics, LinesAreEventThenDetailsInOrder) {
  EXPECT_EQ(ParentalDiagnostics::line("session_expired"), "session_expired");
  // Details keep the order given, b before a, and a missing value is written as null.
  EXPECT_EQ(ParentalDiagnostics::line("x", {{"b", "2"}, {"a", std::nullopt}}), "x b=2 a=null");
}

TEST(ParentalDiagnostics, EventsGoToTheParentalLog) {
  LogCapture log("Parental");
  ParentalDiagnostics::configUpdated("pin", "minutes15");
  ParentalDiagnostics::pinFailed("verify_mismatch");
  ParentalDiagnostics::sessionUnlocked(60);
  // The new state is part of the event name, not a detail.
  ParentalDiagnostics::enabledChanged(false);
  ParentalDiagnostics::pinSet();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"config_updated mode=pin timeout=minutes15",
                                      "pin_failed reason=verify_mismatch",
                                      "session_unlocked minutes=60", "lock_disabled", "pin_set"}));
}
