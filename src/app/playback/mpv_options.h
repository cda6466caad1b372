#pragma once

#include <string>
#include <vector>

namespace tarvio::playback {

// What a player opens, which decides its libmpv options.
enum class PlayerMode {
  network,      // a movie, episode, trailer or radio stream over http(s)
  desktopLive,  // a live channel or channel preview over http(s): low latency, short cache
  localFile,    // a file this program wrote itself (an offline download)
};

struct MpvOption {
  std::string name;
  std::string value;
  bool operator==(const MpvOption&) const = default;
};

// The protocols FFmpeg may open below a player of that mode: network players get the
// transport protocols an http(s) stream needs and nothing local; only local-file players get
// `file`.
std::string protocolWhitelist(PlayerMode mode);

// Every option a player of that mode is created with, in the order they apply (a later option
// overrides an earlier one of the same name). Video decoding starts off ("vid" = "no"); a
// surface switches it on when it attaches.
std::vector<MpvOption> mpvOptionsFor(PlayerMode mode);

// The sound outputs every player tries, in order, and the fall-back to none, so a machine
// without a sound device still plays the picture. Neither SDL's output nor JACK's is tried:
// SDL's crashed libmpv's core thread and JACK's client hung when the outputs before them had
// found no device.
std::vector<MpvOption> audioOutputOptions();

// Options a player may be created without when this libmpv does not know them (today only
// "subs-fallback"). Every other option libmpv refuses fails the player's creation.
bool isOptionalMpvOption(const std::string& name);

// Options appended to those of every player created from now on, for tests and benchmarks
// (they run players with "ao" = "null"). Empty in the program.
void setMpvOptionOverrides(std::vector<MpvOption> overrides);
const std::vector<MpvOption>& mpvOptionOverrides();

}  // namespace tarvio::playback
