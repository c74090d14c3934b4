#pragma once
#include <optional>
#include <string>
#include <vector>

namespace views {

// What a step of a game's sequence is, by its name.
enum class StepKind { Picture, Tiles, Checkpoint, Intro };
StepKind stepKind(const std::string& step);

// What a checkpoint's replay starts: the block that ends at it ("pause"), the block before that one
// ("pause_previousBlock"), or the game's first step ("pause_fromStart"). Nothing for another step.
enum class Replay { Block, PreviousBlock, FromStart };
std::optional<Replay> checkpointReplay(const std::string& step);

// The tiles set of a "puz_" step: the name without its "puz_".
std::string tilesSet(const std::string& step);

// Where the replay of checkpoint i starts: after the nearest checkpoint before i (before the one before
// that for PreviousBlock), or 1. Steps count from 1.
int replayStart(const std::vector<std::string>& sequence, int i);

// The games that store a place rather than a step count the steps that are not checkpoints: the place
// of step i (the number of such steps up to it), the step of a place (0 when there is none), and how
// many places there are.
int placeOf(const std::vector<std::string>& sequence, int i);
int stepOfPlace(const std::vector<std::string>& sequence, int place);
int placeCount(const std::vector<std::string>& sequence);
// The steps that are not checkpoints, in order.
std::vector<std::string> placeNames(const std::vector<std::string>& sequence);

// The share of the game done when step i of n is done, 0..100.
inline double shareDone(int i, int n) { return n > 0 ? static_cast<double>(i) / n * 100 : 0; }

}  // namespace views
