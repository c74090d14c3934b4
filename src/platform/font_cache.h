#pragma once
#include <SDL_ttf.h>

#include <string>

namespace pf {

// An opened font of the registry at a pixel size; nullptr when none can be opened.
TTF_Font* fontFor(const std::string& name, int pixelSize);
void closeFonts();

}  // namespace pf
