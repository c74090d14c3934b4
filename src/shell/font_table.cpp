#include "shell/font_table.h"

#include "platform/fonts.h"

// Freely licensed Debian fonts stand in for the names the texts ask for; the files and their
// licences are copied into fonts/ by the asset generator (art/fonts.tsv lists the same pairs).
void registerAppFonts() {
  pf::registerFont("ComicSansMS", "fonts/ComicNeue-Regular.otf");
  pf::registerFont("ComicSansMS-Bold", "fonts/ComicNeue-Bold.otf");
  pf::registerFont("SegoeUI", "fonts/OpenSans-Regular.ttf");
  pf::registerFont("SegoeUI-Bold", "fonts/OpenSans-Bold.ttf");
  // A rounded bold face, like the packaged display font it replaces.
  pf::registerFont("Biko", "fonts/Quicksand-Bold.ttf");
  pf::registerFont(pf::kSystemFontBold, "fonts/DejaVuSans-Bold.ttf");
  // Only this face has Japanese glyphs: a text in Japanese (lang "jp") must be drawn with "jp",
  // whatever font its screen names for the other languages.
  pf::registerFont("jp", "fonts/VL-PGothic-Regular.ttf");
}

void registerJapaneseFonts() {
  for (const char* name : {"ComicSansMS", "ComicSansMS-Bold", "SegoeUI", "SegoeUI-Bold", "Biko", pf::kSystemFontBold})
    pf::registerFont(name, "fonts/VL-PGothic-Regular.ttf");
}
