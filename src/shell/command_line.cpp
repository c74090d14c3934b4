/*
 * Turns the argument list into a CommandLine, starting from the desktop preset and letting options
 * change it from left to right. Model and pixels are held back until the loop ends, so they win
 * over a device preset wherever they stand. Trouble is reported in the error field and not thrown,
 * so the caller has to look there before using the rest.
 */
#include "shell/command_line.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace shell {

namespace {
struct Preset {
  const char* name;
  const char* model;
  const char* platform;
  int w, h;  // portrait pixels
  bool apple, android, simulator;
};
// One device of each class of the display table, and the desktop, which counts as the simulator.
constexpr Preset kPresets[] = {
    {"ipad", "iPad3,4", "iPhone OS", 1536, 2048, true, false, false},
    {"iphone5", "iPhone5,2", "iPhone OS", 640, 1136, true, false, false},
    {"iphone4", "iPhone3,1", "iPhone OS", 640, 960, true, false, false},
    {"android-wide", "Nexus 5", "Android", 1080, 1920, false, true, false},
    {"android", "Nexus 7", "Android", 800, 1280, false, true, false},
    {"desktop", "Desktop", "Linux", 720, 1280, false, false, true},
};

// "640x1136" fills all three fields and passes; "640x" fills two and fails. The sizes may be
// partly overwritten on failure, so they count only when this returns true.
bool parseSize(const std::string& s, int& w, int& h) {
  char x = 0;
  return std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w > 0 && h > 0;
}
}  // namespace

// Sets only the device facts, so a language or folder given before the device option survives. An
// unknown name leaves the host untouched.
bool applyDevicePreset(const std::string& name, pf::HostConfig& host) {
  for (const Preset& p : kPresets) {
    if (name != p.name) continue;
    host.model = p.model;
    host.platformName = p.platform;
    host.pixelWidth = p.w;
    host.pixelHeight = p.h;
    host.isApple = p.apple;
    host.isAndroid = p.android;
    host.environment = p.simulator ? "simulator" : "device";
    return true;
  }
  return false;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  applyDevicePreset(c.device, c.host);
  std::optional<std::string> model, pixels;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Taking a value moves i on, so the loop does not read it as an option. Whatever comes next is
    // taken: "--shot --headless" names the file "--headless". With nothing left the error is set,
    // which ends the loop below.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        c.error = a + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") c.help = true;
    else if (a == "--headless") c.headless = true;
    else if (a == "--control") c.control = c.headless = true;
    else if (a == "--device") {
      if (auto v = value()) {
        c.device = *v;
        if (!applyDevicePreset(*v, c.host)) c.error = "unknown device " + *v;
      }
    } else if (a == "--model") model = value();
    else if (a == "--pixels") pixels = value();
    else if (a == "--edition") {
      if (auto v = value()) {
        if (*v != "ADS" && *v != "FULL") c.error = "edition must be ADS or FULL";
        c.edition = *v;
      }
    } else if (a == "--lang") {
      if (auto v = value()) c.host.language = *v;
    } else if (a == "--documents") {
      if (auto v = value()) c.host.documentsDir = *v;
    } else if (a == "--resources") {
      if (auto v = value()) c.host.resourceDir = *v;
    } else if (a == "--seed") {
      if (auto v = value()) {
        try {
          // stoul throws when the text does not start with a number or the number is too large;
          // the catch turns both into an error text.
          c.seed = static_cast<unsigned>(std::stoul(*v));
        } catch (...) {
          c.error = "bad seed " + *v;
        }
      }
    } else if (a == "--frames") {
      if (auto v = value()) {
        try {
          // A throw here skips both assignments, so a bad count leaves frames and headless as they
          // were.
          c.frames = std::stoi(*v);
          c.headless = true;
        } catch (...) {
          c.error = "bad frame count " + *v;
        }
      }
    } else if (a == "--shot") {
      if (auto v = value()) {
        c.shot = *v;
        c.headless = true;
      }
    } else if (a == "--scene") {
      if (auto v = value()) c.scene = *v;
    } else if (a == "--ad-errors") {
      c.host.advertErrors = true;
    } else {
      c.error = "unknown option " + a;
    }
    // The first error wins and returns before model and pixels are applied. Asking for help does
    // not stop the parsing, so help and an error can both be set.
    if (!c.error.empty()) return c;
  }
  // A model or a size of its own makes the desktop emulate a device.
  if (model) {
    c.host.model = *model;
    c.host.environment = "device";
    // rfind from position 0 tests the beginning only: "iPad3,4" is Apple, "Nexus 5" is Android.
    // The pixel size is not derived from the model: without a size option it stays the preset's,
    // 720 x 1280 for the desktop.
    c.host.isApple = model->rfind("iP", 0) == 0;
    c.host.isAndroid = !c.host.isApple;
    c.host.platformName = c.host.isApple ? "iPhone OS" : "Android";
  }
  if (pixels && !parseSize(*pixels, c.host.pixelWidth, c.host.pixelHeight)) c.error = "pixels must be WxH";
  return c;
}

std::string defaultResourceDir() {
  if (const char* env = std::getenv("LL_RESOURCES")) return env;
  std::string base;
  // SDL hands over a string that the caller must free, ending in a path separator, so "res" can
  // follow directly. When it returns null the result is the relative path "res".
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  }
  return base + "res";
}

std::string usage() {
  return R"(usage: littlelantern [options]
  --device NAME     ipad, iphone5, iphone4, android-wide, android, desktop (the simulator; default)
  --model TEXT      device model name to emulate (a name beginning with "iP" is an Apple device)
  --pixels WxH      screen pixels in the portrait sense (short side first)
  --edition ADS|FULL  the ad-supported or the paid edition
  --lang CODE       device language, such as en, de, ja-JP
  --documents DIR   the user's documents folder
  --resources DIR   the packaged resource tree
  --seed N          seed of the random generator instead of the clock
  --headless        run without a window, on a virtual clock
  --control         headless, reading the line protocol on standard input
  --frames N        headless: run N frames, then stop
  --shot FILE       headless: save a screenshot (PNG) at the end
  --scene NAME      open this scene once the menu is up (SceneTileTest: the matching tiles)
  --ad-errors       adverts answer every request with an error
  --help            this text
)";
}

}  // namespace shell
