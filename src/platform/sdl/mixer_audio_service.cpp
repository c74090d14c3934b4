/*
 * Plays sound through SDL_mixer and turns the ends the mixer reports into completion notices on
 * the main loop. The finished list, guarded by finishedMutex, is where the hooks hand over;
 * collect() drains it into channels_, the record of what plays on each channel. Calls that depend
 * on that record collect first, so a sound that has just ended no longer counts as playing.
 * Without an open device, clips still load and volumes are still kept, but play() returns 0.
 */
#include "platform/sdl/mixer_audio_service.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <limits>
#include <mutex>

#include "platform/file_system.h"
#include "platform/log.h"

namespace pf {

// Owns its mixer data: a chunk for a sound, music for a stream, or neither when the service is
// silent. release() nulls both pointers, so the destructor can run after an explicit release
// without freeing twice.
class MixerClip : public AudioClip {
 public:
  MixerClip(std::string path, bool stream, Mix_Chunk* chunk, Mix_Music* music, double ms)
      : AudioClip(std::move(path), stream), chunk_(chunk), music_(music), ms_(ms) {}
  ~MixerClip() override { release(); }

  Mix_Chunk* chunk() const { return chunk_; }
  Mix_Music* music() const { return music_; }
  double ms() const { return freed_ ? 0 : ms_; }
  // Only once no mixer channel plays it.
  void release() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
    chunk_ = nullptr;
    music_ = nullptr;
    freed_ = true;
  }

 private:
  Mix_Chunk* chunk_;
  Mix_Music* music_;
  double ms_;
};

namespace {

constexpr int kMusic = -1;

// Filled by the hooks on any thread; emptied by collect() on the main loop.
std::mutex finishedMutex;
std::vector<int> finished;
// Taken by the first service and given back by its destructor, even if its device never opened.
std::atomic<bool> hooksTaken{false};
std::atomic<Uint32> wakeEvent{0};

// The window host sleeps in its event wait while nothing is due; an event brings it to deliver the notice.
void wakeMainLoop() {
  Uint32 type = wakeEvent.load();
  // 0 means no event type is registered yet, and Uint32(-1) is how SDL_RegisterEvents reports that
  // none was left.
  if (type == 0 || type == Uint32(-1)) return;
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

void SDLCALL onChannelFinished(int mixerChannel) {
  {
    std::lock_guard lock(finishedMutex);
    finished.push_back(mixerChannel);
  }
  wakeMainLoop();
}

void SDLCALL onMusicFinished() {
  {
    std::lock_guard lock(finishedMutex);
    finished.push_back(kMusic);
  }
  wakeMainLoop();
}

// Rounds to the mixer's 0..128 scale: 0.7 gives 89.6 + 0.5, cut to 90.
int mixVolume(double v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5); }

MixerClip* mixerClip(const Clip& c) { return dynamic_cast<MixerClip*>(c.get()); }

}  // namespace

