import QtQuick 2.15
import Tarvio.Ui 1.0

// A text field a remote crosses without opening a keyboard: at rest a focusable line with the
// value or a hint; OK (or a click) opens the single-line editor, Escape or Back returns. Every
// edit goes to changed(text), the done key to submitted(text) once the field is back at rest.
// The decoration is `label`, `decorationHint` and the frame.
Item {
  id: field
  property TvTextController controller
  property TvFocusNode focusNode: null
  property string label
  property string decorationHint
  property string hintText
  // Room before and after the text, for a caller's icon or button laid over the field.
  property real startInset: 12
  property real endInset: 12
  readonly property bool editing: textState.editing
  readonly property TvDeferredTextFieldState fieldState: textState
  signal changed(string text)
  signal submitted(string text)

  implicitWidth: 360
  implicitHeight: 56

  TvDeferredTextFieldState {
    id: textState
    controller: field.controller
    focusNode: field.focusNode
    field: field
    hintText: field.hintText
    decorationHint: field.decorationHint
    label: field.label
    onSubmitted: (text) => field.submitted(text)
  }

  Rectangle {
    id: decoration
    objectName: "textDecoration"
    anchors.fill: parent
    radius: TvTheme.isCosmic ? TvTheme.inputRadius : 8
    color: TvTheme.isCosmic ? TvTheme.inputFill : TvTheme.palette.surfaceCard
    border.width: editor.activeFocus ? 2 : 1
    border.color: TvTheme.isCosmic ? (editor.activeFocus ? TvTheme.inputFocusedBorder : TvTheme.inputBorder)
                                   : (editor.activeFocus ? TvTheme.palette.primaryRed : TvTheme.palette.textSecondary)
  }
  Text {
    objectName: "textLabel"
    visible: field.label.length > 0 && (textState.showsValue || field.editing)
    x: 12; y: 4
    text: field.label
    textFormat: Text.PlainText
    color: TvTheme.palette.textSecondary
    font.pixelSize: 11
  }

  TvFocusable {
    id: shell
    objectName: "tvTextShell"
    anchors.fill: parent
    visible: !field.editing
    playNavSound: false
    playSpatialSound: false
    Binding { target: textState.shellFocus; property: "item"; value: shell }
    onPressed: textState.enterEdit()
    Keys.onPressed: (event) => event.accepted = textState.shellKey(event.key, event.modifiers, event.isAutoRepeat)
    Text {
      objectName: "restingText"
      anchors.left: parent.left; anchors.leftMargin: field.startInset
      anchors.right: parent.right; anchors.rightMargin: field.endInset
      anchors.verticalCenter: parent.verticalCenter
      text: textState.restingText
      textFormat: Text.PlainText
      elide: Text.ElideRight
      maximumLineCount: 1
      color: textState.showsValue ? TvTheme.palette.textPrimary : TvTheme.palette.textSecondary
      font.pixelSize: 16
    }
  }

  TextInput {
    id: editor
    objectName: "tvTextField"
    anchors.left: parent.left; anchors.leftMargin: field.startInset
    anchors.right: parent.right; anchors.rightMargin: field.endInset
    anchors.verticalCenter: parent.verticalCenter
    visible: field.editing
    text: field.controller ? field.controller.text : ""
    color: TvTheme.palette.textPrimary
    selectionColor: TvTheme.palette.primaryRed
    font.pixelSize: 16
    clip: true
    echoMode: TextInput.Normal
    horizontalAlignment: TextInput.AlignLeft
    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
    Binding { target: textState.fieldFocus; property: "item"; value: editor }
    onTextEdited: {
      if (field.controller) field.controller.text = text
      field.changed(text)
    }
    onCursorPositionChanged: _syncSelection()
    onSelectionStartChanged: _syncSelection()
    onSelectionEndChanged: _syncSelection()
    function _syncSelection() {
      if (!field.controller) return
      const base = cursorPosition === selectionStart ? selectionEnd : selectionStart
      field.controller.setSelection(base, cursorPosition)
    }
    Keys.onPressed: (event) => event.accepted = textState.fieldKey(event.key, event.modifiers, event.isAutoRepeat)
    onAccepted: textState.submit()
  }
}
