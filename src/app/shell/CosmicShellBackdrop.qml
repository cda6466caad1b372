import QtQuick
import Tarvio.Ui

// The cinematic shell's backdrop behind the whole layout: the nebula picture, reaching 5 % of the
// width past the left and right edges and 0.35 of that past the top and bottom (so edges never
// show while the window moves), under a light darkening towards the bottom. A deep violet night
// fading to black shows alone should the picture fail. Lean devices decode it at 640 × 360 and
// draw it unsmoothed. Shown only while the cinematic chrome is switched on. The three layers are
// drawn once into one texture (again only when the size or the picture changes): a frame then
// fills the window once with it, not three times.
Item {
    id: backdrop
    property bool lean: false
    readonly property real overscanX: CosmicShellTheme.horizontalOverscan(width)
    readonly property real overscanY: CosmicShellTheme.verticalOverscan(width)
    // What the texture reaches past the picture so that its edges fall on whole pixels of the
    // window: its pixels then land on the screen's one for one, as the layers drawn directly do.
    readonly property real padX: Math.ceil(overscanX) - overscanX
    readonly property real padY: Math.ceil(overscanY) - overscanY

    Rectangle {
        objectName: "cosmicNight"
        anchors { fill: parent; leftMargin: -backdrop.overscanX; rightMargin: -backdrop.overscanX
                  topMargin: -backdrop.overscanY; bottomMargin: -backdrop.overscanY }
        layer.enabled: true
        layer.sourceRect: Qt.rect(-backdrop.padX, -backdrop.padY, width + 2 * backdrop.padX,
                                  height + 2 * backdrop.padY)
        gradient: Gradient {
            GradientStop { position: 0; color: FixedColors.nightTop }
            GradientStop { position: 0.55; color: FixedColors.nightMiddle }
            GradientStop { position: 1; color: CosmicShellTheme.background }
        }
        Image {
            objectName: "cosmicNebula"
            anchors.fill: parent
            source: "qrc:/assets/cinema/bg_nebula.png"
            fillMode: Image.PreserveAspectCrop
            sourceSize: backdrop.lean ? Qt.size(640, 360) : undefined
            smooth: !backdrop.lean
            opacity: 0.9
            asynchronous: true
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: FixedColors.shade(0.02) }
                GradientStop { position: 0.5; color: FixedColors.shade(0.10) }
                GradientStop { position: 1; color: FixedColors.shade(0.26) }
            }
        }
    }
}
