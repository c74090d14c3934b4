/*
 * Moves pictures between cairo surfaces and files, choosing the library by extension: PNG goes
 * through cairo alone, other files through SDL2_image. The SDL paths hold one mutex, so threads
 * take turns there while PNG work can overlap. Failing to write throws, failing to read gives
 * null, and a surface that is returned belongs to the caller.
 */
#include "image_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace assetgen {

namespace {
std::mutex sdlMutex;
}

void savePicture(cairo_surface_t* s, const fs::path& p) {
  fs::create_directories(p.parent_path());
  // Pending drawing must reach the pixel memory before it is read directly below.
  cairo_surface_flush(s);
  if (p.extension() == ".png") {
    if (cairo_surface_write_to_png(s, p.c_str()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + p.string());
    return;
  }
  if (p.extension() != ".jpg") throw SourceError(p.string() + ": pictures are .png or .jpg");
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::lock_guard lock(sdlMutex);
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!rgb) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
  // A JPEG has no alpha: anything see-through is laid over white.
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    auto* dst = static_cast<unsigned char*>(rgb->pixels) + y * rgb->pitch;
    for (int x = 0; x < w; ++x) {
      std::uint32_t px = src[x];
      unsigned a = px >> 24;
      // Cairo's colour is already multiplied by alpha, so white adds just 255 - a: a = 128 with c
      // = 64 gives 191.
      auto over = [&](unsigned c) { return static_cast<unsigned char>(std::min(255u, c + (255 - a))); };
      dst[x * 3 + 0] = over((px >> 16) & 0xff);
      dst[x * 3 + 1] = over((px >> 8) & 0xff);
      dst[x * 3 + 2] = over(px & 0xff);
    }
  }
  int rc = IMG_SaveJPG(rgb, p.c_str(), 90);
  SDL_FreeSurface(rgb);
  if (rc != 0) throw std::runtime_error("cannot write " + p.string() + ": " + IMG_GetError());
}

cairo_surface_t* loadPicture(const fs::path& p) {
  if (p.extension() == ".png") {
    // Cairo reports failure through the surface's status, not a null pointer, and the error
    // surface is still destroyed.
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_destroy(s);
    return nullptr;
  }
  std::lock_guard lock(sdlMutex);
  SDL_Surface* raw = IMG_Load(p.c_str());
  if (!raw) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!argb) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
  unsigned char* dst = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Rows go one by one because the two surfaces may pad them differently.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(dst + y * stride, static_cast<unsigned char*>(argb->pixels) + y * argb->pitch, static_cast<std::size_t>(argb->w) * 4);
  SDL_FreeSurface(argb);
  // Tells cairo that the pixels changed without its drawing calls.
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace assetgen
