import QtQuick

// Where the update recovery and update prompt hosts sit in the shell stack, above the layout
// and below the quick settings. They show their own prompts; until the update service lands
// they have none, and take neither the pointer nor the keys.
Item {
    objectName: "otaUpdateHosts"
    enabled: false
}
