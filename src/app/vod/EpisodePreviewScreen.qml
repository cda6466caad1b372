import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// The episode's still over the whole area, else (or when it fails) the full film strip.
TvPicture {
    id: screen
    objectName: "episodePreviewScreen"
    property string movieImage
    property string label
    address: movieImage
    fallback: Component {
        EpisodeFilmStripPlaceholder { label: screen.label; compact: false }
    }
}
