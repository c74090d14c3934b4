#pragma once
#include <optional>
#include <string>

#include "platform/display.h"

namespace pf {

// The size of a picture file: a PNG's from its header, without decoding its pixels; any other picture
// SDL_image reads, from reading it. Nothing for a file that cannot be read.
std::optional<PictureSize> readPictureSize(const std::string& file);

}  // namespace pf
