/*
 * Finds a picture's size by the cheapest way its content allows: the signature, not the file name,
 * decides whether libpng reads just the header or SDL_image loads the whole picture.
 */
#include "platform/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace pf {

namespace {

bool isPng(const std::string& file) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
  unsigned char sig[8];
  // A file shorter than the signature counts as no PNG and is left to SDL_image.
  return f && std::fread(sig, 1, sizeof sig, f.get()) == sizeof sig && png_sig_cmp(sig, 0, sizeof sig) == 0;
}

// Reads the header into image, ready to finish; false (and nothing to free) when it cannot.
bool beginPng(const std::string& file, png_image& image) {
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str())) return true;
  png_image_free(&image);
  return false;
}

}  // namespace

std::optional<PictureSize> readPictureSize(const std::string& file) {
  if (isPng(file)) {
    png_image image;
    // A PNG with a bad header gives nothing; SDL_image is not tried.
    if (!beginPng(file, image)) return std::nullopt;
    PictureSize size{int(image.width), int(image.height)};
    // The read is begun but never finished, so its state is released here.
    png_image_free(&image);
    return size;
  }
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return std::nullopt;
  PictureSize size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

}  // namespace pf
