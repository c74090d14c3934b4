#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace harness {

struct SoakOptions {
  uint64_t seed = 1;
  long events = 20000;
  // A device class of the command line ("iphone5": the parental gate; "android-wide": the more-apps page).
  std::string device = "iphone5";
  std::string edition = "ADS";
  std::string resources;  // the resource tree; empty: $LL_RESOURCES
  // The stored user-data record the app starts from (JSON text); empty: a first start.
  std::string userData;
  // Every so many events the fingers are lifted, the app goes home and the checks run.
  long checkEvery = 5000;
  // Frames drawn in the software renderer: one in this many (a drawing costs far more than a frame).
  int drawEvery = 60;
  // A line now and then while it runs; nothing when empty.
  std::function<void(const std::string&)> progress;
};

struct MemorySample {
  long events;
  size_t heap, resident;
  size_t screensSeen;  // scenes and overlays entered at least once so far
};

struct SoakReport {
  long events = 0, touches = 0, keys = 0, texts = 0, waits = 0;
  double virtualMs = 0;
  long frames = 0;
  // Entries of each scene and overlay.
  std::map<std::string, long> scenes, overlays;
  long quitRequests = 0, linksOpened = 0, consoleLines = 0;
  // Events by the scene on screen when each was sent, and by the overlay above it, if any.
  std::map<std::string, long> eventsIn, eventsUnder;
  // Gestures aimed at what a screen offers to play ("piece", "tile", "stroke", ...).
  std::map<std::string, long> aimed;
  // Levels completed after the warm-up, by the scene on screen at the time: a game's place in its level
  // sequence moved on by one (or from its last level to its first). The steps that only a touch or a
  // button passes (checkpoints, the cards and shapes that introduce a kind) do not count.
  std::map<std::string, long> levels;
  // Callbacks that threw (caught by the engine): any is a fault of the app.
  unsigned long faults = 0;
  // Everything a check found still running after the app went home, with when.
  std::vector<std::string> leftovers;
  // Checks after which the app did not answer: from the menu a shelf button must open its game and
  // the back key bring the menu back.
  std::vector<std::string> deaf;
  long aliveChecks = 0;
  // Scene entries after the warm-up.
  long entriesAfterWarmUp = 0;
  // At each check, the app at rest on the menu.
  std::vector<MemorySample> memory;
  // The last console lines, for a report that went wrong.
  std::vector<std::string> lastConsole;

  // The warm-up enters every screen once by script, then lets the monkey walk once: the second sample
  // is taken at its end.
  size_t warmUpSample() const { return memory.size() > 2 ? 1 : 0; }
  // Heap growth from the warm-up to the last check, as a fraction, and in bytes per scene entry.
  double heapGrowthAfterWarmUp() const;
  double heapGrowthPerEntry() const;
  // Whether that growth says anything: checks after the warm-up.
  bool heapGrowthJudged() const { return memory.size() >= 3; }
  // A leak this large per scene entry fails the run, however short.
  static constexpr double kMaxGrowthPerEntry = 2048;
  // The share of the events sent while a game scene or the tiles level was on screen.
  double gameShare() const;
  long levelsCompleted() const;
  std::string describe() const;
};

// Starts the app as the program does and lets a Monkey at it.
SoakReport runSoak(const SoakOptions& options);

}  // namespace harness
