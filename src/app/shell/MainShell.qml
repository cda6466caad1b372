import QtQuick
import Tarvio.Frame
import Tarvio.Shell
import Tarvio.Ui

// The frame around every browse page: on wide windows the side rail over the page (slid in while
// the user is in it, or shown beside pages that are not immersive), on narrow ones the bottom tabs.
FocusScope {
    id: shell
    // The program's services, for the view models made here.
    property ServiceScope services
    property MainShellViewModel model: MainShellViewModel { services: shell.services }
    // Where the shell's page goes: a page from a module below this one (the frame's shell route).
    property Item page: null
    onPageChanged: if (shell.page) shell.page.parent = content
    // The exit entry's request, for the frame that asks the exit question.
    signal exitRequested()
    readonly property int entryHeight: 52
    // While the cinematic chrome is on, everything in the shell reads the cosmic theme.
    AppPaletteScope.cosmic: shell.model.cosmicShell

    Binding { target: shell.model; property: "width"; value: shell.width }

    Connections {
        target: shell.model
        function onExitRequested() { shell.exitRequested() }
        function onRailFocusRequested(index) {
            rail.currentIndex = Math.max(0, Math.min(index, rail.count - 1))
            rail.forceActiveFocus()
        }
        function onContentFocusRequested() { content.forceActiveFocus() }
    }

    // The backdrop's overscan stays inside the shell: the title bar above it keeps showing.
    Item {
        anchors.fill: parent
        clip: true
        visible: shell.model.cosmicShell
        CosmicShellBackdrop {
            objectName: "cosmicBackdrop"
            anchors.fill: parent
        }
    }
    // The warm cinema backdrop of the page area: cinema chrome on, cosmic shell off.
    CinemaViewportBackdrop {
        objectName: "cinemaViewportBackdrop"
        visible: shell.model.cinemaBackdrop && !shell.model.cosmicShell
        anchors { left: content.left; right: content.right; top: parent.top; bottom: content.bottom }
    }

    FocusScope {
        id: content
        objectName: "tvContent"
        focus: true
        anchors {
            left: parent.left
            leftMargin: shell.model.wide && shell.model.sidebarShown && !railPanel.overPage ? shell.model.overlayWidth : 0
            // Below the key hints, which never cover a page's own header.
            right: parent.right; top: helpBar.bottom; topMargin: 6
            bottom: shell.model.wide ? parent.bottom : bottomTabs.top
        }
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Settings && quick.model.buttonShown) {
                quick.showMenu()
                event.accepted = true
                return
            }
            event.accepted = shell.model.wide && shell.model.contentKey(event.key, event.modifiers, false)
        }
        Keys.onReleased: (event) => { event.accepted = shell.model.wide && shell.model.contentKey(event.key, event.modifiers, true) }
    }

    // The rail overlay: slides in from the left edge.
    Rectangle {
        id: railPanel
        objectName: "railPanel"
        // On immersive pages the rail lies over the page; elsewhere the page moves aside.
        readonly property bool overPage: /^\/(live|movies|series|sport)/.test(shell.model.location)
        // Over the key hints too, so its brand stays in view (the page never moves for it).
        z: 1
        visible: shell.model.wide
        width: shell.model.overlayWidth
        height: parent.height
        x: shell.model.sidebarShown ? 0 : -width
        Behavior on x { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        color: "transparent"
        // The rail's own panel: deep blue with a cyan edge (gold with the cinema chrome).
        PremiumShellPanel {
            objectName: "railShellPanel"
            anchors.fill: parent
            cinema: brandHeader.cinema
            cosmic: shell.model.cosmicShell
        }

        // The brand lockup over the entries, and the promotion card under it on the extended rail.
        TvSidebarBrandHeader {
            id: brandHeader
            objectName: "railBrandHeader"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            extended: shell.model.extended
            cinema: shell.model.cinemaBackdrop
        }
        TvSidebarPromoSlot {
            id: promoSlot
            objectName: "railPromoSlot"
            visible: shell.model.extended && !brandHeader.cinema
            anchors { left: parent.left; right: parent.right; top: brandHeader.bottom }
            height: visible ? implicitHeight : 0
        }

        ListView {
            id: rail
            objectName: "rail"
            anchors { left: parent.left; right: parent.right; top: promoSlot.bottom; bottom: exitEntry.top; topMargin: 8 }
            clip: true
            model: shell.model.tabs
            keyNavigationEnabled: false
            highlightFollowsCurrentItem: false
            boundsBehavior: Flickable.StopAtBounds
            onCurrentIndexChanged: {
                const top = shell.entryHeight * currentIndex - 48
                contentY = Math.max(0, Math.min(top, Math.max(0, contentHeight - height)))
            }
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Up) {
                    if (currentIndex > 0) currentIndex -= 1
                    event.accepted = true
                } else if (event.key === Qt.Key_Down) {
                    if (currentIndex < count - 1) currentIndex += 1
                    else exitEntry.forceActiveFocus()
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    const index = currentIndex
                    shell.model.selectRail(index)
                    if (!shell.model.tabs.at(index).action) shell.model.focusContent()
                    event.accepted = true
                } else if (event.key === Qt.Key_Space) {
                    shell.model.selectRail(currentIndex)
                    event.accepted = true
                } else if (event.key === Qt.Key_Right) {
                    shell.model.focusContent()
                    event.accepted = true
                } else {
                    event.accepted = shell.model.contentKey(event.key, event.modifiers, false)
                }
            }
            delegate: Item {
                id: entry
                required property int index
                required property string label
                required property string icon
                required property color accent
                required property bool utility
                required property bool dividerBefore
                required property string imageAsset
                required property bool spinImage
                required property bool pulseImage
                objectName: "rail_" + index
                width: rail.width
                height: shell.entryHeight
                readonly property bool focused: rail.activeFocus && rail.currentIndex === index
                readonly property bool selected: shell.model.selectedIndex === index
                // One amber accent for every entry with the cinema chrome.
                readonly property color ringColour: brandHeader.cinema ? FixedColors.amber : accent.valid ? accent : FixedColors.cosmicBlue
                Rectangle {
                    visible: entry.dividerBefore
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12; topMargin: 0 }
                    height: 1
                    color: FixedColors.light(0.12)
                }
                Rectangle {
                    anchors { fill: parent; margins: 6 }
                    radius: 12
                    color: entry.focused ? AppTheme.withAlpha(entry.ringColour, 0.28)
                                         : entry.selected ? AppTheme.withAlpha(entry.ringColour, 0.14) : "transparent"
                    border.width: entry.focused ? 2 : 0
                    border.color: entry.ringColour
                    Rectangle {
                        objectName: "railFocusBar"
                        visible: entry.focused
                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        width: 4; height: 28; radius: 2
                        color: entry.ringColour
                    }
                    // The entry's line icon, or its picture (the ball turns, the radio pulses).
                    Item {
                        id: dot
                        objectName: "railIcon"
                        anchors { left: parent.left; leftMargin: shell.model.extended ? 12 : (parent.width - width) / 2; verticalCenter: parent.verticalCenter }
                        width: 24; height: 24
                        readonly property color tint: entry.focused ? entry.ringColour
                                                                    : entry.utility ? AppTheme.palette.textMuted : AppTheme.palette.textSecondary
                        TvLineIcon {
                            objectName: "railLineIcon"
                            visible: entry.imageAsset.length === 0
                            anchors.centerIn: parent
                            size: 24
                            kind: entry.icon
                            filled: entry.focused || entry.selected
                            color: dot.tint
                        }
                        Loader {
                            anchors.fill: parent
                            active: entry.imageAsset.length > 0
                            sourceComponent: TvRailPhotoIcon {
                                objectName: "railPicture"
                                size: 24
                                asset: "qrc:/" + entry.imageAsset
                                spin: entry.spinImage
                                pulse: entry.pulseImage
                                fallbackIcon: ""
                                fallbackColor: dot.tint
                            }
                        }
                    }
                    Text {
                        objectName: "railLabel"
                        readonly property int labelSize: entry.utility ? 13 : 14
                        readonly property int labelWeight: entry.selected || entry.focused ? Font.DemiBold : Font.Normal
                        visible: shell.model.extended
                        anchors { left: dot.right; leftMargin: 10; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        text: entry.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        color: entry.focused ? AppTheme.palette.textPrimary
                                             : entry.selected ? Qt.darker(AppTheme.palette.textPrimary, 1.15) : AppTheme.palette.textSecondary
                        // A word wider than the line steps the label down rather than split.
                        font.pixelSize: LabelFit.wordsPixelSize(text, Qt.font({ pixelSize: labelSize, weight: labelWeight }), width, 11)
                        font.weight: labelWeight
                    }
                }
            }
        }

        // The exit entry under the rail.
        FocusScope {
            id: exitEntry
            objectName: "rail_exit"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 8 }
            height: shell.entryHeight
            MouseArea {
                anchors.fill: parent
                onClicked: shell.model.requestExit()
            }
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Up) { rail.forceActiveFocus(); event.accepted = true }
                else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) { shell.model.requestExit(); event.accepted = true }
                else if (event.key === Qt.Key_Right) { shell.model.focusContent(); event.accepted = true }
                else if (event.key === Qt.Key_Down) { event.accepted = true }
                else event.accepted = shell.model.contentKey(event.key, event.modifiers, false)
            }
            Rectangle {
                anchors { fill: parent; margins: 6 }
                radius: 12
                // Always tinted orange, stronger with the focus.
                color: AppTheme.withAlpha(FixedColors.exitOrangeFill, exitEntry.activeFocus ? 0.30 : 0.10)
                border.width: exitEntry.activeFocus ? 2 : 0
                border.color: FixedColors.exitOrange
                TvLineIcon {
                    id: exitIcon
                    anchors { left: parent.left; leftMargin: shell.model.extended ? 12 : (parent.width - width) / 2; verticalCenter: parent.verticalCenter }
                    size: 24
                    kind: shell.model.exitTab.icon
                    filled: exitEntry.activeFocus
                    color: FixedColors.exitOrangeText
                }
                Text {
                    objectName: "railLabel"
                    readonly property int labelWeight: exitEntry.activeFocus ? Font.DemiBold : Font.Normal
                    visible: shell.model.extended
                    anchors { left: exitIcon.right; leftMargin: 10; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    text: shell.model.exitTab.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    color: exitEntry.activeFocus ? AppTheme.palette.textPrimary : FixedColors.exitOrangeText
                    font.pixelSize: LabelFit.wordsPixelSize(text, Qt.font({ pixelSize: 14, weight: labelWeight }), width, 11)
                    font.weight: labelWeight
                }
            }
        }
    }

    // The bottom tabs of narrow windows.
    Row {
        id: bottomTabs
        visible: !shell.model.wide
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: visible ? 56 : 0
        Repeater {
            model: shell.model.narrowTabs
            Rectangle {
                id: tab
                required property int index
                required property string label
                required property string icon
                width: bottomTabs.width / 6
                height: bottomTabs.height
                color: shell.model.selectedIndex === index ? FixedColors.tabBarSelected : FixedColors.tabBar
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    TvLineIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 22
                        kind: tab.icon
                        filled: shell.model.selectedIndex === tab.index
                        color: AppTheme.palette.textPrimary
                    }
                    Text {
                        objectName: "bottomTabLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        // Within its own tab, never into the next one.
                        width: Math.min(implicitWidth, tab.width - 4)
                        text: tab.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppTheme.palette.textPrimary
                        font.pixelSize: 12
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: shell.model.selectNarrow(parent.index) }
            }
        }
    }

    Rectangle {
        objectName: "snack"
        visible: shell.model.snackText.length > 0
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 32 }
        width: snackLabel.implicitWidth + 32
        height: 40
        radius: 8
        color: FixedColors.snack
        Text {
            id: snackLabel
            anchors.centerIn: parent
            text: shell.model.snackText
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
        }
    }

    // The radio's hidden video surface; its module stands above the shell, so it loads by address.
    Loader {
        objectName: "radioAudioSurfaceLoader"
        enabled: false
        Component.onCompleted: setSource("qrc:/Tarvio/Radio/RadioAudioSurface.qml", { services: shell.services })
    }

    DesktopTvHelpBar {
        id: helpBar
        objectName: "helpBar"
        // Centred over the page area (beside a rail that moves the page aside).
        x: content.x + (content.width - width) / 2
        anchors { top: parent.top; topMargin: 6 }
        width: Math.min(implicitWidth, content.width - 32)
        onMenuClicked: shell.model.toggleDesktopSidebar()
    }

    // The update hosts live in the settings module above the shell: loaded by address, with the
    // program's services from their first binding.
    Loader {
        objectName: "otaUpdateHostsLoader"
        anchors.fill: parent
        enabled: false
        Component.onCompleted: setSource("qrc:/Tarvio/Settings/OtaUpdateHosts.qml", { services: shell.services })
    }

    // The settings button and sheet of narrow windows.
    SettingsQuickAccessLayer {
        services: shell.services
        id: quick
        anchors.fill: parent
        path: shell.model.location.split("?")[0]
        onClosed: content.forceActiveFocus()
    }
}
