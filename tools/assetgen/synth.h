#pragma once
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

void normalise(std::vector<float>& buf, double peak);
void fadeEdges(std::vector<float>& buf, double inSeconds, double outSeconds);
void writeWav(const fs::path& p, const std::vector<float>& buf);

// The theme's score: "tempo N" and tracks "name instrument volume | bar | bar ...".
std::vector<float> renderScore(const std::string& score, const std::string& label);

}  // namespace assetgen
