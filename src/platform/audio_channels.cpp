/*
 * Tracks what plays on each channel, numbered from 1, with its volume. Ending a play empties its
 * channel at once, but its callback waits in notices_ until deliver().
 */
#include "platform/audio_channels.h"

#include <algorithm>
#include <exception>

#include "platform/fault_guard.h"
#include "platform/log.h"

namespace pf {

int AudioChannels::reserve(int n) {
  reserved_ = std::clamp(n, 0, AudioService::kChannels);
  return reserved_;
}

int AudioChannels::pickFree() const {
  // After reserve(2) the search begins at channel 3; 0 means that none is free.
  for (int c = reserved_ + 1; c <= AudioService::kChannels; ++c)
    if (!plays_[c]) return c;
  return 0;
}

AudioChannels::Play* AudioChannels::at(int channel) {
  return valid(channel) && plays_[channel] ? &*plays_[channel] : nullptr;
}

const AudioChannels::Play* AudioChannels::at(int channel) const {
  return valid(channel) && plays_[channel] ? &*plays_[channel] : nullptr;
}

void AudioChannels::start(int channel, Play play) {
  // The scope current at the start is remembered, and the completion later runs in it.
  play.scope = currentScope();
  if (valid(channel)) plays_[channel] = std::move(play);
}

void AudioChannels::finish(int channel, bool completed) {
  // An idle or invalid channel queues nothing, so a play is reported once.
  if (!at(channel)) return;
  Play p = std::move(*plays_[channel]);
  plays_[channel].reset();
  notices_.push_back({std::move(p.onComplete), {channel, completed}, p.scope});
}

std::vector<int> AudioChannels::channelsPlaying(const AudioClip* clip) const {
  std::vector<int> out;
  for (int c = 1; c <= AudioService::kChannels; ++c)
    if (plays_[c] && plays_[c]->clip.get() == clip) out.push_back(c);
  return out;
}

void AudioChannels::setVolume(int channel, double v) {
  if (valid(channel)) volumes_[channel] = std::clamp(v, 0.0, 1.0);
}

void AudioChannels::deliver() {
  // Notices queued by these callbacks wait for the next update, so a callback that plays and stops
  // in a loop cannot keep this one running.
  std::vector<Notice> batch;
  batch.swap(notices_);
  for (auto& n : batch) {
    // A completion whose scope has ended is dropped.
    if (!n.fn || !scopeLive(n.scope)) continue;
    InScope in(n.scope);
    guard("audio completion", [&] { n.fn(n.done); });
  }
}

}  // namespace pf
