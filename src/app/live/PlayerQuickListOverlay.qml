import QtQuick
import QtQuick.Controls
import Tarvio.Live
import Tarvio.Ui

// The quick channel list over the picture: the picture dimmed, a 400 px column at the right
// with the category bar, the rows (or the category picker in their place) and a hint. Keys go
// to the list's state; the focus stays inside the panel while it shows.
FocusScope {
    id: root
    property PlayerQuickListOverlayState panel
    anchors.fill: parent

    function scrollToFocused(animate) {
        if (!root.panel || rows.height <= 0) return
        const target = root.panel.scrollTarget(root.panel.focusedIndex,
                                               Math.max(0, rows.contentHeight - rows.height))
        if (Math.abs(target - rows.contentY) < 0.5) return
        scroll.stop()
        if (animate) {
            scroll.to = target
            scroll.start()
        } else {
            rows.contentY = target
        }
    }
    function focusCategory() {
        if (!root.panel) return
        const index = root.panel.focusedCategoryIndex
        categoryList.positionViewAtIndex(index, ListView.Contain)
        const item = categoryList.itemAtIndex(index)
        if (item) {
            item.forceActiveFocus()
        } else if (root.panel.pickerOpen && categoryList.count > 0) {
            // The picker's rows are made with its next layout.
            categoryRetry.restart()
        }
    }
    Timer {
        id: categoryRetry
        interval: 0
        onTriggered: root.focusCategory()
    }
    function focusTarget(target) {
        if (target === PlayerQuickListOverlayState.Bar) {
            bar.forceActiveFocus()
        } else if (target === PlayerQuickListOverlayState.Category) {
            root.focusCategory()
        } else {
            rows.forceActiveFocus()
        }
    }
    function claim() {
        if (!root.panel) return
        root.forceActiveFocus()
        if (root.panel.pickerOpen) {
            root.focusCategory()
        } else {
            root.scrollToFocused(false)
            rows.forceActiveFocus()
        }
    }

    Connections {
        target: root.panel
        function onFocusRequested(target) { root.focusTarget(target) }
        function onScrollRequested(animate) { root.scrollToFocused(animate) }
        function onClaimRequested() { if (!root.activeFocus) root.claim() }
    }
    Component.onCompleted: root.claim()
    onActiveFocusChanged: if (!activeFocus && root.panel) root.panel.panelFocusLost()

    Keys.onPressed: (event) => {
        if (root.panel) event.accepted = root.panel.panelKey(event.key, event.modifiers, false, event.isAutoRepeat)
    }
    Keys.onReleased: (event) => {
        if (root.panel) event.accepted = root.panel.panelKey(event.key, event.modifiers, true, event.isAutoRepeat)
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.shade(0.35)
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.panel) root.panel.closeTapped()
        }
    }
    Rectangle {
        id: column
        objectName: "quickListColumn"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 400
        color: AppTheme.palette.backgroundElevated
        opacity: 0.97
        MouseArea { anchors.fill: parent }
    }

    PlayerChannelListCategoryBar {
        id: bar
        objectName: "quickListCategoryBar"
        anchors.left: column.left
        anchors.right: closeButton.left
        anchors.top: column.top
        anchors.margins: 16
        categoryName: root.panel ? root.panel.barTitle : ""
        channelCount: root.panel ? root.panel.barCount : ""
        categoryPickerOpen: root.panel ? root.panel.pickerOpen : false
        onTapped: if (root.panel) root.panel.barTapped()
        onActiveFocusChanged: if (root.panel) root.panel.barFocusChanged(activeFocus)
        Keys.onPressed: (event) => {
            if (root.panel) event.accepted = root.panel.categoryBarKey(event.key, event.modifiers, false, event.isAutoRepeat)
        }
        Keys.onReleased: (event) => {
            if (root.panel) event.accepted = root.panel.categoryBarKey(event.key, event.modifiers, true, event.isAutoRepeat)
        }
    }
    Rectangle {
        id: closeButton
        objectName: "quickListClose"
        anchors.right: column.right
        anchors.verticalCenter: bar.verticalCenter
        anchors.rightMargin: 12
        width: 36
        height: 36
        radius: 18
        color: "transparent"
        TvLineIcon {
            anchors.centerIn: parent
            kind: "close"
            size: 18
            color: AppTheme.palette.textSecondary
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.panel) root.panel.closeTapped()
        }
    }
    Rectangle {
        id: divider
        anchors.left: column.left
        anchors.right: column.right
        anchors.top: bar.bottom
        anchors.topMargin: 12
        height: 1
        color: AppTheme.palette.divider
    }
    Text {
        id: hint
        objectName: "quickListHint"
        anchors.left: column.left
        anchors.right: column.right
        anchors.bottom: column.bottom
        anchors.margins: 16
        text: root.panel ? root.panel.hint : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 11
        color: AppTheme.palette.textSecondary
    }
    Item {
        id: body
        anchors.left: column.left
        anchors.right: column.right
        anchors.top: divider.bottom
        anchors.bottom: hint.top
        anchors.topMargin: 8
        anchors.bottomMargin: 8
    }

    BusyIndicator {
        objectName: "quickListLoading"
        anchors.centerIn: body
        running: visible
        visible: root.panel ? root.panel.spinnerShown && !root.panel.pickerOpen : false
    }
    Text {
        objectName: "quickListEmpty"
        anchors.centerIn: body
        visible: root.panel ? root.panel.emptyShown && !root.panel.pickerOpen : false
        text: "Listă goală"
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: AppTheme.palette.textSecondary
    }

    // The rows: one focus target; the highlighted row is the state's.
    ListView {
        id: rows
        objectName: "quickListRows"
        anchors.fill: body
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        clip: true
        focus: true
        visible: root.panel ? !root.panel.pickerOpen : false
        // No current item: the list itself keeps the focus, not a row.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: root.panel ? root.panel.rows : null
        Keys.onPressed: (event) => {
            if (root.panel) event.accepted = root.panel.channelKey(event.key, event.modifiers, false, event.isAutoRepeat)
        }
        Keys.onReleased: (event) => {
            if (root.panel) event.accepted = root.panel.channelKey(event.key, event.modifiers, true, event.isAutoRepeat)
        }
        NumberAnimation {
            id: scroll
            target: rows
            property: "contentY"
            duration: 200
            easing.type: Easing.OutCubic
        }
        delegate: Item {
            id: rowItem
            required property int index
            required property bool rich
            required property string label
            required property string title
            required property string logo
            required property string badge
            required property string programme
            required property string programmeTime
            required property real progress
            required property bool current
            required property bool previewing
            readonly property bool focusedRow: root.panel ? root.panel.focusedIndex === index : false
            objectName: "quickListRow" + index
            width: ListView.view.width
            height: 88

            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                radius: 14
                color: rowItem.focusedRow ? AppTheme.withAlpha(TvTheme.focusColor, 0.25)
                     : rowItem.current ? FixedColors.light(0.05) : "transparent"
                border.width: rowItem.focusedRow ? 2 : 0
                border.color: TvTheme.focusColor
                Behavior on color { ColorAnimation { duration: 120 } }
            }
            PlayerChannelListRow {
                anchors.fill: parent
                visible: rowItem.rich
                title: rowItem.title
                logo: rowItem.logo
                badge: rowItem.badge
                programme: rowItem.programme
                programmeTime: rowItem.programmeTime
                progress: rowItem.progress
                current: rowItem.current
                focused: rowItem.focusedRow
                previewing: rowItem.previewing
                onTapped: if (root.panel) root.panel.rowTapped(rowItem.index)
            }
            Text {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: !rowItem.rich
                text: rowItem.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: rowItem.current ? Font.DemiBold : Font.Normal
                color: rowItem.current ? AppTheme.palette.accentGold : AppTheme.palette.textPrimary
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (root.panel) root.panel.rowTapped(rowItem.index)
                }
            }
        }
    }

    // The picker in place of the rows: every category its own focus target.
    ListView {
        id: categoryList
        objectName: "quickListCategories"
        anchors.fill: body
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        clip: true
        visible: root.panel ? root.panel.pickerOpen : false
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: root.panel ? root.panel.categories : null
        delegate: PlayerChannelCategoryRow {
            id: categoryItem
            required property int index
            required name
            required count
            required property bool current
            objectName: "quickListCategory" + index
            width: ListView.view.width
            isCurrent: current
            onTapped: if (root.panel) root.panel.categoryTapped(categoryItem.index)
            onActiveFocusChanged: if (activeFocus && root.panel) root.panel.categoryFocused(categoryItem.index)
            Keys.onPressed: (event) => {
                if (root.panel) event.accepted = root.panel.categoryKey(event.key, event.modifiers, false, event.isAutoRepeat)
            }
            Keys.onReleased: (event) => {
                if (root.panel) event.accepted = root.panel.categoryKey(event.key, event.modifiers, true, event.isAutoRepeat)
            }
        }
    }
}
