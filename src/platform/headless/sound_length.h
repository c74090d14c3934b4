#pragma once
#include <optional>
#include <string>

namespace pf {

// How long a sound file plays, in ms, as SDL_mixer decodes it (a clip decoded whole; a stream as the
// music decoder reports it), so that virtual playback lasts as long as real playback would.
// Nothing when the file cannot be read or decoded. Measured once per file and version, then cached.
// Opens SDL_mixer on SDL's "dummy" audio driver for the decoding when no mixer is open.
std::optional<double> soundLengthMs(const std::string& fullPath, bool stream);
// Closes that mixer, which otherwise stays open for the rest of the run, so that one opened next gets
// the device it asks for; the next measure opens it again.
void closeDecodingMixer();

}  // namespace pf
