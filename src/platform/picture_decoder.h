#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace pf {

class Display;

// A picture of the resource tree read from its file: its "@2x"/"@4x" twin when the content scale asks
// for it (variantScale says which), and whether any pixel lets what lies below show through. Its
// pixels are in the layout its texture takes as it is, so that making the texture is a plain copy: an
// opaque one without alpha for the software renderer, and always with alpha for the others (whose
// OpenGL ES 2 renderer blends a texture without it, faded or tinted, as wholly transparent).
struct DecodedPicture {
  SDL_Surface* surface = nullptr;  // the caller's to free; none when no file could be read
  int variantScale = 1;
  bool opaque = false;
};

// The part of a picture that is ever drawn, from its top left, as fractions of its size: a sheet's
// frames leave much of it clear below and to the right.
struct PicturePart {
  double width = 1, height = 1;
};
// The size of what is kept of a w x h picture: the part, and a margin wider than the reach of
// filtering at a frame's edge.
SDL_Point keptSize(int w, int h, PicturePart part);
// A surface of what is kept of s, sharing its pixels: the caller frees it before s.
SDL_Surface* partOf(SDL_Surface* s, PicturePart part);

// Reading a picture's file is most of a screen's first frame (a tree and its background, some 6 ms at
// 1136 x 640): a picture made for the screen starts being read on a thread of its own, and its first
// draw takes it ready. `software`: for SDL's software renderer.
void decodeAhead(const Display& d, const std::string& path, bool software);
// The picture read ahead (waited for if need be), or read now.
DecodedPicture decodePicture(const Display& d, const std::string& path, bool software);
// Waits until every read under way is done.
void finishDecoding();
// Lets go of pictures read ahead that no draw took in this many calls (one each drawn frame).
void dropDecodedAfter(int calls);

// A piece that shows a picture later than it is made (a count's numerals, at the first touch) wants it
// kept while the piece lives: past the budget, other pictures are let go before it, and it is kept
// even when nothing else is left to let go.
void wantPicture(const std::string& path, std::weak_ptr<const void> by);
bool pictureWanted(const std::string& path);

}  // namespace pf
