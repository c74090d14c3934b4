#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

// Pictures held as premultiplied ARGB pixels, scaled and laid over others by pixman.
namespace pf {

// SDL's pictures hold colours apart from their alpha; pixman's are multiplied by it.
void premultiply(std::vector<Uint32>& px);

// The kinds of a picture's tiles of kTile x kTile pixels: where all are transparent, where neighbouring
// pixels differ by no more than kSoftStep (a soft glow), and the rest.
constexpr int kSoftStep = 4, kTile = 16;
enum TileKind : uint8_t { kEmpty, kSoft, kHard };
// What is known of a picture held to be scaled frame after frame: the kinds of its tiles and, once it
// is laid time after time alike (a glow pulsing), its pixels as laid: faded by that alpha, which pixman
// lays faster than it fades them with a mask, and added, without an alpha of their own, so that an over
// adds them in one pass where pixman would scale them first, then add them.
struct Tiles {
  std::vector<uint8_t> kinds;
  std::vector<Uint32> asLaid;
  int laidAs = -1, lastAs = -1;  // the alpha, and 256 more for an added picture
  int times = 0;
  size_t bytes() const { return asLaid.size() * 4; }
};
Tiles tileKinds(const std::vector<Uint32>& px, int w, int h);

// Scales a picture of fw x fh to dw x dh and composites the part `part` of it onto `to` (part.w x
// part.h pixels, rows of `pitch` bytes) with op and alpha. `from` holds the picture's part `sub`,
// which must reach a few pixels past what `part` samples. A part is the same pixels as the whole scaled
// picture there, so a screen drawn in pieces shows no seam. With the whole picture's tiles, soft parts
// are scaled by their nearest pixels and empty ones skipped, and its faded copy is laid once it has one;
// `spare` holds what is scaled before it is added.
enum class LayOp { Source, Over, Add };
void composite(Uint32* from, const SDL_Rect& sub, int fw, int fh, int dw, int dh, const SDL_Rect& part, void* to,
               int pitch, LayOp how, Uint8 alpha, Tiles* tiles, std::vector<Uint32>& spare);

}  // namespace pf
