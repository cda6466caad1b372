import QtQuick

// The cinematic shell's backdrop behind the whole layout: a deep violet night fading to black.
// Shown only while the cinematic chrome is switched on.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0; color: "#1a1030" }
        GradientStop { position: 0.55; color: "#0b0814" }
        GradientStop { position: 1; color: "#050508" }
    }
}
