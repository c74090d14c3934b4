#pragma once
#include <set>
#include <string>
#include <vector>

#include "instruments.h"
#include "util.h"

namespace assetgen {

// Parses one pitch: "C5", "F#4", "Bb3"; "x" (unpitched) gives 0.
double pitchToFreq(const std::string& pitch);

// "[instrument:]pitch[>pitch2]@start:dur[*vel]", several separated by spaces.
std::vector<Note> parseNotes(const std::string& text, const std::string& defaultInstrument);

// Adds a note into the buffer. With `wrap` the buffer is a loop: what runs past its end
// comes in again at its start, so the loop joins without a seam.
void renderNote(std::vector<float>& buf, const Note& n, bool wrap);

// A small room: a few feedback delays mixed in. With `wrap` the tail folds back into the loop.
void addReverb(std::vector<float>& buf, double amount, bool wrap);

void fadeEdges(std::vector<float>& buf, double inSeconds, double outSeconds);
void writeWav(const fs::path& p, const std::vector<float>& buf, int rate = kSampleRate);
// A 16-bit PCM WAV (what the speech synthesisers write), mixed down to mono; `rate` is set to its rate.
std::vector<float> readWav(const fs::path& p, int& rate);

// Cuts a clip's leading and trailing silence to the margin (levels.h).
void trimSilence(std::vector<float>& buf, int rate);
// Brings a clip to its loudness in LUFS (levels.h) with its true peak held under `ceilingDb`; a
// `loop` is limited across its seam.
void level(std::vector<float>& buf, int rate, double targetLufs, bool loop, double ceilingDb);

// The theme's score: "tempo N" and tracks "name instrument volume | bar | bar ...".
// `used`, when given, gathers the instruments it names.
std::vector<float> renderScore(const std::string& score, const std::string& label,
                               std::set<std::string>* used = nullptr);

}  // namespace assetgen
