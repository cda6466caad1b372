#include <clocale>

#include <gtest/gtest.h>

#include <QCoreApplication>

// Every test binary runs inside a Qt application so coroutines, timers and signals work.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName("TarvioTests");
  QCoreApplication::setApplicationName("tarvio-tests");
  // libmpv and our number formatting need the C numeric locale.
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
