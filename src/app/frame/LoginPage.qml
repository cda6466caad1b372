import QtQuick
import Tarvio.Frame
import Tarvio.Ui

// The sign-in step, keyboard only: Tab and the arrows move between the fields and the button,
// Enter signs in from any of them. The error is panel-facing text: plain text only.
FocusScope {
    id: page
    // The program's services, for the view models made here.
    property ServiceScope services
    property LoginViewModel model: LoginViewModel { services: page.services }

    Component.onCompleted: serverField.input.forceActiveFocus()

    component Field: Rectangle {
        id: field
        property alias input: editor
        property alias text: editor.text
        // Where Up, Down and Tab lead from the editor.
        property Item upItem: null
        property Item downItem: null
        property Item tabItem: null
        property string label
        property bool secret: false
        signal edited(string text)
        width: column.width
        height: 44
        radius: 6
        color: FixedColors.signInField
        border.width: editor.activeFocus ? 2 : 1
        border.color: editor.activeFocus ? FixedColors.amber : FixedColors.signInBorder
        TextInput {
            id: editor
            anchors.fill: parent
            anchors.margins: 10
            verticalAlignment: TextInput.AlignVCenter
            color: FixedColors.onPicture
            font.pixelSize: 18
            clip: true
            enabled: !page.model.busy
            echoMode: field.secret ? TextInput.Password : TextInput.Normal
            onTextEdited: field.edited(text)
            KeyNavigation.up: field.upItem
            KeyNavigation.down: field.downItem
            KeyNavigation.tab: field.tabItem
            Keys.onReturnPressed: page.model.signIn()
            Keys.onEnterPressed: page.model.signIn()
        }
        Text {
            anchors.fill: editor
            verticalAlignment: Text.AlignVCenter
            text: field.label
            textFormat: Text.PlainText
            color: FixedColors.quietText
            font.pixelSize: 18
            visible: editor.text.length === 0
        }
    }

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 420)
        spacing: 12

        Text {
            text: page.model.title
            textFormat: Text.PlainText
            font.pixelSize: 28
            color: FixedColors.onPicture
        }
        Field {
            id: serverField
            objectName: "server"
            label: page.model.serverLabel
            text: page.model.server
            onEdited: text => page.model.server = text
            downItem: userField.input
            tabItem: userField.input
        }
        Field {
            id: userField
            objectName: "username"
            label: page.model.usernameLabel
            text: page.model.username
            onEdited: text => page.model.username = text
            upItem: serverField.input
            downItem: passwordField.input
            tabItem: passwordField.input
        }
        Field {
            id: passwordField
            objectName: "password"
            label: page.model.passwordLabel
            secret: true
            text: page.model.password
            onEdited: text => page.model.password = text
            upItem: userField.input
            downItem: signInButton
            tabItem: signInButton
        }
        Rectangle {
            id: signInButton
            objectName: "signIn"
            width: column.width
            height: 44
            radius: 6
            activeFocusOnTab: true
            color: activeFocus ? FixedColors.amber : FixedColors.signInButton
            opacity: page.model.busy ? 0.6 : 1
            KeyNavigation.up: passwordField.input
            Keys.onReturnPressed: page.model.signIn()
            Keys.onEnterPressed: page.model.signIn()
            Keys.onSpacePressed: page.model.signIn()
            Text {
                anchors.centerIn: parent
                text: page.model.busy ? page.model.busyLabel : page.model.signInLabel
                textFormat: Text.PlainText
                font.pixelSize: 18
                color: signInButton.activeFocus ? FixedColors.picture : FixedColors.onPicture
            }
            MouseArea {
                anchors.fill: parent
                onClicked: page.model.signIn()
            }
        }
        Text {
            objectName: "error"
            width: column.width
            text: page.model.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            visible: text.length > 0
            color: FixedColors.errorText
            font.pixelSize: 16
        }
    }
}
