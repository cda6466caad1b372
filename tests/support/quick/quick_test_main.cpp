#include <clocale>
#include <string_view>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "host/font_rules.h"
#include "support/quick/keep_gl_driver.h"

// The test main of binaries that show Qt Quick: a QGuiApplication whose windows render through
// OpenGL, as the program's do.
int main(int argc, char** argv) {
  // Listing the tests (ctest's discovery, without the tests' environment) needs no display.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--gtest_list_tests") {
      ::testing::InitGoogleTest(&argc, argv);
      return RUN_ALL_TESTS();
    }
  }
  // Before any window: libmpv's render interface needs OpenGL. The offscreen runs still get
  // the software scene graph they ask for (QT_QUICK_BACKEND=software wins over this).
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::test::keepGlDriverLoaded();
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  QGuiApplication::setOrganizationName("TarvioTests");
  QGuiApplication::setApplicationName("tarvio-tests");
  // libmpv and our number formatting need the C numeric locale; Qt resets it at start.
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
