// The long soak: several seeds of the monkey against the whole app, each in a process of its own so
// that they run side by side and a crash takes only its own seed down.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/soak.h"

namespace {

// Defaults for a run without flags; parse overwrites only the fields whose flags are given.
struct Options {
  long events = 200000;
  long checkEvery = 10000;
  std::vector<uint64_t> seeds{1, 2, 3, 4};
  std::vector<std::string> devices{"iphone5", "android-wide"};
  std::vector<std::string> editions{"ADS", "FULL"};
  std::string resources;
  std::string out = ".";
  // Heap growth at or above this fails a seed, provided its report counts the growth as judged. No
  // flag sets it.
  double maxGrowth = 0.05;
};

// Empty parts are dropped, so "1,,2," gives 1 and 2, and "," gives an empty list, which parse then
// rejects.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) out.push_back(part);
  return out;
}

const char* kUsage =
    "soak [--events N] [--check-every N] [--seeds 1,2,3,4] [--devices iphone5,android-wide]\n"
    "     [--editions ADS,FULL] [--resources DIR] [--out DIR]\n"
    "Seed i runs on device i mod (number of devices) and edition (i / number of devices) mod (number of editions).\n";

// Arguments are read in pairs, so a flag without a value, even an unknown one, returns false. A
// number that can't be read makes stol or stoull throw, which main answers with the same usage
// text.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (a == "--events") o.events = std::stol(v);
    else if (a == "--check-every") o.checkEvery = std::stol(v);
    else if (a == "--seeds") {
      // Without this the given seeds would be added to the default four.
      o.seeds.clear();
      for (auto& s : split(v)) o.seeds.push_back(std::stoull(s));
    } else if (a == "--devices") o.devices = split(v);
    else if (a == "--editions") o.editions = split(v);
    else if (a == "--resources") o.resources = v;
    else if (a == "--out") o.out = v;
    else return false;
  }
  // main takes the seed's index modulo the sizes of both lists, so neither may be empty.
  return !o.seeds.empty() && !o.devices.empty() && !o.editions.empty() && o.events > 0;
}

}  // namespace

// Exits with 0 when every seed passed, 1 when one failed or fork did, and 2 for bad arguments.
int main(int argc, char** argv) {
  Options o;
  try {
    if (!parse(argc, argv, o)) {
      std::cerr << kUsage;
      return 2;
    }
  } catch (const std::exception&) {
    std::cerr << kUsage;
    return 2;
  }
  std::vector<pid_t> children;
  std::vector<std::string> reports, logs;
  for (size_t i = 0; i < o.seeds.size(); ++i) {
    harness::SoakOptions so;
    so.seed = o.seeds[i];
    so.events = o.events;
    so.checkEvery = o.checkEvery;
    so.device = o.devices[i % o.devices.size()];
    // With the default lists, indexes 0 to 3 give iphone5 ADS, android-wide ADS, iphone5 FULL,
    // android-wide FULL; index 4 starts over.
    so.edition = o.editions[(i / o.devices.size()) % o.editions.size()];
    so.resources = o.resources;
    std::string file = o.out + "/soak-seed-" + std::to_string(so.seed) + ".txt";
    std::string log = o.out + "/soak-seed-" + std::to_string(so.seed) + ".log";
    reports.push_back(file);
    logs.push_back(log);
    // The flush must come before fork: text still in the buffer would be copied into the child and
    // printed twice.
    std::cout << "seed " << so.seed << ": " << so.events << " events on " << so.device << ", edition " << so.edition
              << std::endl;
    pid_t pid = fork();
    if (pid < 0) {
      std::perror("fork");
      return 1;
    }
    if (pid == 0) {
      // The app's console lines and any sanitizer report go to the seed's log; progress to the terminal.
      if (!std::freopen(log.c_str(), "w", stderr)) std::perror(log.c_str());
      so.progress = [](const std::string& line) { std::cout << line << std::endl; };
      harness::SoakReport r = harness::runSoak(so);
      bool grew = r.heapGrowthJudged() && (r.heapGrowthAfterWarmUp() >= o.maxGrowth ||
                                           r.heapGrowthPerEntry() >= harness::SoakReport::kMaxGrowthPerEntry);
      // The stream is a temporary, closed at the end of this statement. A named one would still be
      // open at std::exit, which does not destroy locals.
      std::ofstream(file) << "seed " << so.seed << " on " << so.device << ", edition " << so.edition << ":\n"
                          << r.describe() << (grew ? "HEAP GREW AFTER THE WARM-UP\n" : "");
      // A normal exit, so that the leak checker of the sanitizer build runs.
      std::exit(r.leftovers.empty() && !grew && r.faults == 0 && r.deaf.empty() ? 0 : 3);
    }
    children.push_back(pid);
  }
  int failed = 0;
  // Children are awaited in starting order, so results print in seed order whichever finishes
  // first.
  for (size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    waitpid(children[i], &status, 0);
    // A seed that crashed wrote no report; streaming the missing file would silence the terminal.
    if (std::ifstream in(reports[i]); in && in.peek() != std::ifstream::traits_type::eof()) std::cout << "\n" << in.rdbuf();
    // Exit code 3 is the child's own verdict after a complete run; a signal or any other nonzero
    // code means it never got that far.
    bool crashed = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3);
    if (crashed) {
      std::cout << "seed " << o.seeds[i] << ": CRASHED (" << (WIFSIGNALED(status) ? "signal " : "exit ")
                << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "); the end of " << logs[i] << ":\n";
      std::ifstream log(logs[i]);
      std::vector<std::string> lines;
      for (std::string l; std::getline(log, l);) lines.push_back(l);
      // Prints the last 60 lines: of 200, those from index 140. The size test keeps the unsigned
      // subtraction from wrapping on a shorter log.
      for (size_t k = lines.size() > 60 ? lines.size() - 60 : 0; k < lines.size(); ++k) std::cout << "  " << lines[k] << "\n";
    } else if (WEXITSTATUS(status) != 0) {
      std::cout << "seed " << o.seeds[i] << ": FAILED\n";
    }
    // The raw status is nonzero for a signal as well as for a nonzero exit, so crashed and failed
    // seeds both count.
    if (status != 0) ++failed;
  }
  std::cout << "\n" << (children.size() - failed) << " passed, " << failed << " failed" << std::endl;
  return failed ? 1 : 0;
}
