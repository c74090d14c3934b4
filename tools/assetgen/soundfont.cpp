#include "soundfont.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "util.h"

namespace assetgen::soundfont {

namespace {

// FluidSynth shares the samples it loads on demand among the synths of a process; loading, rendering
// and unloading them from several threads at once gave a different clip now and then, so they take
// turns.
std::mutex& fontMutex() {
  static std::mutex m;
  return m;
}

struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int font = -1;
  Synth() {
    std::lock_guard<std::mutex> lock(fontMutex());
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    // Our own room is added to the whole clip; the soundfont's would come on top of it.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // Only the samples of the presets a note selects are read from the 140 MB file.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    synth = new_fluid_synth(settings);
    if (synth) font = fluid_synth_sfload(synth, kPath, 0);
    if (!synth || font == FLUID_FAILED) {
      if (synth) delete_fluid_synth(synth);
      delete_fluid_settings(settings);
      throw std::runtime_error(std::string("FluidSynth cannot load ") + kPath);
    }
  }
  ~Synth() {
    std::lock_guard<std::mutex> lock(fontMutex());
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
  }
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;
};

thread_local Session* current = nullptr;

void quietLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace

void require() {
  if (!fs::exists(kPath))
    throw std::runtime_error(std::string(kPath) + " is missing (scripts/setup installs fluid-soundfont-gm)");
}

const std::string& identity() {
  static const std::string id = [] {
    std::error_code ec;
    return std::string(kPath) + ":" + std::to_string(fs::file_size(kPath, ec));
  }();
  return id;
}

struct Session::State {
  Synth synth;
};

Session::Session() : outer_(current) { current = this; }
Session::~Session() { current = outer_; }

std::vector<float> play(const Note& n, const Sound& sound) {
  quietLogs();
  // Without a session, a synth for this note alone.
  std::unique_ptr<Session> own;
  if (!current) own = std::make_unique<Session>();
  Session& session = *current;
  if (!session.state_) session.state_ = std::make_unique<Session::State>();
  Synth& synth = session.state_->synth;
  std::lock_guard<std::mutex> lock(fontMutex());
  fluid_synth_t* fs = synth.synth;
  fluid_synth_system_reset(fs);
  const int chan = sound.drums ? 9 : 0;
  if (fluid_synth_program_select(fs, chan, synth.font, sound.drums ? 128 : 0, sound.drums ? 0 : sound.program) !=
      FLUID_OK)
    throw std::runtime_error("the soundfont has no program " + std::to_string(sound.program));
  // A glide bends the pitch within an octave either way.
  constexpr int kBendRange = 12;
  fluid_synth_pitch_wheel_sens(fs, chan, kBendRange);
  int key = 0;
  if (sound.drums) {
    key = sound.drumKey(n.freq);
  } else {
    key = static_cast<int>(std::lround(69 + 12 * std::log2(n.freq / 440.0)));
    if (key < 0 || key > 127) throw std::runtime_error("a pitch outside MIDI's keys");
  }
  auto bendAt = [&](double t) {
    if (sound.drums || n.freq2 <= 0) return 8192;
    const double target = std::min(1.0, t / n.dur);
    const double semis = 12 * std::log2(n.freq2 / n.freq) * target;
    return std::clamp(static_cast<int>(std::lround(8192 + semis / kBendRange * 8192)), 0, 16383);
  };
  fluid_synth_pitch_bend(fs, chan, bendAt(0));
  fluid_synth_noteon(fs, chan, key, 100);
  constexpr int kBlock = 64;
  // The soundfont plays some 22 dB under our own instruments: bring it to about their level, so a row
  // that mixes both keeps its balance.
  constexpr float kLevel = 12.f;
  const std::size_t held = static_cast<std::size_t>(n.dur * kSampleRate);
  // After the note is let go: until it has died away, at most a few seconds.
  const std::size_t longest = held + 4 * kSampleRate;
  const float quiet = 1e-3f;
  std::size_t quietFor = 0;
  bool released = false;
  float left[kBlock], right[kBlock];
  std::vector<float> out;
  for (std::size_t at = 0; at < longest; at += kBlock) {
    if (!released && at >= held) {
      fluid_synth_noteoff(fs, chan, key);
      released = true;
    }
    if (!released && n.freq2 > 0) fluid_synth_pitch_bend(fs, chan, bendAt(static_cast<double>(at) / kSampleRate));
    fluid_synth_write_float(fs, kBlock, left, 0, 1, right, 0, 1);
    float loud = 0;
    for (int i = 0; i < kBlock; ++i) {
      out.push_back(0.5f * kLevel * (left[i] + right[i]));
      loud = std::max(loud, std::fabs(out.back()));
    }
    quietFor = loud < quiet ? quietFor + kBlock : 0;
    if (released && quietFor >= kSampleRate / 10) break;
  }
  fluid_synth_all_sounds_off(fs, -1);
  // Drop the silence it died away into.
  while (!out.empty() && std::fabs(out.back()) < quiet) out.pop_back();
  return out;
}

}  // namespace assetgen::soundfont
