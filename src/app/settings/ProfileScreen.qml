import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Shell 1.0
import Tarvio.Settings 1.0

// The profile: the account card (or its progress and failure), the session's error, and the
// sign-out, which takes the focus and hands Left to the rail. Without a session only a
// progress circle.
TvTraversalRoot {
  id: screen
  property ServiceScope services
  property ProfileViewModel model: ProfileViewModel { services: screen.services }
  Component.onDestruction: screen.model.leave()

  TvShellBackRegistration {
    // The simple tab screens' rule: the shell moves the focus to the rail.
    back: function() { return false }
    leftEdge: function() { return false }
  }

  Rectangle {
    anchors.fill: parent
    visible: !screen.model.transparent
    color: TvTheme.palette.backgroundDark
  }
  BusyIndicator {
    objectName: "profileWaiting"
    anchors.centerIn: parent
    visible: !screen.model.hasSession
    running: visible
  }
  Item {
    id: appBar
    visible: screen.model.hasSession
    width: parent.width
    height: 64
    Text {
      anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
      text: "Account"
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 22; font.bold: true
    }
    ToolButton {
      objectName: "profileRefresh"
      anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
      focusPolicy: Qt.NoFocus
      enabled: !screen.model.refreshing
      ToolTip.visible: hovered
      ToolTip.text: "Reîmprospătează"
      contentItem: Item {
        implicitWidth: 24; implicitHeight: 24
        TvLineIcon {
          anchors.centerIn: parent
          visible: !screen.model.refreshing
          kind: "refresh"; size: 20; color: TvTheme.palette.textPrimary
        }
        BusyIndicator {
          anchors.fill: parent
          visible: screen.model.refreshing
          running: visible
        }
      }
      onClicked: screen.model.refresh()
    }
  }
  Flickable {
    visible: screen.model.hasSession
    anchors { top: appBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
    contentHeight: column.height + 32
    clip: true
    Column {
      id: column
      width: Math.min(parent.width - 48, 640)
      x: (parent.width - width) / 2
      spacing: 16
      PremiumCard {
        objectName: "accountLoading"
        visible: screen.model.accountLoading
        width: column.width
        height: 96
        BusyIndicator { anchors.centerIn: parent; running: parent.visible }
      }
      PremiumCard {
        visible: screen.model.accountError.length > 0
        width: column.width
        Text {
          objectName: "accountError"
          width: column.width - 32
          text: screen.model.accountError
          textFormat: Text.PlainText
          wrapMode: Text.Wrap
          color: TvTheme.palette.textPrimary
          font.pixelSize: 15
        }
      }
      AccountSubscriptionPanel {
        objectName: "accountPanel"
        visible: screen.model.hasAccount
        width: column.width
        rows: screen.model.rows
      }
      Text {
        objectName: "authError"
        visible: screen.model.authError.length > 0
        width: column.width
        horizontalAlignment: Text.AlignHCenter
        text: screen.model.authError
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: FixedColors.errorText
        font.pixelSize: 15
      }
      TvLeftBoundary {
        objectName: "signOut"
        anchors.horizontalCenter: parent.horizontalCenter
        width: signOutRow.implicitWidth + 48
        height: 52
        autofocus: true
        playNavSound: false; playSpatialSound: false
        onPressed: screen.model.logout()
        Rectangle {
          anchors.fill: parent
          radius: 12
          color: TvTheme.palette.surfaceCard
        }
        Row {
          id: signOutRow
          anchors.centerIn: parent
          spacing: 10
          TvLineIcon { kind: "logout"; size: 20; color: TvTheme.palette.textPrimary }
          Text {
            text: "Deconectare"
            textFormat: Text.PlainText
            color: TvTheme.palette.textPrimary
            font.pixelSize: 16; font.bold: true
          }
        }
      }
    }
  }
}
