import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Radio

// The radio's full-screen now-playing view over the nebula: the station's logo, name, place in
// the zap list, information and live title, the large visualizer and the controls; Up and Down
// zap, Left and Right walk the controls, Menu opens the options, Back leaves. The screen
// (`page`) supplies the station and the actions.
FocusScope {
    id: overlay
    // The program's services, for the view model made here.
    property ServiceScope services
    property RadioScreenViewModel page
    property RadioFullscreenOverlayViewModel model: RadioFullscreenOverlayViewModel {
        services: overlay.services
        page: overlay.page
    }
    readonly property RadioPlayerBarViewModel bar: overlay.model.bar
    readonly property color warm: overlay.model.warm
    readonly property real shortSide: Math.min(overlay.width, overlay.height)

    // Never once the view is closing (a late turn must not take the focus back from the page).
    function focusPlay() {
        if (overlay.page === null || overlay.page.fullscreenOpen) play.forceActiveFocus()
    }
    // The options panel (after the sort picker over it closed).
    function focusOptions() {
        if (overlay.panel !== null) overlay.panel.focusFirst()
        else overlay.focusPlay()
    }
    // The options panel while it is open.
    property RadioFullscreenOptionsPanel panel: null

    // The play button takes the focus once the view is up, and again after the panel closes.
    Timer {
        id: playFocus
        interval: 0
        running: true
        onTriggered: overlay.focusPlay()
    }
    Connections {
        target: overlay.model
        function onPlayFocusRequested() { playFocus.restart() }
    }

    Rectangle {
        anchors.fill: parent
        color: FixedColors.picture
    }
    RadioNebulaBackground {
        objectName: "radioNebula"
        anchors.fill: parent
        level: overlay.model.level
    }

    TvTraversalRoot {
        anchors.fill: parent
        focus: true

        FocusScope {
            id: root
            objectName: "radio_fs_root"
            anchors.fill: parent
            focus: true
            Keys.onPressed: (event) => {
                if (!event.isAutoRepeat && overlay.model.key(event.key)) event.accepted = true
            }

            Item {
                id: content
                anchors { fill: parent; leftMargin: 64; rightMargin: 64; topMargin: 36; bottomMargin: 108 }
                TvFocusTraversal.modal: true

                Item {
                    id: header
                    anchors { left: parent.left; right: parent.right; top: parent.top }
                    height: 56
                    TvFocusable {
                        id: back
                        objectName: "radio_fs_back"
                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        width: 48
                        height: 48
                        subtleRing: true
                        subtleRadius: 28
                        focusColor: overlay.warm
                        playNavSound: false
                        onPressed: overlay.model.exit()
                        Rectangle {
                            anchors.fill: parent
                            radius: 24
                            color: FixedColors.light(0.1)
                            border.width: 1
                            border.color: FixedColors.light(0.28)
                        }
                        RadioBarIcon {
                            anchors.centerIn: parent
                            width: 26
                            height: 26
                            kind: "back"
                            color: FixedColors.light(0.92)
                        }
                    }
                    Text {
                        id: heading
                        objectName: "radioFsTitle"
                        anchors { left: back.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
                        text: overlay.model.title
                        textFormat: Text.PlainText
                        color: FixedColors.light(0.7)
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        font.letterSpacing: 1.2
                    }
                    ListView {
                        id: quick
                        objectName: "radioFsQuickChips"
                        anchors { right: optionsChip.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        width: Math.min(contentWidth, parent.width - back.width - heading.width - optionsChip.width - 40)
                        height: 40
                        orientation: ListView.Horizontal
                        interactive: contentWidth > width
                        clip: true
                        spacing: 6
                        model: overlay.model.quickChips
                        delegate: RadioQuickNavChip {
                            required property int index
                            required label
                            required accent
                            objectName: "radioFsQuick_" + index
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            warm: overlay.warm
                            action: () => overlay.model.quickNavigate(index)
                        }
                    }
                    RadioOptionChip {
                        id: optionsChip
                        objectName: "radioFsOptionsChip"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        label: overlay.model.optionsLabel
                        icon: overlay.model.optionsOpen ? "close" : "tune"
                        iconSize: 18
                        textSize: 14
                        padX: 16
                        corner: 20
                        selected: overlay.model.optionsOpen
                        warm: overlay.warm
                        action: () => overlay.model.toggleOptions()
                    }
                }

                Column {
                    id: middle
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; verticalCenterOffset: -10 }
                    readonly property real side: Math.min(overlay.shortSide * 0.2, 152)
                    spacing: 0

                    Item {
                        id: logo
                        objectName: "radioFsLogo"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: middle.side
                        height: middle.side
                        TvPicture {
                            anchors.fill: parent
                            address: overlay.model.logoUrl
                            fallback: placeholder
                        }
                        Component {
                            id: placeholder
                            Rectangle {
                                radius: 28
                                color: AppTheme.withAlpha(TvTheme.palette.surfaceDark, 0.85)
                                Text {
                                    anchors.centerIn: parent
                                    text: overlay.model.flag
                                    textFormat: Text.PlainText
                                    color: FixedColors.onPicture
                                    font.pixelSize: Math.max(1, middle.side * 0.42)
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 18 }
                    Text {
                        objectName: "radioFsName"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: TvDisplayName.line(overlay.model.stationName)
                        textFormat: Text.PlainText
                        color: FixedColors.onPicture
                        font.pixelSize: 32
                        font.weight: Font.Bold
                        lineHeight: 1.15
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Item { width: 1; height: 6; visible: position.visible }
                    Text {
                        id: position
                        objectName: "radioFsPosition"
                        width: parent.width
                        visible: text.length > 0
                        horizontalAlignment: Text.AlignHCenter
                        text: overlay.model.position
                        textFormat: Text.PlainText
                        color: FixedColors.light(0.54)
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.6
                    }
                    Item { width: 1; height: 8 }
                    Text {
                        objectName: "radioFsInfo"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: overlay.model.infoLine
                        textFormat: Text.PlainText
                        color: overlay.model.infoColor
                        font.pixelSize: 18
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    Item { width: 1; height: 10; visible: now.visible }
                    Text {
                        id: now
                        objectName: "radioFsNow"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: overlay.width * 0.65
                        visible: text.length > 0
                        horizontalAlignment: Text.AlignHCenter
                        text: TvDisplayName.line(overlay.model.nowLine)
                        textFormat: Text.PlainText
                        color: FixedColors.light(0.92)
                        font.pixelSize: 16
                        font.italic: true
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Item { width: 1; height: 16; visible: card.visible }
                    Rectangle {
                        id: card
                        objectName: "radioFsVisualizerCard"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: overlay.bar !== null && overlay.bar.visualizerShown
                        width: overlay.width * 0.72
                        height: visualizer.height + 24
                        radius: 20
                        color: FixedColors.shade(0.35)
                        border.width: 1
                        border.color: FixedColors.light(0.08)
                        RadioAudioVisualizer {
                            id: visualizer
                            objectName: "radioFsVisualizer"
                            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
                            height: Math.min(overlay.height * 0.14, 112)
                            drawHeight: height
                            mode: overlay.bar ? overlay.bar.visualizerMode : 0
                            variant: overlay.bar ? overlay.bar.visualizerVariant : 0
                            levels: overlay.bar && overlay.bar.levels ? overlay.bar.levels.levels : []
                            isPlaying: overlay.bar !== null && overlay.bar.visualizerPlaying
                            logoUrl: overlay.model.logoUrl
                        }
                    }
                }

                Column {
                    id: bottom
                    anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
                    spacing: 10
                    Row {
                        id: controls
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 12
                        RadioBarButton {
                            id: play
                            objectName: "radio_fs_play"
                            anchors.verticalCenter: parent.verticalCenter
                            icon: overlay.bar && overlay.bar.playing ? "pause" : "play"
                            iconSize: 44
                            subtleRadius: 28
                            autofocus: true
                            ringColor: overlay.warm
                            action: () => overlay.bar.togglePlay()
                        }
                        RadioBarButton {
                            objectName: "radio_fs_favorite"
                            anchors.verticalCenter: parent.verticalCenter
                            icon: overlay.model.favorite ? "heart" : "heart_outline"
                            iconColor: overlay.model.favorite ? TvTheme.palette.primaryRed : FixedColors.light(0.7)
                            iconSize: 30
                            subtleRadius: 28
                            ringColor: overlay.warm
                            action: () => overlay.model.toggleFavorite()
                        }
                        RadioBarButton {
                            objectName: "radio_fs_mode"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: overlay.bar !== null && overlay.bar.visualizerShown
                            icon: overlay.bar ? overlay.bar.modeIcon : ""
                            iconColor: FixedColors.light(0.7)
                            iconSize: 28
                            subtleRadius: 28
                            ringColor: overlay.warm
                            action: () => overlay.bar.cycleMode()
                        }
                        RadioBarButton {
                            objectName: "radio_fs_variant"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: overlay.bar !== null && overlay.bar.visualizerShown
                            icon: "palette"
                            iconColor: FixedColors.light(0.7)
                            iconSize: 26
                            subtleRadius: 28
                            ringColor: overlay.warm
                            action: () => overlay.bar.cycleVariant()
                        }
                    }
                    Text {
                        objectName: "radioFsHint"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: overlay.model.hint
                        textFormat: Text.PlainText
                        color: FixedColors.light(0.38)
                        font.pixelSize: 12
                        font.letterSpacing: 0.4
                    }
                }
            }

            Loader {
                id: options
                anchors.fill: parent
                active: overlay.model.optionsOpen
                sourceComponent: RadioFullscreenOptionsPanel {
                    id: panel
                    focus: true
                    model: overlay.model.options
                    warm: overlay.warm
                    headingColor: overlay.model.infoColor
                    fill: overlay.model.panelColor
                    onCloseRequested: overlay.model.closeOptions()
                    Component.onCompleted: overlay.panel = panel
                    Component.onDestruction: if (overlay.panel === panel) overlay.panel = null
                    Timer {
                        interval: 0
                        running: true
                        onTriggered: panel.focusFirst()
                    }
                }
            }
        }
    }
}
