#pragma once
#include <memory>
#include <string>
#include <vector>

#include "instruments.h"

// Notes played by FluidSynth from the General MIDI soundfont.
namespace assetgen::soundfont {

constexpr const char* kPath = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Which sound of the soundfont plays an instrument: a melodic program (0..127), or, with `drums`,
// a key of the percussion channel chosen by the note's pitch.
struct Sound {
  int program = 0;
  bool drums = false;
  int (*drumKey)(double freq) = nullptr;
};

// The notes played on one thread while a session lives share one synth, in the order they are
// played. A reused synth carries a trace of what it played before, so the same notes in the same
// order (one clip, one track) make the same samples on every run, whichever thread runs them.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  friend std::vector<float> play(const Note& n, const Sound& sound);
  struct State;
  std::unique_ptr<State> state_;
  Session* outer_;
};

// One note, mono at kSampleRate, from its start until it has died away (before velocity).
std::vector<float> play(const Note& n, const Sound& sound);

// Throws when the soundfont is missing, before any work.
void require();
// Changes when the soundfont file does, so clips made with another are made again.
const std::string& identity();

}  // namespace assetgen::soundfont
