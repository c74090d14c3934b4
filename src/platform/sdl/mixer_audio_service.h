#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_channels.h"
#include "platform/audio_service.h"

namespace pf {

class MixerClip;

// SDL_mixer: clips on mixer channels 0..31 (our 1..32), the stream as the mixer's music on channel 1.
// The mixer's "finished" hooks run on its audio thread, and on ours inside a halt: they only queue the
// channel; the main loop takes the queue (collect) and delivers the notices in update().
// Only one may be open at a time, since the hooks are global.
class MixerAudioService : public AudioService {
 public:
  explicit MixerAudioService(std::string resourceDir);
  ~MixerAudioService() override;
  MixerAudioService(const MixerAudioService&) = delete;
  MixerAudioService& operator=(const MixerAudioService&) = delete;

  // False when no audio device could be opened: every play is then refused.
  bool isOpen() const { return open_; }

  int reserveChannels(int n) override { return channels_.reserve(n); }
  Clip loadClip(const std::string& path) override { return load(path, false); }
  Clip loadStream(const std::string& path) override { return load(path, true); }
  int play(const Clip& clip, const PlayOptions& options = {}) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  bool isActive(int channel) override;
  void setVolume(int channel, double volume) override;
  double volume(int channel) const override { return channels_.volume(channel); }
  void free(const Clip& clip) override;
  double durationMs(const Clip& clip) const override;
  void update(double nowMs) override;
  double nextDueMs(double nowMs) const override;

 private:
  Clip load(const std::string& path, bool stream);
  // Moves the plays the mixer has finished into the notice queue. Main thread only.
  void collect();
  // Ends the channel's play through the mixer; its notice is queued before this returns.
  void halt(int channel);

  std::string resources_;
  bool open_ = false;
  bool ownsHooks_ = false;
  int frameBytes_ = 4, rate_ = 44100;
  AudioChannels channels_;
  std::vector<std::weak_ptr<MixerClip>> clips_;
};

}  // namespace pf
