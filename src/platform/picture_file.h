#pragma once
#include <optional>
#include <string>

#include "platform/display.h"

namespace pf {

// A picture file's pixels decoded once, as ARGB8888 (each pixel a 32-bit 0xAARRGGBB), straight into rows
// the caller gives (a texture's, or memory the texture is made from): a large sheet is then held once
// while it loads, not also as a decoded copy in another layout that is converted again. PNG files are
// decoded row by row into place; any other picture SDL_image reads is converted into place.
// The size, from a PNG's header without decoding its pixels; nothing for a file that cannot be read.
std::optional<PictureSize> readPictureSize(const std::string& file);
// Decodes the picture of width x height pixels (as readPictureSize gives) into pixels, pitch bytes a
// row; opaque, when given, says whether every pixel is. False, with pixels as they were or partly
// written, when the file cannot be read or is not of that size.
bool decodePicture(const std::string& file, int width, int height, void* pixels, int pitch, bool* opaque = nullptr);

}  // namespace pf
