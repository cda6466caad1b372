#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "frame/common/service_providers.h"
#include "frame/common/service_scope.h"
#include "radio/directory/radio_browser_api_client.h"
#include "radio/radio_providers.h"
#include "support/quick/qml_test_util.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"

namespace {

QStringList sourceQmlFiles() {
  const QString root = qEnvironmentVariable("TARVIO_SOURCE_DIR") + QStringLiteral("/src");
  QStringList files;
  QDirIterator it(root, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(QDir(root).relativeFilePath(it.next()));
  files.sort();
  return files;
}

QStringList resourceQmlFiles() {
  QStringList files;
  QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.qml")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(it.next());
  return files;
}

// The program's state as a page gets it, over a temporary database and an in-memory keyring,
// with no one signed in.
tarvio::radio::RadioBrowserApiClient::Options loopbackRadioDirectory() {
  tarvio::radio::RadioBrowserApiClient::Options options;
  options.builtInBases = {"http://127.0.0.1:9"};
  options.connectTimeout = std::chrono::milliseconds(500);
  return options;
}

struct Services {
  QTemporaryDir dir;
  tarvio::support::state::ProviderContainer container{{
      tarvio::frame::databaseHelperProvider.overrideWithValue(
          std::make_shared<tarvio::data::DatabaseHelper>(dir.path())),
      tarvio::frame::secureStoreProvider.overrideWithValue(
          std::make_shared<tarvio::support::secure_store::InMemorySecureStore>()),
      // The radio screen loads its directory at once: here it asks a closed loopback port.
      tarvio::radio::radioDirectoryOptionsProvider.overrideWithValue(loopbackRadioDirectory()),
  }};
  tarvio::frame::ServiceScope scope{container};
};

// Loads one QML file of a module, shows it for a few frames and answers every warning. A root
// that takes the program's `services` gets them before its bindings run, as its loader gives them.
QStringList loadAndShow(const QString& resource, Services& services) {
  tarvio::test::WarningCollector warnings;
  auto engine = tarvio::test::makeQmlEngine();
  warnings.watch(*engine);
  QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc") + resource));
  if (component.isError()) return warnings.messages() << component.errorString();
  std::unique_ptr<QObject> root(component.beginCreate(engine->rootContext()));
  if (!root) return warnings.messages() << component.errorString();
  if (root->metaObject()->indexOfProperty("services") >= 0)
    root->setProperty("services", QVariant::fromValue(&services.scope));
  component.completeCreate();
  std::unique_ptr<QQuickWindow> window;
  if (auto* item = qobject_cast<QQuickItem*>(root.get())) {
    window = tarvio::test::makeBlackWindow(1280, 720);
    item->setParentItem(window->contentItem());
    item->setSize({1280, 720});
  } else if (auto* ownWindow = qobject_cast<QQuickWindow*>(root.get())) {
    ownWindow->show();
  }
  if (auto* shown = window ? window.get() : qobject_cast<QQuickWindow*>(root.get())) {
    // Only warnings count here: a heavy scene under a loaded sanitised build may take seconds
    // for its first frames, so the wait is long and ends at the third frame.
    if (!tarvio::test::waitForFrames(*shown, 3, 30000))
      return warnings.messages() << "no frame drawn";
  }
  root.reset();
  window.reset();
  return warnings.messages();
}

}  // namespace

// Every QML file under src/ is part of a module of the application's libraries and loads
// offscreen without a single warning.
TEST(QmlSmoke, EveryQmlFileLoadsWithoutWarnings) {
  const QStringList sources = sourceQmlFiles();
  ASSERT_FALSE(sources.isEmpty()) << "no QML under "
                                  << qPrintable(qEnvironmentVariable("TARVIO_SOURCE_DIR"));
  const QStringList resources = resourceQmlFiles();
  Services services;
  for (const QString& source : sources) {
    SCOPED_TRACE(source.toStdString());
    const QString name = QFileInfo(source).fileName();
    QStringList matches;
    for (const QString& resource : resources) {
      if (QFileInfo(resource).fileName() == name) matches.append(resource);
    }
    EXPECT_FALSE(matches.isEmpty()) << "not in any QML module of the application";
    for (const QString& resource : matches) {
      const QStringList warnings = loadAndShow(resource, services);
      EXPECT_TRUE(warnings.isEmpty()) << qPrintable(resource) << ":\n"
                                      << qPrintable(warnings.join(QLatin1Char('\n')));
    }
  }
}

// Every QML module of the application imports from qrc:/ as a screen would, even one that has
// no QML file of its own yet.
TEST(QmlSmoke, EveryModuleImports) {
  const char* modules[] = {"Tarvio.Ui",      "Tarvio.Playback.Surfaces",
                           "Tarvio.Frame",   "Tarvio.Shell",
                           "Tarvio.Home",    "Tarvio.Playback.Previews",
                           "Tarvio.Live",    "Tarvio.Settings",
                           "Tarvio.Vod",     "Tarvio.Radio",
                           "Tarvio.Offline", "Tarvio.Sports"};
  for (const char* module : modules) {
    SCOPED_TRACE(module);
    tarvio::test::WarningCollector warnings;
    auto engine = tarvio::test::makeQmlEngine();
    warnings.watch(*engine);
    QQmlComponent component(engine.get());
    component.setData(QByteArray("import QtQuick 2.15\nimport ") + module + " 1.0\nItem {}\n",
                      QUrl(QStringLiteral("qrc:/smoke.qml")));
    std::unique_ptr<QObject> root(component.create());
    EXPECT_TRUE(root) << qPrintable(component.errorString());
    EXPECT_TRUE(warnings.messages().isEmpty())
        << qPrintable(warnings.messages().join(QLatin1Char('\n')));
  }
}
