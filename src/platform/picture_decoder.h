#pragma once
#include <SDL.h>

#include <string>

namespace pf {

class Display;

// A picture of the resource tree read from its file: its "@2x"/"@4x" twin when the content scale asks
// for it (variantScale says which), and whether any pixel lets what lies below show through.
struct DecodedPicture {
  SDL_Surface* surface = nullptr;  // the caller's to free; none when no file could be read
  int variantScale = 1;
  bool opaque = false;
};

// Reading a picture's file is most of a screen's first frame (a tree and its background, some 6 ms at
// 1136 x 640): a picture made for the screen starts being read on a thread of its own, and its first
// draw takes it ready.
void decodeAhead(const Display& d, const std::string& path);
// The picture read ahead (waited for if need be), or read now.
DecodedPicture decodePicture(const Display& d, const std::string& path);
// Waits until every read under way is done.
void finishDecoding();
// Lets go of pictures read ahead that no draw took in this many calls (one each drawn frame).
void dropDecodedAfter(int calls);

}  // namespace pf
