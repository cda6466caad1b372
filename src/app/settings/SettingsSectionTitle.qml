import QtQuick 2.15
import Tarvio.Ui 1.0

// A section title of the settings page: a plain text line, never a focus stop. Its objectName
// names the section it starts when it carries one.
Text {
  topPadding: 16
  bottomPadding: 6
  leftPadding: 4
  textFormat: Text.PlainText
  color: TvTheme.palette.textPrimary
  font.pixelSize: 18; font.bold: true
}
