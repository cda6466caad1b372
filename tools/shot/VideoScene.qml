import QtQuick
import Tarvio.Playback.Surfaces

// The video scene of `shot`: a player's picture through the aspect-ratio layout.
AspectRatioVideoLayout {
    deviceKnown: true
}
