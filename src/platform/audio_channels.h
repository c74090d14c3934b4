#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/audio_service.h"
#include "platform/scope.h"

namespace pf {

// The bookkeeping both audio backends share: which play holds each channel, reservations, volumes,
// and the notices of finished plays waiting for the next update().
class AudioChannels {
 public:
  struct Play {
    Clip clip;
    std::function<void(const AudioDone&)> onComplete;
    bool paused = false;
    bool stopping = false;  // ended by us, not by running out
    // Whose notice it is (platform/scope.h): set as the play starts.
    ScopeId scope = kAppScope;
  };

  AudioChannels() { volumes_.fill(1.0); }

  static bool valid(int channel) { return channel >= 1 && channel <= AudioService::kChannels; }

  int reserve(int n);
  bool isReserved(int channel) const { return channel <= reserved_; }
  // The lowest free channel that is not reserved, or 0.
  int pickFree() const;

  Play* at(int channel);
  const Play* at(int channel) const;
  // The play's notice belongs to the scope current now.
  void start(int channel, Play play);
  // Ends the play on the channel (if any) and queues its notice.
  void finish(int channel, bool completed);
  // The channels whose play uses the clip.
  std::vector<int> channelsPlaying(const AudioClip* clip) const;

  void setVolume(int channel, double v);
  double volume(int channel) const { return valid(channel) ? volumes_[channel] : 0; }

  // Runs the queued notices in the order the plays ended, each in its scope, but those of an ended
  // scope. A notice may start or stop plays.
  void deliver();
  bool hasNotices() const { return !notices_.empty(); }

 private:
  std::array<std::optional<Play>, AudioService::kChannels + 1> plays_;
  std::array<double, AudioService::kChannels + 1> volumes_;
  int reserved_ = 0;
  struct Notice {
    std::function<void(const AudioDone&)> fn;
    AudioDone done;
    ScopeId scope;
  };
  std::vector<Notice> notices_;
};

}  // namespace pf
