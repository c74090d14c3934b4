#include "platform/headless/control.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "platform/headless/headless_host.h"
#include "platform/text_input.h"

namespace pf {

namespace {
// One hour of virtual time a command: longer waits are several commands, and no single one keeps the
// program busy for long however much each frame does.
constexpr double kMaxMs = 3600000;
// Far beyond any screen, and small enough that a drag's steps between two points stay finite.
constexpr double kMaxCoordinate = 1000000;

// The shortest text without an exponent that reads back as the same number: 3600600, not 3.6006e+06.
std::string numberText(double v) {
  char text[400];  // room for the largest double written out
  return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr);
}

// One command's arguments, read in order: a number must be one whole word (no "10abc", "0x10") within
// its range, and no word may be left over. The first that does not fit stops the reading and why()
// says what was wrong.
class Arguments {
 public:
  Arguments(std::istream& in, const char* usage) : in_(in), usage_(usage) {}

  Arguments& word(std::string& w) {
    if (why_.empty() && !(in_ >> w)) misused();
    return *this;
  }
  // A word that must be one of the few the command knows.
  Arguments& oneOf(std::string& w, std::initializer_list<std::string_view> known) {
    if (!word(w).why_.empty()) return *this;
    if (std::find(known.begin(), known.end(), w) == known.end()) misused();
    return *this;
  }
  Arguments& coordinate(double& v, const char* name) { return number(v, name, -kMaxCoordinate, kMaxCoordinate); }
  Arguments& milliseconds(double& v) { return number(v, "MS", 0.0, kMaxMs); }
  // 0 stands for no finger in the input's bookkeeping.
  Arguments& finger(int& id) { return number(id, "ID", 1, INT_MAX); }
  // Every argument read and nothing left over.
  bool done() {
    std::string more;
    if (why_.empty() && in_ >> more) misused();
    return why_.empty();
  }
  const std::string& why() const { return why_; }

 private:
  void misused() { why_ = std::string("usage: ") + usage_; }
  template <typename Number>
  Arguments& number(Number& v, const char* name, Number min, Number max) {
    std::string w;
    if (!word(w).why_.empty()) return *this;
    const char* end = w.data() + w.size();
    auto [stop, ec] = std::from_chars(w.data(), end, v);
    bool tooLarge = ec == std::errc::result_out_of_range;
    if (stop != end || (ec != std::errc() && !tooLarge) || std::isnan(double(v))) misused();
    else if (tooLarge || !(v >= min && v <= max)) outOfRange(name, w, double(min), double(max));
    return *this;
  }
  void outOfRange(const char* name, const std::string& w, double min, double max) {
    why_ = std::string("out of range: ") + name + " " + w + ", from " + numberText(min) + " to " + numberText(max);
  }

  std::istream& in_;
  const char* usage_;
  std::string why_;
};

TouchPhase phaseNamed(const std::string& s) {
  if (s == "began") return TouchPhase::Began;
  if (s == "moved") return TouchPhase::Moved;
  if (s == "ended") return TouchPhase::Ended;
  return TouchPhase::Cancelled;
}
void error(std::ostream& out, const std::string& why) { out << "error " << why << "\n"; }

// The commands that act as a child would: fingers, keys and typed text. False for any other.
bool runInput(HeadlessHost& host, const std::string& cmd, std::istream& args, std::ostream& out) {
  if (cmd == "touch") {
    Arguments a(args, "touch ID began|moved|ended|cancelled X Y");
    int id = 0;
    std::string phase;
    double x = 0, y = 0;
    a.finger(id).oneOf(phase, {"began", "moved", "ended", "cancelled"}).coordinate(x, "X").coordinate(y, "Y");
    if (!a.done()) {
      error(out, a.why());
    } else {
      host.touch(id, phaseNamed(phase), x, y);
      out << "ok\n";
    }
  } else if (cmd == "tap") {
    Arguments a(args, "tap X Y");
    double x = 0, y = 0;
    if (!a.coordinate(x, "X").coordinate(y, "Y").done()) {
      error(out, a.why());
    } else {
      host.tap(x, y);
      out << "ok\n";
    }
  } else if (cmd == "drag") {
    Arguments a(args, "drag X0 Y0 X1 Y1 MS");
    double x0, y0, x1, y1, ms;
    a.coordinate(x0, "X0").coordinate(y0, "Y0").coordinate(x1, "X1").coordinate(y1, "Y1");
    if (!a.milliseconds(ms).done()) {
      error(out, a.why());
    } else {
      host.drag(x0, y0, x1, y1, ms);
      out << "ok\n";
    }
  } else if (cmd == "key") {
    Arguments a(args, "key NAME down|up");
    std::string name, phase;
    if (!a.word(name).oneOf(phase, {"down", "up"}).done()) error(out, a.why());
    else out << "ok " << (host.key(name, phase) ? "consumed" : "passed") << "\n";
  } else if (cmd == "type") {
    std::string text;
    std::getline(args >> std::ws, text);
    pf::textInput().typeText(text);
    out << "ok\n";
  } else if (cmd == "edit") {
    Arguments a(args, "edit enter|backspace");
    std::string k;
    if (!a.oneOf(k, {"enter", "backspace"}).done()) error(out, a.why());
    else out << "ok " << (pf::textInput().pressKey(k) ? "taken" : "ignored") << "\n";
  } else {
    return false;
  }
  return true;
}

// The commands that look at what is on show: the tree, the scenes, a screenshot. False for any other.
bool runLook(HeadlessHost& host, const std::string& cmd, std::istream& args, std::ostream& out) {
  if (cmd == "dump") {
    Arguments a(args, "dump");
    if (!a.done()) error(out, a.why());
    else out << host.dump() << "\n";
  } else if (cmd == "scene") {
    Arguments a(args, "scene");
    if (!a.done()) {
      error(out, a.why());
    } else {
      auto& sm = host.engine().scenes();
      nlohmann::json j{{"current", sm.currentSceneName()},
                       {"previous", sm.previousSceneName()},
                       {"overlay", sm.overlayName()},
                       {"busy", sm.busy()}};
      out << j.dump() << "\n";
    }
  } else if (cmd == "shot") {
    Arguments a(args, "shot FILE");
    std::string file;
    if (!a.word(file).done()) error(out, a.why());
    else if (host.screenshot(file)) out << "ok " << file << "\n";
    else error(out, "cannot write " + file);
  } else {
    return false;
  }
  return true;
}
}  // namespace

int runControl(HeadlessHost& host, std::istream& in, std::ostream& out,
               const std::function<bool(const std::string&, std::istream&, std::ostream&)>& extra) {
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream args(line);
    std::string cmd;
    args >> cmd;
    if (cmd.empty() || cmd[0] == '#') continue;
    if (cmd == "quit") {
      Arguments a(args, "quit");
      if (a.done()) {
        out << "ok\n" << std::flush;
        return 0;
      }
      error(out, a.why());
    } else if (cmd == "advance") {
      Arguments a(args, "advance MS");
      double ms = 0;
      if (!a.milliseconds(ms).done()) {
        error(out, a.why());
      } else {
        host.advance(ms);
        out << "ok " << numberText(host.now()) << "\n";
      }
    } else if (!runInput(host, cmd, args, out) && !runLook(host, cmd, args, out) &&
               (!extra || !extra(cmd, args, out))) {
      error(out, "unknown command " + cmd);
    }
    out << std::flush;
  }
  return 0;
}

}  // namespace pf
