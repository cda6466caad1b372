import QtQuick
import Tarvio.Ui
import Tarvio.Playback.Surfaces

// The audio track sheet of the movie player, open over a stand-in picture, with the texts of
// the string catalogue in the current language.
Rectangle {
    color: "#3a6ea5"

    Text {
        anchors.centerIn: parent
        text: "Tarvio Pro"
        color: "white"
        font.pixelSize: 48
    }

    AudioTracksSheet {
        id: sheet
        title: AppStrings.vodAudioTracksTitle
        subtitle: AppStrings.vodAudioTracksSubtitle
        defaultTrackLabel: AppStrings.vodAudioTracksDefault
        scrimColor: FixedColors.sheetScrim
        panelColor: FixedColors.sheetPanel
        textColor: FixedColors.onPicture
        secondaryTextColor: FixedColors.sheetSecondaryText
        rowColor: FixedColors.sheetRow
        focusedRowColor: FixedColors.sheetRowFocused
        checkColor: FixedColors.checkGreen
        Component.onCompleted: open()
    }
}
