#include "platform/headless/control.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/headless/headless_host.h"
#include "platform/text_input.h"

namespace pf {

namespace {
bool parsePhase(const std::string& s, TouchPhase& p) {
  if (s == "began") p = TouchPhase::Began;
  else if (s == "moved") p = TouchPhase::Moved;
  else if (s == "ended") p = TouchPhase::Ended;
  else if (s == "cancelled") p = TouchPhase::Cancelled;
  else return false;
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
    auto bad = [&](const std::string& why) { out << "error " << why << "\n"; };
    if (cmd == "quit") {
      out << "ok\n" << std::flush;
      return 0;
    } else if (cmd == "advance") {
      double ms = 0;
      if (!(args >> ms) || ms < 0) bad("usage: advance MS");
      else {
        host.advance(ms);
        out << "ok " << host.now() << "\n";
      }
    } else if (cmd == "touch") {
      int id = 0;
      std::string phase;
      double x = 0, y = 0;
      TouchPhase p;
      if (!(args >> id >> phase >> x >> y) || !parsePhase(phase, p)) bad("usage: touch ID began|moved|ended|cancelled X Y");
      else {
        host.touch(id, p, x, y);
        out << "ok\n";
      }
    } else if (cmd == "tap") {
      double x = 0, y = 0;
      if (!(args >> x >> y)) bad("usage: tap X Y");
      else {
        host.tap(x, y);
        out << "ok\n";
      }
    } else if (cmd == "drag") {
      double x0, y0, x1, y1, ms;
      if (!(args >> x0 >> y0 >> x1 >> y1 >> ms)) bad("usage: drag X0 Y0 X1 Y1 MS");
      else {
        host.drag(x0, y0, x1, y1, ms);
        out << "ok\n";
      }
    } else if (cmd == "key") {
      std::string name, phase;
      if (!(args >> name >> phase) || (phase != "down" && phase != "up")) bad("usage: key NAME down|up");
      else out << "ok " << (host.key(name, phase) ? "consumed" : "passed") << "\n";
    } else if (cmd == "type") {
      std::string text;
      std::getline(args >> std::ws, text);
      pf::textInput().typeText(text);
      out << "ok\n";
    } else if (cmd == "edit") {
      std::string k;
      if (!(args >> k) || (k != "enter" && k != "backspace")) bad("usage: edit enter|backspace");
      else out << "ok " << (pf::textInput().pressKey(k) ? "taken" : "ignored") << "\n";
    } else if (cmd == "dump") {
      out << host.dump() << "\n";
    } else if (cmd == "scene") {
      auto& sm = host.engine().scenes();
      nlohmann::json j{{"current", sm.currentSceneName()},
                       {"previous", sm.previousSceneName()},
                       {"overlay", sm.overlayName()},
                       {"busy", sm.busy()}};
      out << j.dump() << "\n";
    } else if (cmd == "shot") {
      std::string file;
      if (!(args >> file)) bad("usage: shot FILE");
      else if (host.screenshot(file)) out << "ok " << file << "\n";
      else bad("cannot write " + file);
    } else if (!extra || !extra(cmd, args, out)) {
      bad("unknown command " + cmd);
    }
    out << std::flush;
  }
  return 0;
}

}  // namespace pf
