#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <clocale>
#include <string_view>

// The test main of binaries that show Qt Quick: a QGuiApplication whose windows render through
// OpenGL (libmpv's render interface needs it), unless the run asks for the software scene graph
// (QT_QUICK_BACKEND=software, the offscreen runs).
int main(int argc, char** argv) {
  // Listing the tests (ctest's discovery, without the tests' environment) needs no display.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--gtest_list_tests") {
      ::testing::InitGoogleTest(&argc, argv);
      return RUN_ALL_TESTS();
    }
  }
  if (qEnvironmentVariable("QT_QUICK_BACKEND") != QLatin1String("software")) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Mesa unloads its driver at exit, before the leak check: its allocations would show up
    // under "<unknown module>", which no suppression can name. Keep it loaded.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  }
  QGuiApplication app(argc, argv);
  QGuiApplication::setOrganizationName("TarvioTests");
  QGuiApplication::setApplicationName("tarvio-tests");
  // libmpv and our number formatting need the C numeric locale; Qt resets it at start.
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
