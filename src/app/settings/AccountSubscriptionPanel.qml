import QtQuick 2.15
import Tarvio.Ui 1.0
import Tarvio.Shell 1.0

// The account card: the heading and the summary's five rows (icon, label, then the value at
// twice the label's width, right-aligned, semi-bold and selectable). Rows have no action.
PremiumCard {
  id: card
  // The rows of AccountPanelRows (icon, label, value, tone).
  property var rows: null

  function toneColour(tone) {
    return tone === "green" ? FixedColors.greenAccent
         : tone === "orange" ? FixedColors.orangeAccent
         : tone === "red" ? FixedColors.redAccent
         : tone === "amber" ? FixedColors.amber : TvTheme.palette.textPrimary
  }

  Column {
    width: card.width - 32
    spacing: 12
    Text {
      text: "Account"
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 20; font.bold: true
    }
    Repeater {
      model: card.rows
      Row {
        id: row
        required property string icon
        required property string label
        required property string value
        required property string tone
        objectName: "accountRow_" + label
        width: parent.width
        spacing: 8
        Text {
          width: 24
          text: row.icon
          color: TvTheme.palette.textSecondary
          font.pixelSize: 20
        }
        Text {
          width: (row.width - 40) / 3
          text: row.label
          textFormat: Text.PlainText
          elide: Text.ElideRight
          color: TvTheme.palette.textSecondary
          font.pixelSize: 15
        }
        TextEdit {
          objectName: "accountValue"
          width: (row.width - 40) * 2 / 3
          readOnly: true
          selectByMouse: true
          activeFocusOnPress: false
          horizontalAlignment: TextEdit.AlignRight
          text: row.value
          textFormat: TextEdit.PlainText
          wrapMode: TextEdit.Wrap
          color: card.toneColour(row.tone)
          font.pixelSize: 15; font.weight: Font.DemiBold
        }
      }
    }
  }
}
