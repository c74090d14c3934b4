#include "platform/picture_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <future>
#include <map>
#include <vector>

#include "platform/display.h"

namespace pf {
namespace {

std::string twinPath(const std::string& path, int factor) {
  auto dot = path.rfind('.');
  if (dot == std::string::npos) return path;
  return path.substr(0, dot) + "@" + std::to_string(factor) + "x" + path.substr(dot);
}

// Blending a picture without a single translucent pixel costs the software renderer many times a plain
// copy (a full-screen wallpaper is most of a frame), so such pictures are found once, at load. Pictures
// with alpha load with four bytes a pixel; one held otherwise is taken as translucent.
bool isOpaque(const SDL_Surface* s) {
  const Uint32 a = s->format->Amask;
  if (!a) return true;
  if (s->format->BytesPerPixel != 4) return false;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    if (!std::all_of(row, row + s->w, [a](Uint32 p) { return (p & a) == a; })) return false;
  }
  return true;
}

// Files are named before the thread starts: it touches nothing but them.
DecodedPicture decode(const std::vector<std::pair<std::string, int>>& files) {
  DecodedPicture d;
  for (const auto& [file, factor] : files) {
    if ((d.surface = IMG_Load(file.c_str()))) {
      d.variantScale = factor;
      d.opaque = isOpaque(d.surface);
      break;
    }
  }
  return d;
}

std::vector<std::pair<std::string, int>> filesOf(const Display& d, const std::string& path) {
  std::vector<std::pair<std::string, int>> files;
  for (int f : {4, 2})
    if (f <= d.twinFactor()) files.emplace_back(d.resourcePath(twinPath(path, f)), f);
  files.emplace_back(d.resourcePath(path), 1);
  return files;
}

struct Ahead {
  std::future<DecodedPicture> picture;
  int calls = 0;
  ~Ahead() {
    if (picture.valid()) SDL_FreeSurface(picture.get().surface);
  }
};
// Only the main thread touches this; a file that several objects show is read once.
std::map<std::string, Ahead>& ahead() {
  static std::map<std::string, Ahead> pending;
  return pending;
}
// More than this waiting untaken and the rest is read as it is drawn.
constexpr size_t kMostAhead = 32;

}  // namespace

void decodeAhead(const Display& d, const std::string& path) {
  auto files = filesOf(d, path);
  auto& pending = ahead();
  if (pending.size() >= kMostAhead || pending.count(files.front().first)) return;
  std::string key = files.front().first;
  pending[key].picture = std::async(std::launch::async, [files = std::move(files)] { return decode(files); });
}

DecodedPicture decodePicture(const Display& d, const std::string& path) {
  auto files = filesOf(d, path);
  auto& pending = ahead();
  auto it = pending.find(files.front().first);
  if (it == pending.end()) return decode(files);
  DecodedPicture p = it->second.picture.get();
  pending.erase(it);
  return p;
}

void finishDecoding() {
  for (auto& [file, a] : ahead()) a.picture.wait();
}

void dropDecodedAfter(int calls) {
  auto& pending = ahead();
  for (auto it = pending.begin(); it != pending.end();) it = ++it->second.calls > calls ? pending.erase(it) : std::next(it);
}

}  // namespace pf
