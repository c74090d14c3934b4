#pragma once
#include <string>

namespace pf {

// Maps a font name the app uses ("ComicSansMS", "SegoeUI-Bold", ...) to a file in the resource tree.
void registerFont(const std::string& name, const std::string& resourcePath);
// The bold system font: the name texts use when they ask for it.
inline constexpr const char* kSystemFontBold = "systemBold";

}  // namespace pf
