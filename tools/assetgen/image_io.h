#pragma once
#include <cairo.h>

#include "util.h"

namespace assetgen {

// Writes by the file's extension: ".png" through cairo, ".jpg" through SDL2_image.
void savePicture(cairo_surface_t* s, const fs::path& p);
// Reads a PNG or JPEG into an ARGB32 surface; null when it cannot be read.
cairo_surface_t* loadPicture(const fs::path& p);

}  // namespace assetgen
