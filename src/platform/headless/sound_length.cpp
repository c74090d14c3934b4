#include "platform/headless/sound_length.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <tuple>

namespace pf {

namespace {

using Key = std::tuple<std::string, bool, long long, long long>;

// A mixer that only decodes, opened at the first clip and kept open for the rest of the run: opening
// and closing one for each clip took about half of a headless start-up. A mixer opened by someone else
// serves as well while it is open.
class DecodingMixer {
 public:
  static DecodingMixer& instance() {
    static DecodingMixer mixer;
    return mixer;
  }
  bool ready() {
    int freq;
    Uint16 format;
    int channels;
    if (Mix_QuerySpec(&freq, &format, &channels)) return true;
    if (failed_) return false;
    open();
    return !failed_;
  }
  ~DecodingMixer() { close(); }
  void close() {
    if (opened_) Mix_CloseAudio();
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_ = initedAudio_ = failed_ = false;
  }

 private:
  DecodingMixer() = default;
  void open() {
    if (!initedAudio_ && !SDL_WasInit(SDL_INIT_AUDIO)) {
      // Only for this initialisation: a real driver would open the machine's sound card.
      const char* old = SDL_GetHint(SDL_HINT_AUDIODRIVER);
      std::string saved = old ? old : "";
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      initedAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
      SDL_ResetHint(SDL_HINT_AUDIODRIVER);
      const char* now = SDL_GetHint(SDL_HINT_AUDIODRIVER);
      if (old && (!now || saved != now)) SDL_SetHint(SDL_HINT_AUDIODRIVER, saved.c_str());
      if (!initedAudio_) {
        failed_ = true;
        return;
      }
    }
    Mix_Init(MIX_INIT_MP3);
    // A long buffer: the dummy device's thread wakes once for each, to mix silence.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 8192) == 0) opened_ = true;
    else failed_ = true;
  }

  bool opened_ = false, initedAudio_ = false, failed_ = false;
};

std::mutex& decodeMutex() {
  static std::mutex m;
  return m;
}

std::optional<double> decode(const std::string& path, bool stream) {
  if (!DecodingMixer::instance().ready()) return std::nullopt;
  if (stream) {
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) return std::nullopt;
    double s = Mix_MusicDuration(m);
    Mix_FreeMusic(m);
    return s >= 0 ? s * 1000 : 0;
  }
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) return std::nullopt;
  int freq;
  Uint16 format;
  int channels;
  Mix_QuerySpec(&freq, &format, &channels);
  double frames = double(c->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels);
  Mix_FreeChunk(c);
  return frames * 1000.0 / freq;
}

}  // namespace

void closeDecodingMixer() {
  std::lock_guard lock(decodeMutex());
  DecodingMixer::instance().close();
}

std::optional<double> soundLengthMs(const std::string& fullPath, bool stream) {
  struct stat st {};
  if (::stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  Key key{fullPath, stream, (long long)st.st_size, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  static std::map<Key, std::optional<double>> cache;
  std::lock_guard lock(decodeMutex());
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto ms = decode(fullPath, stream);
  cache.emplace(key, ms);
  return ms;
}

}  // namespace pf
