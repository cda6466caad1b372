import Tarvio.Frame

// The frame's slot for a downloads piece, under the name the series and movie pages use.
OfflinePieceSlot {}
