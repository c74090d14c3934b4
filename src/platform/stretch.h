#pragma once
#include <SDL.h>

#include <cstdint>

namespace pf {

// ARGB8888 pixels laid out in rows of `pitch` pixels.
struct PixelsView {
  const Uint32* px;
  int pitch, w, h;
};
struct PixelsOut {
  Uint32* px;
  int pitch;
};

// Scales `from` to dw x dh with bilinear filtering, sampling as SDL's software renderer does (pixel
// centres, 7-bit weights, edge pixels repeated), and writes only the part `part` of that picture
// (within 0, 0, dw, dh) to `to`, whose first pixel is part's first. Each pixel's alpha is multiplied
// by `alpha`. A part is the same pixels as the whole picture there, so a screen drawn in pieces
// shows no seam.
void stretchLinear(const PixelsView& from, int dw, int dh, const SDL_Rect& part, PixelsOut to, Uint8 alpha);
// The same without the processor's vector instructions; both give the same pixels.
void stretchLinearPlain(const PixelsView& from, int dw, int dh, const SDL_Rect& part, PixelsOut to, Uint8 alpha);

// How a picture lies over what is under it, as SDL's software renderer lays one pixel onto one: blended
// by its alpha, or its colours times its alpha added; what is under keeps its alpha when added to.
enum class Lay { Blend, Add };
// Lays n pixels of `from` over `onto`, in place.
void lay(Lay how, const Uint32* from, Uint32* onto, int n);
void layPlain(Lay how, const Uint32* from, Uint32* onto, int n);
// As stretchLinear, the part laid over `onto`, which holds what lies under it.
void stretchOnto(const PixelsView& from, int dw, int dh, const SDL_Rect& part, PixelsOut onto, Uint8 alpha, Lay how);

// Draws `from` turned onto the quad `at` (its corners clockwise from the top left, in pixels of the
// w x h picture `to`, each taking the point `uv` of `from`, 0 to 1 across), sampling the nearest pixel
// as SDL's triangles do; the quad must be a parallelogram, as any turned, scaled or mirrored rectangle
// is. What lies outside it is left clear.
void turnInto(const PixelsView& from, const SDL_FPoint at[4], const SDL_FPoint uv[4], PixelsOut to, int w, int h);
// n pixels of `from` with their alpha times alpha / 255, into `to`.
void fadeInto(const Uint32* from, Uint32* to, size_t n, Uint8 alpha);

}  // namespace pf
