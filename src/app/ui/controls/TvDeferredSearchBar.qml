import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0

// The search control of a browse screen. Collapsed: a launcher with the magnifier and the text
// or hint (compact: a chip and, with `reload`, a reload button beside it). OK opens the field;
// every edit goes to changed(text) at once, the bar adds no delay. Down and Left hand the focus
// to the screen through moveDown() and moveLeft(). `barState` is what the screen reaches.
Item {
  id: bar
  property TvTextController controller
  property string hintText
  // The space kept around the bar, in both states.
  property var insets: ({ left: 0, top: 0, right: 0, bottom: 0 })
  property TvFocusNode launchFocusNode: null
  property bool skipTraversal: false
  property bool compact: false
  property TvFocusNode reloadFocusNode: null
  // The screen's reload (a function; it may return a promise). Only in the compact form.
  property var reload: null
  signal changed(string text)
  signal moveDown()
  signal moveLeft()
  readonly property TvDeferredSearchBarState barState: searchState
  readonly property bool isOpen: searchState.isOpen
  readonly property int traversalOrder: searchState.traversalOrder
  readonly property color surfaceColor: TvTheme.isCosmic ? TvTheme.inputFill : TvTheme.palette.surfaceCard
  readonly property real _height: compact ? 36 : 48

  implicitWidth: 480
  implicitHeight: _height + (insets.top || 0) + (insets.bottom || 0)

  function openSearch() { searchState.openSearch() }
  function closeSearch() { searchState.closeSearch() }

  function _runReload() {
    if (!searchState.beginReload()) return
    let result
    try {
      result = bar.reload.call(null)
    } catch (error) {
      searchState.reloadFailed(String(error))
      return
    }
    if (result && typeof result.then === "function") {
      result.then(() => { if (searchState) searchState.endReload() },
                  (error) => { if (searchState) searchState.reloadFailed(String(error)) })
    } else {
      searchState.endReload()
    }
  }

  TvDeferredSearchBarState {
    id: searchState
    controller: bar.controller
    hintText: bar.hintText
    compact: bar.compact
    hasReload: bar.compact && typeof bar.reload === "function"
    bar: bar
    launchFocusNode: bar.launchFocusNode
    reloadFocusNode: bar.reloadFocusNode
    onChanged: (text) => bar.changed(text)
    onMoveDown: bar.moveDown()
    onMoveLeft: bar.moveLeft()
  }

  Item {
    id: area
    anchors.fill: parent
    anchors.leftMargin: bar.insets.left || 0
    anchors.rightMargin: bar.insets.right || 0
    anchors.topMargin: bar.insets.top || 0
    anchors.bottomMargin: bar.insets.bottom || 0

    Row {
      id: collapsed
      objectName: "searchCollapsed"
      visible: !searchState.isOpen
      height: bar._height
      width: parent.width
      spacing: 6

      TvFocusable {
        id: launcher
        objectName: "searchLaunch"
        height: parent.height
        width: bar.compact ? Math.min(chipContent.implicitWidth + 24, collapsed.width - (reloadButton.visible ? reloadButton.width + 6 : 0))
                           : collapsed.width - (reloadButton.visible ? reloadButton.width + 6 : 0)
        skipTraversal: bar.skipTraversal
        playNavSound: false
        playSpatialSound: false
        Binding { target: searchState.launchFocus; property: "item"; value: launcher }
        onPressed: searchState.openSearch()
        Keys.onPressed: (event) => event.accepted = searchState.launchKey(event.key, event.modifiers, event.isAutoRepeat)
        Rectangle {
          objectName: "searchChip"
          anchors.fill: parent
          radius: bar.compact ? 8 : 12
          color: bar.surfaceColor
          Behavior on color { ColorAnimation { duration: 200 } }
        }
        Row {
          id: chipContent
          anchors.left: parent.left; anchors.leftMargin: 12
          anchors.right: bar.compact ? undefined : parent.right
          anchors.rightMargin: 12
          anchors.verticalCenter: parent.verticalCenter
          spacing: 8
          TvLineIcon {
            anchors.verticalCenter: parent.verticalCenter
            kind: "search"
            size: bar.compact ? 18 : 20
            color: TvTheme.palette.textSecondary
          }
          TextMetrics {
            id: labelMetrics
            font: chipLabel.font
            text: searchState.chipLabel
          }
          Text {
            id: chipLabel
            objectName: "searchChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: bar.compact ? Math.min(Math.ceil(labelMetrics.advanceWidth) + 1, collapsed.width - 80)
                               : chipContent.width - 28
            text: searchState.chipLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: bar.compact ? 12 : 14
            color: searchState.chipHasValue ? TvTheme.palette.textPrimary : TvTheme.palette.textSecondary
          }
        }
      }

      TvFocusable {
        id: reloadButton
        objectName: "browseReload"
        visible: searchState.hasReload
        width: visible ? parent.height : 0
        height: parent.height
        skipTraversal: bar.skipTraversal
        playNavSound: false
        playSpatialSound: false
        Binding { target: searchState.reloadFocus; property: "item"; value: reloadButton }
        Accessible.name: AppStrings.searchReload
        onPressed: bar._runReload()
        Keys.onPressed: (event) => event.accepted = searchState.reloadKey(event.key, event.modifiers, event.isAutoRepeat)
        Rectangle {
          anchors.fill: parent
          radius: 8
          color: bar.surfaceColor
          Behavior on color { ColorAnimation { duration: 200 } }
        }
        TvLineIcon {
          objectName: "reloadIcon"
          anchors.centerIn: parent
          visible: !searchState.reloading
          kind: "refresh"
          size: 18
          color: TvTheme.palette.textSecondary
        }
        Canvas {
          id: spinner
          objectName: "reloadSpinner"
          anchors.centerIn: parent
          width: 18; height: 18
          visible: searchState.reloading
          onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = TvTheme.palette.textSecondary
            ctx.lineWidth = 2
            ctx.beginPath()
            ctx.arc(9, 9, 8, 0, Math.PI * 1.5)
            ctx.stroke()
          }
          RotationAnimation on rotation {
            running: spinner.visible
            from: 0; to: 360; duration: 900
            loops: Animation.Infinite
          }
        }
      }
    }

    Rectangle {
      id: open
      objectName: "searchOpen"
      visible: searchState.isOpen
      width: parent.width
      height: bar._height
      radius: bar.compact ? 8 : 12
      color: bar.surfaceColor
      border.width: 2
      border.color: TvTheme.palette.primaryRed

      TvLineIcon {
        id: prefix
        anchors.left: parent.left; anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        kind: "search"
        size: bar.compact ? 18 : 20
        color: TvTheme.palette.textSecondary
      }
      Text {
        anchors.fill: input
        visible: input.text.length === 0
        verticalAlignment: Text.AlignVCenter
        text: bar.hintText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: TvTheme.palette.textSecondary
        font.pixelSize: input.font.pixelSize
      }
      TextInput {
        id: input
        objectName: "searchField"
        anchors.left: prefix.right; anchors.leftMargin: 8
        anchors.right: suffix.left; anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.controller ? bar.controller.text : ""
        color: TvTheme.palette.textPrimary
        selectionColor: TvTheme.palette.primaryRed
        font.pixelSize: bar.compact ? 13 : 15
        clip: true
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch
        Binding { target: searchState.fieldFocus; property: "item"; value: input }
        onTextEdited: {
          if (bar.controller) bar.controller.text = text
          searchState.changed(text)
        }
        onCursorPositionChanged: _syncSelection()
        onSelectionStartChanged: _syncSelection()
        onSelectionEndChanged: _syncSelection()
        function _syncSelection() {
          if (!bar.controller) return
          const base = cursorPosition === selectionStart ? selectionEnd : selectionStart
          bar.controller.setSelection(base, cursorPosition)
        }
        Keys.onPressed: (event) => event.accepted = searchState.fieldKey(event.key, event.modifiers, event.isAutoRepeat)
        onAccepted: searchState.collapseSearch()
      }
      Row {
        id: suffix
        anchors.right: parent.right; anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Item {
          objectName: "searchClear"
          visible: searchState.hasText
          width: 28; height: 28
          ToolTip.visible: clearArea.containsMouse
          ToolTip.text: AppStrings.searchClearText
          TvLineIcon { anchors.centerIn: parent; kind: "backspace"; size: 20; color: TvTheme.palette.textSecondary }
          MouseArea { id: clearArea; anchors.fill: parent; hoverEnabled: true; onClicked: searchState.clearText() }
        }
        Item {
          objectName: "searchClose"
          width: 28; height: 28
          ToolTip.visible: closeArea.containsMouse
          ToolTip.text: AppStrings.searchCloseAndClear
          TvLineIcon { anchors.centerIn: parent; kind: "close"; size: 20; color: TvTheme.palette.textSecondary }
          MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; onClicked: searchState.closeSearch() }
        }
      }
    }
  }
}
