#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/service.h"

namespace pf {

// A loaded sound: a clip held whole in memory, or a stream decoded while it plays.
// Handles are shared; the data goes with free() or when the last handle is dropped.
class AudioClip {
 public:
  virtual ~AudioClip() = default;
  const std::string& path() const { return path_; }
  bool isStream() const { return stream_; }
  bool isFreed() const { return freed_; }

 protected:
  AudioClip(std::string path, bool stream) : path_(std::move(path)), stream_(stream) {}
  bool freed_ = false;

 private:
  std::string path_;
  bool stream_;
};
using Clip = std::shared_ptr<AudioClip>;

// The end of one play. completed is true when the clip played to its end, false when it was stopped.
struct AudioDone {
  int channel = 0;
  bool completed = false;
};

struct PlayOptions {
  int channel = 0;  // 1..32; 0: the lowest free channel that is not reserved
  int loops = 0;    // 0: once; -1: forever; n: n more times after the first
  double fadeInMs = 0;
  std::function<void(const AudioDone&)> onComplete{};
};

// 32 channels numbered 1..32. Each play ends with exactly one completion notice, whether the clip ran
// out or its channel was stopped (by stop, free, or a new play on the same channel); notices are
// delivered from update(), never from inside the call that caused them.
// A stream plays on channel 1 only.
class AudioService : public Service {
 public:
  static constexpr int kChannels = 32;

  // Sets channels 1..n aside: a play without a channel never takes them. Returns the number reserved.
  virtual int reserveChannels(int n) = 0;

  // Paths are relative to the resource folder. An unreadable file gives no clip and a console line.
  virtual Clip loadClip(const std::string& path) = 0;
  virtual Clip loadStream(const std::string& path) = 0;

  // Returns the channel used, or 0 when the play is refused (no free channel, freed clip, no audio).
  // A play on a busy channel stops what played there first.
  virtual int play(const Clip& clip, const PlayOptions& options = {}) = 0;

  virtual void stop(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  // Playing or paused.
  virtual bool isActive(int channel) = 0;

  // 0..1; kept by the channel across plays.
  virtual void setVolume(int channel, double volume) = 0;
  virtual double volume(int channel) const = 0;

  // Stops every channel that plays the clip, then releases its data. Freeing twice does nothing.
  virtual void free(const Clip& clip) = 0;
  // One pass through the clip; 0 for a freed clip.
  virtual double durationMs(const Clip& clip) const = 0;
};

}  // namespace pf
