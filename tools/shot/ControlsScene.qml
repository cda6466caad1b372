import QtQuick 2.15
import Tarvio.Ui 1.0

// The `controls` scene of `shot`: one shared control on the dark theme, focused where it has a
// ring. `control` names it.
TvTraversalRoot {
  id: scene
  property string control: "primaryButton"
  AppPaletteScope.themeId: "dark_premium"
  Rectangle { anchors.fill: parent; color: AppTheme.palette.surfaceDark }
  TvTextController { id: text; text: "Filme de acțiune" }
  TvTextController { id: empty }

  Loader {
    anchors.centerIn: parent
    width: Math.min(scene.width - 80, 560)
    focus: true
    sourceComponent: ({
      textField: textField, searchBar: searchBar, searchBarCompact: searchBarCompact,
      primaryButton: primaryButton, navTile: navTile, switchTile: switchTile,
      radioTile: radioTile, enumTile: enumTile, choiceTile: choiceTile,
      posterFrame: posterFrame, railIcon: railIcon, pin: pin, exit: exit,
      snackBar: snackBar
    })[scene.control] || primaryButton
  }

  Component { id: textField
    Column { spacing: 16
      TvDeferredTextField { width: parent.width; controller: text; label: "Server"
                            Component.onCompleted: fieldState.shellFocus.requestFocus() }
      TvDeferredTextField { width: parent.width; controller: empty; label: "Port" } } }
  Component { id: searchBar
    TvDeferredSearchBar { controller: empty; hintText: "Căutare filme"
                          Component.onCompleted: barState.launchFocus.requestFocus() } }
  Component { id: searchBarCompact
    TvDeferredSearchBar { controller: text; hintText: "Căutare"; compact: true; reload: () => {}
                          Component.onCompleted: barState.launchFocus.requestFocus() } }
  Component { id: primaryButton
    Item { implicitHeight: 80
      TvPrimaryButton { anchors.centerIn: parent; label: "Salvează"; action: () => {}; autofocus: true } } }
  Component { id: navTile
    TvNavTile { title: "Despre"; subtitle: "Versiune și licențe"; icon: "ℹ"; tapCallback: () => {}; autofocus: true } }
  Component { id: switchTile
    Column { width: parent.width
      TvSwitchTile { width: parent.width; title: "Derulare rapidă"; value: true; changeCallback: (v) => {}; autofocus: true }
      TvSwitchTile { width: parent.width; title: "Gesturi touch"; value: false; changeCallback: (v) => {} } } }
  Component { id: radioTile
    Column { width: parent.width
      TvRadioTile { width: parent.width; title: "Română"; value: 1; groupValue: 1; changeCallback: (v) => {}; autofocus: true }
      TvRadioTile { width: parent.width; title: "English"; value: 2; groupValue: 1; changeCallback: (v) => {} } } }
  Component { id: enumTile
    TvSettingsEnumTile { title: "Evidențiere focus"; value: "Normal"; values: ["Subtil", "Normal", "Puternic"]
                         changeCallback: (v) => {}; autofocus: true } }
  Component { id: choiceTile
    SettingsChoiceTile { title: "Temă"; value: "Albastru"; values: ["Albastru", "Roșu"]; changeCallback: (v) => {}; autofocus: true } }
  Component { id: posterFrame
    Row { spacing: 40
      Item { width: 160; height: 240
        Rectangle { anchors.fill: parent; radius: 6; color: "#3a3f58" }
        TvPosterFocusFrame { anchors.fill: parent; focused: true; grid: true } }
      Item { width: 320; height: 72
        Rectangle { anchors.fill: parent; radius: 10; color: "#3a3f58" }
        TvPosterFocusFrame { anchors.fill: parent; focused: true; grid: false } } } }
  Component { id: railIcon
    Row { spacing: 24
      TvRailPhotoIcon { size: 48; asset: "qrc:/assets/flags/ro.png" }
      TvRailPhotoIcon { size: 48; asset: "qrc:/assets/none.png"; fallbackIcon: "★" } } }
  Component { id: pin
    Item { PinEntryDialog { id: pinDialog; title: "Control parental"; subtitle: "Introduceți PIN-ul" }
           Timer { running: true; interval: 1; onTriggered: pinDialog.open() } } }
  Component { id: exit
    Item { ExitConfirmDialog { id: exitDialog }
           Timer { running: true; interval: 1; onTriggered: exitDialog.open() } } }
  Component { id: snackBar
    Item { implicitHeight: 120
      SnackBar { id: bar; Component.onCompleted: bar.show(AppStrings.trailerLaunchCannotOpen, 600000) }
      TvSnackBar { anchors.centerIn: parent; bar: bar } } }
}
