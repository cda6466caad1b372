import QtQuick
import Tarvio.Ui
import Tarvio.Home
import Tarvio.Playback.Previews

// The large panel at the top of the cinematic home: the nebula when nothing is focused, else
// the focused cover's backdrop with its plot, or a channel's running preview (`liveSurface`,
// given by the home view, or the hero's own channel preview), with the title and a badge saying
// what is shown.
Item {
    id: stage
    // The hero that drives the stage; without one the stage shows `model` alone.
    property CosmicHomeHero hero: null
    property CosmicHeroStageViewModel model: hero ? hero.stage : idleModel
    // The preview's video surface, shown in live-preview mode.
    property Component liveSurface: hero ? heroSurface : null
    // The hero's own preview surface while it is shown.
    property LivePreviewVideoSurface shownSurface: null

    CosmicHeroStageViewModel { id: idleModel }
    Component {
        id: heroSurface
        LivePreviewVideoSurface {
            objectName: "heroLiveSurface"
            preview: stage.hero ? stage.hero.previewSource : null
            Component.onCompleted: stage.shownSurface = this
            Component.onDestruction: if (stage.shownSurface === this) stage.shownSurface = null
        }
    }

    Rectangle {
        id: frame
        anchors { fill: parent; topMargin: 4; bottomMargin: 4 }
        radius: 18
        clip: true
        color: CosmicShellTheme.background

        // The layers under an opaque one (the cover's dark ground, the live preview's black) are
        // not drawn at all: hidden, they would still cost their fill every frame.
        readonly property bool liveShown: stage.model.showLive && stage.liveSurface !== null
        readonly property bool coverShown: stage.model.showCover && !liveShown

        Image {
            objectName: "heroNebula"
            visible: !frame.liveShown && !frame.coverShown
            anchors.fill: parent
            source: "qrc:/assets/cinema/bg_nebula.png"
            sourceSize.width: 640
            sourceSize.height: 360
            fillMode: Image.PreserveAspectCrop
            smooth: false
            asynchronous: true
        }
        Rectangle {
            visible: !frame.liveShown && !frame.coverShown
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: FixedColors.shade(0.05) }
                GradientStop { position: 0.5; color: FixedColors.shade(0.32) }
                GradientStop { position: 1; color: FixedColors.shade(0.72) }
            }
        }
        Item {
            objectName: "heroCover"
            anchors.fill: parent
            visible: frame.coverShown
            Rectangle { anchors.fill: parent; color: FixedColors.heroCover }
            TvPicture { anchors.fill: parent; address: stage.model.backdropUrl }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: FixedColors.shade(0.82) }
                    GradientStop { position: 0.5; color: FixedColors.shade(0.45) }
                    GradientStop { position: 1; color: FixedColors.shade(0.55) }
                }
            }
        }
        Rectangle {
            objectName: "heroLive"
            anchors.fill: parent
            visible: frame.liveShown
            color: "black"
            Loader {
                id: liveLoader
                anchors.fill: parent
                active: parent.visible
                sourceComponent: stage.liveSurface
            }
            // Until the channel's first picture shows, or when it cannot play, the nebula stands in.
            Image {
                objectName: "heroLiveWaiting"
                anchors.fill: parent
                visible: !(stage.shownSurface && stage.shownSurface.pictureShown)
                source: visible ? "qrc:/assets/cinema/bg_nebula.png" : ""
                sourceSize.width: 640
                sourceSize.height: 360
                fillMode: Image.PreserveAspectCrop
                smooth: false
            }
            // Keeps the title readable over a bright picture.
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: parent.height * 0.35
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: FixedColors.shade(0.6) }
                }
            }
        }
        Text {
            objectName: "heroIdleLabel"
            visible: stage.model.idle
            anchors.centerIn: parent
            text: stage.model.idleText
            textFormat: Text.PlainText
            color: FixedColors.heroIdleText
            font.pixelSize: 15
        }
        CosmicHeroPlotPanel {
            visible: stage.model.showMetadata && (subtitle.length > 0 || shownOverview.length > 0)
            anchors { fill: parent; leftMargin: 18; rightMargin: 18; topMargin: 16; bottomMargin: 56 }
            subtitle: stage.model.subtitle
            overview: stage.model.showMetadata ? stage.model.overview : ""
        }
        Text {
            objectName: "heroTitle"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                      leftMargin: 16; rightMargin: 88; bottomMargin: 14 }
            text: stage.model.title
            textFormat: Text.PlainText
            color: CosmicShellTheme.textPrimary
            font.pixelSize: 22
            font.weight: Font.Light
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Rectangle {
            objectName: "heroBadge"
            visible: stage.model.badge.length > 0
            anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
            width: badgeText.implicitWidth + 12
            height: badgeText.implicitHeight + 6
            radius: 4
            color: stage.model.liveBadge ? FixedColors.liveRedDeep : FixedColors.amberAt(0.92)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: stage.model.badge
                textFormat: Text.PlainText
                color: stage.model.liveBadge ? "white" : FixedColors.onAmber
                font.pixelSize: 10
                font.weight: Font.ExtraBold
            }
        }
    }
}
