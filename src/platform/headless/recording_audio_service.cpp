/*
 * Simulates a sound device on a virtual clock: a play is just an end time in endMs_, and what
 * happens goes into a log. load() measures the file, play() turns that length into an end time,
 * and update() moves the clock, ends the plays that ran out and then delivers the notices. The
 * clip and pause flag of a channel live in channels_, so endMs_ counts only while channels_.at()
 * returns a play.
 */
#include "platform/headless/recording_audio_service.h"

#include "platform/file_system.h"
#include "platform/headless/sound_length.h"
#include "platform/log.h"

namespace pf {

namespace {

class RecordedClip : public AudioClip {
 public:
  RecordedClip(std::string path, bool stream, double ms) : AudioClip(std::move(path), stream), ms_(ms) {}
  double ms() const { return freed_ ? 0 : ms_; }
  void release() { freed_ = true; }

 private:
  double ms_;
};

// Null both for an empty clip and for one of another AudioClip class.
RecordedClip* recorded(const Clip& c) { return dynamic_cast<RecordedClip*>(c.get()); }

}  // namespace

void RecordingAudioService::record(const std::string& op, const std::string& path, int channel, int loops,
                                   double fadeInMs) {
  log_.push_back({nowMs_, op, path, channel, loops, fadeInMs, channels_.volume(channel)});
}

int RecordingAudioService::reserveChannels(int n) {
  int r = channels_.reserve(n);
  record("reserve", "", r);
  return r;
}

Clip RecordingAudioService::load(const std::string& path, bool stream) {
  auto full = joinInFolder(resources_, path);
  if (!full) return nullptr;
  auto ms = soundLengthMs(*full, stream);
  if (!ms) {
    pf::log("audio: cannot load " + path);
    return nullptr;
  }
  record(stream ? "loadStream" : "load", path, 0);
  return std::make_shared<RecordedClip>(path, stream, *ms);
}

int RecordingAudioService::play(const Clip& clip, const PlayOptions& o) {
  auto* rc = recorded(clip);
  int ch = o.channel;
  // A stream plays on channel 1 alone: 0, meaning no particular channel, becomes 1, and a higher
  // number is refused.
  if (rc && rc->isStream() && ch == 0) ch = 1;
  if (!rc || rc->isFreed() || refuseNext_ || (rc->isStream() && ch != 1)) {
    refuseNext_ = false;
    record("refused", clip ? clip->path() : "", o.channel, o.loops, o.fadeInMs);
    return 0;
  }
  if (ch == 0) ch = channels_.pickFree();
  if (!AudioChannels::valid(ch)) {
    record("refused", clip->path(), o.channel, o.loops, o.fadeInMs);
    return 0;
  }
  cut(ch);
  int loops = o.loops < -1 ? 0 : o.loops;
  channels_.start(ch, {clip, o.onComplete});
  // Loops are repeats after the first pass: a 500 ms clip with loops 2, started at 1000, ends at
  // 1000 + 500 * 3 = 2500. -1 never ends; anything lower plays once.
  endMs_[ch] = loops < 0 ? kNever : nowMs_ + rc->ms() * (loops + 1);
  record("play", clip->path(), ch, loops, o.fadeInMs);
  return ch;
}

void RecordingAudioService::cut(int channel) {
  if (channels_.at(channel)) channels_.finish(channel, false);
}

void RecordingAudioService::stop(int channel) {
  // Logged before the cut, while the channel still knows its clip.
  record("stop", playing(channel), channel);
  cut(channel);
}

void RecordingAudioService::pause(int channel) {
  record("pause", playing(channel), channel);
  auto* p = channels_.at(channel);
  if (!p || p->paused) return;
  p->paused = true;
  // Ending at 2500 and paused at 1800 leaves 700; resumed at 5000, it ends at 5700. A second pause
  // must return above, or the remainder would become infinite.
  leftMs_[channel] = endMs_[channel] - nowMs_;
  endMs_[channel] = kNever;
}

void RecordingAudioService::resume(int channel) {
  record("resume", playing(channel), channel);
  auto* p = channels_.at(channel);
  if (!p || !p->paused) return;
  p->paused = false;
  endMs_[channel] = nowMs_ + leftMs_[channel];
}

void RecordingAudioService::setVolume(int channel, double volume) {
  channels_.setVolume(channel, volume);
  record("volume", playing(channel), channel);
}

void RecordingAudioService::free(const Clip& clip) {
  auto* rc = recorded(clip);
  if (!rc || rc->isFreed()) return;
  for (int ch : channels_.channelsPlaying(rc)) cut(ch);
  rc->release();
  record("free", clip->path(), 0);
}

double RecordingAudioService::durationMs(const Clip& clip) const {
  auto* rc = recorded(clip);
  return rc ? rc->ms() : 0;
}

std::string RecordingAudioService::playing(int channel) const {
  auto* p = channels_.at(channel);
  return p ? p->clip->path() : "";
}

double RecordingAudioService::nextDueMs(double nowMs) const {
  // Waiting notices make an update due at once. Otherwise the answer is the earliest end, or
  // infinity when idle, paused or looping endlessly.
  if (channels_.hasNotices()) return nowMs;
  double first = kNever;
  for (int ch = 1; ch <= kChannels; ++ch)
    if (channels_.at(ch)) first = std::min(first, endMs_[ch]);
  return first;
}

void RecordingAudioService::update(double nowMs) {
  // Plays end in the order they ran out, each stamped with its own end time.
  for (;;) {
    int first = 0;
    for (int ch = 1; ch <= kChannels; ++ch)
      if (channels_.at(ch) && endMs_[ch] <= nowMs && (!first || endMs_[ch] < endMs_[first])) first = ch;
    if (!first) break;
    nowMs_ = endMs_[first];
    record("end", playing(first), first);
    channels_.finish(first, true);
  }
  nowMs_ = nowMs;
  channels_.deliver();
}

}  // namespace pf
