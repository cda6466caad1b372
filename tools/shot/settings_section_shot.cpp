/*
 * Shows one settings block alone, on top of the program's window. The scene name is turned into a
 * QML file, and a small page built from the text in kPage loads that file and passes the services
 * on to it. The caller owns the returned page, and the service scope is the page's child, so
 * releasing the page ends both.
 */
#include "settings_section_shot.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/common/service_scope.h"
#include "spin_until.h"

namespace tarvio::shot {

namespace {

// The page around the block: the theme's background and a scrolling column with the block.
constexpr char kPage[] = R"(
import QtQuick
import Tarvio.Frame
import Tarvio.Ui
TvTraversalRoot {
  id: page
  property ServiceScope services
  property string file
  // A whole page (the sign-in page) fills the window; a block takes its own height.
  property bool wholePage: false
  focus: true
  Rectangle { anchors.fill: parent; color: TvTheme.palette.backgroundDark }
  Flickable {
    anchors.fill: parent
    anchors.margins: 32
    contentHeight: block.height
    Loader {
      id: block
      objectName: "settingsSectionBlock"
      width: parent.width
      focus: true
      Component.onCompleted: setSource(page.file, { services: page.services })
    }
    Binding { target: block; property: "height"; value: page.height - 64; when: page.wholePage }
  }
}
)";

}  // namespace

QString settingsSectionFile(const QString& scene) {
  if (scene == QLatin1String("language-grid")) {
    return QStringLiteral("qrc:/Tarvio/Settings/UiLanguagePickerSection.qml");
  }
  if (scene == QLatin1String("video-section")) {
    return QStringLiteral("qrc:/Tarvio/Settings/SettingsVideoSection.qml");
  }
  if (scene == QLatin1String("backend-section")) {
    return QStringLiteral("qrc:/Tarvio/Settings/BackendSelectionSection.qml");
  }
  // Both update scenes show the same block; the dialog is opened over it later by
  // settleUpdateScene.
  if (scene == QLatin1String("settings-update") || scene == QLatin1String("update-dialog")) {
    return QStringLiteral("qrc:/Tarvio/Settings/SettingsUpdateSection.qml");
  }
  if (scene == QLatin1String("login")) return QStringLiteral("qrc:/Tarvio/Frame/LoginPage.qml");
  return {};
}

// The scene name is not checked here: an unknown one gives an empty file, the Loader then has no
// item, and the call answers null with a reason.
std::unique_ptr<QObject> showSettingsSection(QQmlEngine& engine, QQuickWindow& window,
                                             support::state::ProviderContainer& container,
                                             const QString& scene, QString* error) {
  QQmlComponent component(&engine);
  // The text comes from memory; the address only serves as its name in messages and as the base
  // for relative addresses.
  component.setData(kPage, QUrl(QStringLiteral("qrc:/shot/settings_section.qml")));
  // The scope lives as long as the page (its child).
  auto* scope = new frame::ServiceScope(container);
  // These properties are set before Component.onCompleted runs, which is when the Loader reads
  // file and services from the page.
  std::unique_ptr<QObject> page(
      component.isReady() ? component.createWithInitialProperties(
                                {{QStringLiteral("services"), QVariant::fromValue(scope)},
                                 {QStringLiteral("file"), settingsSectionFile(scene)},
                                 {QStringLiteral("wholePage"), scene == QLatin1String("login")}})
                          : nullptr);
  // Until the page exists the scope has no parent, so it is deleted by hand when creation fails.
  if (page) {
    scope->setParent(page.get());
  } else {
    delete scope;
  }
  auto* item = qobject_cast<QQuickItem*>(page.get());
  // Finds the Loader by the objectName written in kPage; sectionModel in the update scenes looks
  // for the same name.
  auto* block =
      item ? item->findChild<QQuickItem*>(QStringLiteral("settingsSectionBlock")) : nullptr;
  if (!block || !block->property("item").value<QObject*>()) {
    *error = "the settings section did not load: " + component.errorString().trimmed();
    return nullptr;
  }
  // This sets only the visual parent; ownership stays with the returned pointer.
  item->setParentItem(window.contentItem());
  item->setZ(1000);
  // The size is copied once and does not follow later window changes. At a height of 720 the
  // sign-in page gets 720 - 64 = 656, which leaves the margin of 32 above and below.
  item->setSize(window.contentItem()->size());
  // The program's page below may take the focus as it settles: the block wins it back.
  spinUntil([] { return false; }, 300);
  item->forceActiveFocus();
  return page;
}

}  // namespace tarvio::shot
