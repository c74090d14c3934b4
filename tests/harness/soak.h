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
  // Callbacks that threw (caught by the engine): any is a fault of the app.
  unsigned long faults = 0;
  // Everything a check found still running after the app went home, with when.
  std::vector<std::string> leftovers;
  // At each check, the app at rest on the menu.
  std::vector<MemorySample> memory;
  // The last console lines, for a report that went wrong.
  std::vector<std::string> lastConsole;

  // The warm-up ends at the first check made after a tenth of the events and after every screen of the
  // run has been entered once (its caches filled), unless that comes in the second half of the run.
  size_t warmUpSample() const;
  // Heap growth from the warm-up to the last check, as a fraction.
  double heapGrowthAfterWarmUp() const;
  // Whether that growth says anything: checks after the warm-up, and no screen first entered after it
  // (a short run is still filling caches).
  bool heapGrowthJudged() const;
  std::string describe() const;
};

// Starts the app as the program does and lets a Monkey at it.
SoakReport runSoak(const SoakOptions& options);

}  // namespace harness
