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
  return f && std::fread(sig, 1, sizeof sig, f.get()) == sizeof sig && png_sig_cmp(sig, 0, sizeof sig) == 0;
}

bool allOpaque(const void* pixels, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + ptrdiff_t(y) * pitch);
    for (int x = 0; x < width; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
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
    if (!beginPng(file, image)) return std::nullopt;
    PictureSize size{int(image.width), int(image.height)};
    png_image_free(&image);
    return size;
  }
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return std::nullopt;
  PictureSize size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

bool decodePicture(const std::string& file, int width, int height, void* pixels, int pitch, bool* opaque) {
  if (width <= 0 || height <= 0 || pitch < width * 4) return false;
  bool done = false;
  if (isPng(file)) {
    png_image image;
    if (!beginPng(file, image)) return false;
    if (int(image.width) != width || int(image.height) != height) {
      png_image_free(&image);
      return false;
    }
    // BGRA in memory is ARGB8888 on a little-endian machine; libpng frees the image on finishing.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    done = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
  } else if (SDL_Surface* s = IMG_Load(file.c_str())) {
    done = s->w == width && s->h == height &&
           SDL_ConvertPixels(width, height, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888, pixels,
                             pitch) == 0;
    SDL_FreeSurface(s);
  }
  if (done && opaque) *opaque = allOpaque(pixels, width, height, pitch);
  return done;
}

}  // namespace pf
