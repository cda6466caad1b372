import QtQuick

// The cinematic shell's backdrop behind the whole layout: the nebula picture over a deep violet
// night fading to black (which shows alone should the picture fail). Shown only while the
// cinematic chrome is switched on.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0; color: "#1a1030" }
        GradientStop { position: 0.55; color: "#0b0814" }
        GradientStop { position: 1; color: "#050508" }
    }
    Image {
        objectName: "cosmicNebula"
        anchors.fill: parent
        source: "qrc:/assets/cinema/bg_nebula.png"
        fillMode: Image.PreserveAspectCrop
        opacity: 0.9
        asynchronous: true
    }
}
