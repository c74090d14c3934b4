#pragma once
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio_channels.h"
#include "platform/audio_service.h"

namespace pf {

// One call to the audio service, or the natural end of a play (op "end", at the exact time it ran out).
struct AudioLogEntry {
  double timeMs = 0;
  // "reserve", "load", "loadStream", "play", "refused", "end", "stop", "pause", "resume", "volume", "free"
  std::string op;
  std::string path;  // the clip concerned; for stop, pause and resume the clip on that channel, if any
  int channel = 0;   // reserve: the number of channels reserved
  int loops = 0;
  double fadeInMs = 0;
  double volume = 0;  // the channel's volume at the time
};

// Plays nothing and keeps a log of everything. A play lasts the clip's real length times the number of
// passes on the virtual clock that update() is given, then ends with its notice; pauses freeze it.
class RecordingAudioService : public AudioService {
 public:
  explicit RecordingAudioService(std::string resourceDir) : resources_(std::move(resourceDir)) {}

  int reserveChannels(int n) override;
  Clip loadClip(const std::string& path) override { return load(path, false); }
  Clip loadStream(const std::string& path) override { return load(path, true); }
  int play(const Clip& clip, const PlayOptions& options = {}) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  bool isActive(int channel) override { return channels_.at(channel) != nullptr; }
  void setVolume(int channel, double volume) override;
  double volume(int channel) const override { return channels_.volume(channel); }
  void free(const Clip& clip) override;
  double durationMs(const Clip& clip) const override;
  void update(double nowMs) override;
  double nextDueMs(double nowMs) const override;

  // The next play is refused, as when the device has no channel to give.
  void refuseNextPlay() { refuseNext_ = true; }
  const std::vector<AudioLogEntry>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  // The path of what plays on the channel (also when paused), or "".
  std::string playing(int channel) const;

 private:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  Clip load(const std::string& path, bool stream);
  void record(const std::string& op, const std::string& path, int channel, int loops = 0, double fadeInMs = 0);
  void cut(int channel);

  std::string resources_;
  AudioChannels channels_;
  std::array<double, kChannels + 1> endMs_{};
  std::array<double, kChannels + 1> leftMs_{};  // while paused: what remains to play
  std::vector<AudioLogEntry> log_;
  double nowMs_ = 0;
  bool refuseNext_ = false;
};

}  // namespace pf
