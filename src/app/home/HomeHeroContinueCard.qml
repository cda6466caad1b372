import QtQuick
import Tarvio.Frame
import Tarvio.Home
import Tarvio.Ui

// The wide card that offers to continue the last movie or episode: backdrop, poster, title,
// progress and its buttons. The texts and the key table come from the view model.
Rectangle {
    id: card
    // The program's services, for the view models made here.
    property ServiceScope services
    property HomeHeroContinueCardViewModel model: HomeHeroContinueCardViewModel { services: card.services }
    readonly property color amber: FixedColors.amber
    signal continueRequested()
    signal detailsRequested()
    signal seasonsRequested()
    signal favoriteRequested()
    signal focusUpRequested()
    signal focusDownRequested()

    // Its lane in the home's focus coordinator and the lanes Up and Down try first (HomeFocusLane
    // values, -1 for none). Without a coordinator above it the card only emits the signals.
    property int lane: -1
    property int laneAbove: -1
    property int laneBelow: -1

    function focusEntry() { continueButton.forceActiveFocus() }
    function coordinator() { return card.lane >= 0 ? HomeFocusScope.nearestCoordinator() : null }
    // Continue is the lane's entry: focus moving into the lane from another lands there.
    function registerEntry() { const c = coordinator(); if (c) c.registerLane(card.lane, continueButton) }
    function rememberLane() { const c = coordinator(); if (c) c.remember(card.lane) }
    function focusUp() {
        card.focusUpRequested()
        const c = coordinator()
        if (!c) return
        if (card.laneAbove >= 0 && c.hasLaneValue(card.laneAbove)) c.focusLaneValue(card.laneAbove)
        else if (!c.focusUpValue(card.lane)) HomeFocusScope.runFocusNav()
    }
    function focusDown() {
        card.focusDownRequested()
        const c = coordinator()
        if (!c) return
        const below = card.laneBelow >= 0 && c.hasLaneValue(card.laneBelow) ? card.laneBelow : -1
        c.focusDownValue(card.lane, below)
    }
    Component.onCompleted: Qt.callLater.call(null, registerEntry)
    Component.onDestruction: { const c = coordinator(); if (c) c.unregisterLane(card.lane, continueButton) }

    implicitWidth: 640
    height: model.cardHeight
    radius: 16
    clip: true
    color: CosmicShellTheme.background

    TvPicture {
        objectName: "heroBackdrop"
        anchors.fill: parent
        address: card.model.backdropUrl
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: FixedColors.heroShadeStart }
            GradientStop { position: 0.5; color: FixedColors.heroShadeMiddle }
            GradientStop { position: 1.0; color: FixedColors.heroShadeEnd }
        }
    }

    Rectangle {
        objectName: "heroIdleChip"
        visible: card.model.idleChipText.length > 0
        anchors { top: parent.top; right: parent.right; topMargin: 10; rightMargin: 12 }
        width: chipText.implicitWidth + 16
        height: chipText.implicitHeight + 8
        radius: 6
        color: FixedColors.shade(0.72)
        border.width: 1
        border.color: FixedColors.amberAt(0.55)
        Text {
            id: chipText
            anchors.centerIn: parent
            text: card.model.idleChipText
            textFormat: Text.PlainText
            color: card.amber
            font.pixelSize: 10
            font.bold: true
        }
    }

    Row {
        anchors { fill: parent; leftMargin: 14; rightMargin: 14; topMargin: 12; bottomMargin: 12 }
        spacing: 14

        Rectangle {
            objectName: "heroPoster"
            width: 96
            height: 144
            radius: 12
            clip: true
            color: FixedColors.cinemaPoster
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.centerIn: parent
                visible: !poster.ready
                text: card.model.isSeries ? "\u{1F4FA}" : "\u{1F3AC}"
                font.pixelSize: 36
                color: FixedColors.cinemaSecondary
            }
            TvPicture {
                id: poster
                objectName: "heroPosterImage"
                anchors.fill: parent
                address: card.model.posterUrl
            }
        }

        Column {
            width: parent.width - 96 - 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Text {
                objectName: "heroTitle"
                width: parent.width
                text: card.model.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Item { width: 1; height: card.model.isSeries ? 4 : 0 }
            Text {
                objectName: "heroSubtitle"
                visible: card.model.isSeries
                width: parent.width
                text: card.model.subtitle
                textFormat: Text.PlainText
                color: FixedColors.cinemaSecondary
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Item { width: 1; height: 8 }
            Row {
                spacing: 8
                Rectangle {
                    objectName: "heroProgressTrack"
                    width: 220
                    height: 4
                    radius: 4
                    color: FixedColors.cinemaTrack
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        objectName: "heroProgressBar"
                        width: parent.width * card.model.progress
                        height: parent.height
                        radius: 4
                        color: card.amber
                    }
                }
                Text {
                    text: card.model.progressText
                    textFormat: Text.PlainText
                    color: FixedColors.cinemaMuted
                    font.pixelSize: 12
                }
            }
            Item { width: 1; height: 10 }
            Flow {
                width: parent.width
                spacing: 10
                HomeHeroCardButton {
                    id: continueButton
                    onActiveFocusChanged: if (activeFocus) card.rememberLane()
                    objectName: "hero_continue_btn"
                    name: "continue"
                    label: card.model.continueLabel
                    filled: true
                    onPressed: { card.continueRequested(); card.model.openContinue() }
                }
                HomeHeroCardButton {
                    id: detailsButton
                    onActiveFocusChanged: if (activeFocus) card.rememberLane()
                    objectName: "hero_details_btn"
                    name: "details"
                    label: card.model.detailsLabel
                    onPressed: { card.detailsRequested(); card.model.openDetails() }
                }
                HomeHeroCardButton {
                    id: seasonsButton
                    onActiveFocusChanged: if (activeFocus) card.rememberLane()
                    objectName: "hero_seasons_btn"
                    name: "seasons"
                    visible: card.model.isSeries
                    label: card.model.seasonsLabel
                    onPressed: { card.seasonsRequested(); card.model.openSeasons() }
                }
            }
        }
    }

    // The key table of the view model; an unhandled key goes on to the card's parent.
    function handleKey(button, event) {
        const action = card.model.keyActionName(button, event.key, event.modifiers)
        if (action === "continue") continueButton.forceActiveFocus()
        else if (action === "details") detailsButton.forceActiveFocus()
        else if (action === "seasons") seasonsButton.forceActiveFocus()
        else if (action === "up") card.focusUp()
        else if (action === "down") card.focusDown()
        else if (action === "favorite") { card.favoriteRequested(); card.model.toggleFavorite() }
        event.accepted = action.length > 0
    }
}
