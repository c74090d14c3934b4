#include "platform/picture_decoder.h"

#include <SDL_image.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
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

// The layout the texture takes as it is: SDL makes the software renderer's texture of a picture
// without alpha RGB888, converting it as it copies, and a format with alpha is one every renderer has.
SDL_Surface* inTextureLayout(SDL_Surface* s, bool opaque, bool software) {
  Uint32 to = SDL_PIXELFORMAT_UNKNOWN;
  if (software && opaque) to = SDL_PIXELFORMAT_RGB888;
  else if (!software && !s->format->Amask) to = SDL_PIXELFORMAT_ARGB8888;
  if (to == SDL_PIXELFORMAT_UNKNOWN || s->format->format == to || SDL_HasColorKey(s)) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, to, 0);
  if (!converted) return s;
  SDL_FreeSurface(s);
  return converted;
}

// Files are named before the thread starts: it touches nothing but them.
DecodedPicture decode(const std::vector<std::pair<std::string, int>>& files, bool software) {
  DecodedPicture d;
  for (const auto& [file, factor] : files) {
    if ((d.surface = IMG_Load(file.c_str()))) {
      d.variantScale = factor;
      d.opaque = isOpaque(d.surface);
      d.surface = inTextureLayout(d.surface, d.opaque, software);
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

// Read on a thread of SDL's own, which lets go of what SDL keeps for each thread (its last error, as of
// a twin that is not there) when it ends. Threads are joined, never left running: a copy of the process
// (fork) made while one is ending could inherit a lock it holds.
struct Job {
  std::vector<std::pair<std::string, int>> files;
  bool software;
  DecodedPicture result;
};
int runJob(void* data) {
  auto* job = static_cast<Job*>(data);
  job->result = decode(job->files, job->software);
  return 0;
}

struct Ahead {
  std::unique_ptr<Job> job;
  SDL_Thread* thread = nullptr;
  int calls = 0;
  void finish() {
    if (thread) SDL_WaitThread(thread, nullptr);
    thread = nullptr;
  }
  DecodedPicture take() {
    finish();
    return std::exchange(job->result, DecodedPicture{});
  }
  ~Ahead() {
    if (job) SDL_FreeSurface(take().surface);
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

SDL_Point keptSize(int w, int h, PicturePart part) {
  constexpr int kMargin = 2;
  return {std::min(w, int(std::ceil(part.width * w)) + kMargin), std::min(h, int(std::ceil(part.height * h)) + kMargin)};
}

SDL_Surface* partOf(SDL_Surface* s, PicturePart part) {
  const SDL_Point k = keptSize(s->w, s->h, part);
  // A palette or a colour key would need copying: such a picture is kept whole.
  if ((k.x < s->w || k.y < s->h) && s->format->BytesPerPixel == 4 && !SDL_HasColorKey(s))
    if (SDL_Surface* p = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, k.x, k.y, 32, s->pitch, s->format->format)) return p;
  ++s->refcount;
  return s;
}

void decodeAhead(const Display& d, const std::string& path, bool software) {
  // The image library marks the formats it has started on each load; started here first, on this
  // thread, loads elsewhere only ever write the marks already there.
  // A copy of the process (fork) holds none of the threads: the reads under way finish before.
  static const int started = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), pthread_atfork(finishDecoding, nullptr, nullptr));
  (void)started;
  auto files = filesOf(d, path);
  auto& pending = ahead();
  if (pending.size() >= kMostAhead || pending.count(files.front().first)) return;
  Ahead& a = pending[files.front().first];
  a.job = std::make_unique<Job>(Job{std::move(files), software, {}});
  a.thread = SDL_CreateThread(runJob, "picture", a.job.get());
  if (!a.thread) runJob(a.job.get());
}

DecodedPicture decodePicture(const Display& d, const std::string& path, bool software) {
  auto files = filesOf(d, path);
  auto& pending = ahead();
  auto it = pending.find(files.front().first);
  if (it == pending.end()) return decode(files, software);
  DecodedPicture p = it->second.take();
  pending.erase(it);
  return p;
}

void finishDecoding() {
  for (auto& [file, a] : ahead()) a.finish();
}

void dropDecodedAfter(int calls) {
  auto& pending = ahead();
  for (auto it = pending.begin(); it != pending.end();) it = ++it->second.calls > calls ? pending.erase(it) : std::next(it);
}

namespace {
// Only the main thread touches this.
std::map<std::string, std::vector<std::weak_ptr<const void>>>& wanted() {
  static std::map<std::string, std::vector<std::weak_ptr<const void>>> by;
  return by;
}
}  // namespace

void wantPicture(const std::string& path, std::weak_ptr<const void> by) {
  auto& owners = wanted()[path];
  std::erase_if(owners, [](const auto& o) { return o.expired(); });
  owners.push_back(std::move(by));
}

bool pictureWanted(const std::string& path) {
  auto& all = wanted();
  auto it = all.find(path);
  if (it == all.end()) return false;
  std::erase_if(it->second, [](const auto& o) { return o.expired(); });
  if (!it->second.empty()) return true;
  all.erase(it);
  return false;
}

}  // namespace pf
