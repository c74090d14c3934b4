#pragma once
#include <string>
#include <vector>

namespace views {

// What a step of a picture game's sequence is, by its name.
enum class StepKind { Picture, Tiles, Checkpoint, Intro };
StepKind stepKind(const std::string& step);

// The tiles set of a "puz_" step: the name without its "puz_".
std::string tilesSet(const std::string& step);

// Where a replay of the block that ends at checkpoint i starts: the step after the nearest checkpoint
// before i, or 1. Steps count from 1.
int replayStart(const std::vector<std::string>& sequence, int i);

// The share of the game done when step i of n is done, 0..100.
inline double shareDone(int i, int n) { return n > 0 ? static_cast<double>(i) / n * 100 : 0; }

}  // namespace views
