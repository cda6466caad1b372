import QtQuick 2.15

// Shows its children unchanged: neither at start-up nor on a new check result does it prompt.
Item {
  objectName: "tvOtaPromptHost"
}