MixerAudioService::MixerAudioService(std::string resourceDir) : resources_(std::move(resourceDir)) {
  if (hooksTaken.exchange(true)) {
    log("audio: another mixer is open; every sound is silent");
    return;
  }
  ownsHooks_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log(std::string("audio: no audio device (") + SDL_GetError() + "); every sound is silent");
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log(std::string("audio: cannot open the audio device (") + Mix_GetError() + "); every sound is silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Uint16 format;
  int outChannels;
  Mix_QuerySpec(&rate_, &format, &outChannels);
  // Bytes in one sample across all channels: 16-bit stereo gives 16 / 8 * 2 = 4. load() divides by
  // it, so it must match the format the device really opened with.
  frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * outChannels;
  {
    std::lock_guard lock(finishedMutex);
    finished.clear();
  }
  // The event type is registered once and kept for later services, since SDL has no call to give
  // one back.
  if (wakeEvent.load() == 0) wakeEvent = SDL_RegisterEvents(1);
  Mix_ChannelFinished(onChannelFinished);
  Mix_HookMusicFinished(onMusicFinished);
}

MixerAudioService::~MixerAudioService() {
  if (open_) {
    // Halt while the data is still alive: the mixer must not be reading a chunk or music when
    // release() frees it below.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    // Clips may outlive the service; their data may not outlive the mixer.
    for (auto& w : clips_)
      if (auto c = w.lock()) c->release();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (ownsHooks_) {
    std::lock_guard lock(finishedMutex);
    finished.clear();
    hooksTaken = false;
  }
}

Clip MixerAudioService::load(const std::string& path, bool stream) {
  auto full = joinInFolder(resources_, path);
  if (!full) return nullptr;
  if (!open_) {
    // Silent, but the app keeps its clips as it would with sound.
    std::FILE* f = std::fopen(full->c_str(), "rb");
    if (!f) {
      log("audio: cannot load " + path);
      return nullptr;
    }
    std::fclose(f);
    return std::make_shared<MixerClip>(path, stream, nullptr, nullptr, 0);
  }
  std::shared_ptr<MixerClip> clip;
  if (stream) {
    Mix_Music* m = Mix_LoadMUS(full->c_str());
    if (m) {
      double s = Mix_MusicDuration(m);
      clip = std::make_shared<MixerClip>(path, true, nullptr, m, s > 0 ? s * 1000 : 0);
    }
  } else {
    Mix_Chunk* c = Mix_LoadWAV(full->c_str());
    // The mixer converts a chunk to the output format on loading, so its length follows from the
    // output's numbers: 176400 bytes / 4 per frame at 44100 Hz is 1000 ms.
    if (c) clip = std::make_shared<MixerClip>(path, false, c, nullptr, double(c->alen) / frameBytes_ * 1000.0 / rate_);
  }
  if (!clip) {
    log("audio: cannot load " + path + ": " + Mix_GetError());
    return nullptr;
  }
  // Drops entries whose clips are gone, so the list doesn't grow with each load over a long run.
  std::erase_if(clips_, [](const std::weak_ptr<MixerClip>& w) { return w.expired(); });
  clips_.push_back(clip);
  return clip;
}

void MixerAudioService::collect() {
  std::vector<int> done;
  {
    std::lock_guard lock(finishedMutex);
    // Swapping keeps the lock short, so the audio thread hardly waits for the main loop.
    done.swap(finished);
  }
  for (int e : done) {
    // Mixer channel 0 and the music both map to our channel 1, mixer channel 31 to our 32.
    int ch = e == kMusic ? 1 : e + 1;
    auto* p = channels_.at(ch);
    // Skips an end that has no play left, or that came from the other kind of sound sharing
    // channel 1.
    if (!p || p->clip->isStream() != (e == kMusic)) continue;
    channels_.finish(ch, !p->stopping);
  }
}

void MixerAudioService::halt(int channel) {
  auto* p = channels_.at(channel);
  if (!p) return;
  // Set before collect() reads it, so the end is recorded as a stop and not as a natural
  // completion. finishedMutex must not be held here: the hook locks it on this same thread during
  // the halt.
  p->stopping = true;
  if (p->clip->isStream())
    Mix_HaltMusic();
  else
    Mix_HaltChannel(channel - 1);
  collect();
  // The mixer reports every end, inside the halt at the latest; this keeps one notice per play regardless.
  channels_.finish(channel, false);
}

int MixerAudioService::play(const Clip& clip, const PlayOptions& o) {
  collect();
  auto* mc = mixerClip(clip);
  if (!open_ || !mc || mc->isFreed()) return 0;
  int ch = o.channel;
  if (mc->isStream()) {
    if (ch == 0) ch = 1;
    if (ch != 1) {
      log("audio: a stream plays on channel 1 only");
      return 0;
    }
  } else if (ch == 0) {
    ch = channels_.pickFree();
  }
  // Catches a channel the caller gave out of range as well as a failed pick.
  if (!AudioChannels::valid(ch)) return 0;
  // A play already on this channel ends here and gets its own notice before the new one is
  // recorded.
  halt(ch);
  // -1 repeats without end and anything lower plays once. With loops = 2 a chunk plays 1 + 2
  // times, so music is asked for 3 to match.
  int loops = o.loops < -1 ? 0 : o.loops;
  int fade = o.fadeInMs > 0 ? static_cast<int>(o.fadeInMs + 0.5) : 0;
  int r;
  if (mc->isStream()) {
    // The mixer plays music `loops` times, except that 0 also plays once.
    int times = loops <= 0 ? loops : loops + 1;
    Mix_VolumeMusic(mixVolume(channels_.volume(1)));
    r = fade ? Mix_FadeInMusic(mc->music(), times, fade) : Mix_PlayMusic(mc->music(), times);
  } else {
    Mix_Volume(ch - 1, mixVolume(channels_.volume(ch)));
    r = fade ? Mix_FadeInChannel(ch - 1, mc->chunk(), loops, fade) : Mix_PlayChannel(ch - 1, mc->chunk(), loops);
    // Channel calls return the mixer channel used, or -1; folding success to 0 lets one test below
    // serve music too.
    if (r >= 0) r = 0;
  }
  if (r != 0) {
    log("audio: cannot play " + clip->path() + ": " + Mix_GetError());
    return 0;
  }
  // A clip that ended already has its channel queued; collect() pairs it with this play.
  channels_.start(ch, {clip, o.onComplete});
  return ch;
}

void MixerAudioService::stop(int channel) {
  collect();
  halt(channel);
}

void MixerAudioService::pause(int channel) {
  collect();
  auto* p = channels_.at(channel);
  if (!p || p->paused) return;
  if (p->clip->isStream())
    Mix_PauseMusic();
  else
    Mix_Pause(channel - 1);
  p->paused = true;
}

void MixerAudioService::resume(int channel) {
  collect();
  auto* p = channels_.at(channel);
  if (!p || !p->paused) return;
  if (p->clip->isStream())
    Mix_ResumeMusic();
  else
    Mix_Resume(channel - 1);
  p->paused = false;
}

bool MixerAudioService::isActive(int channel) {
  collect();
  return channels_.at(channel) != nullptr;
}

void MixerAudioService::setVolume(int channel, double volume) {
  if (!AudioChannels::valid(channel)) return;
  // Stored even without a device, and applied again by play() when a sound starts.
  channels_.setVolume(channel, volume);
  if (!open_) return;
  Mix_Volume(channel - 1, mixVolume(channels_.volume(channel)));
  // Channel 1 has two volumes in the mixer, one for chunks and one for music; both follow the same
  // setting.
  if (channel == 1) Mix_VolumeMusic(mixVolume(channels_.volume(1)));
}

void MixerAudioService::free(const Clip& clip) {
  auto* mc = mixerClip(clip);
  if (!mc || mc->isFreed()) return;
  collect();
  // Each play must be halted before the release, or the mixer would read freed samples. Other
  // holders keep a valid clip object, which play() then refuses.
  for (int ch : channels_.channelsPlaying(mc)) halt(ch);
  mc->release();
}

double MixerAudioService::durationMs(const Clip& clip) const {
  auto* mc = mixerClip(clip);
  return mc ? mc->ms() : 0;
}

double MixerAudioService::nextDueMs(double nowMs) const {
  // An end can wait in two places, as a queued notice or still in the finished list; either makes
  // an update due at once, and infinity means nothing is waiting.
  if (channels_.hasNotices()) return nowMs;
  std::lock_guard lock(finishedMutex);
  return finished.empty() ? std::numeric_limits<double>::infinity() : nowMs;
}

void MixerAudioService::update(double) {
  // Collecting first lets an end reported since the last call be delivered in this same update.
  collect();
  channels_.deliver();
}

}  // namespace pf
