/*
 * Records a run of the app as a list of JSON lines and finds the first point where two such
 * records differ. The constructor puts a header with the start options at index 0 and hooks step()
 * to the fixture, which then appends one line for each action. To keep the record small, a step
 * holds only what is new: a patch of the state, the log entries since the last step and a hash of
 * the display tree, with the full tree now and then. write() and read() store one JSON value a
 * line. firstDifference() rebuilds the full states from the patches before it compares step by
 * step.
 */
#include "whole_app/child_run_record.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/dump.h"
#include "platform/engine.h"

namespace childrun {

using nlohmann::json;

namespace {

// Two decimals, as the dump rounds, without trailing zeros or a negative zero.
std::string num(double v) {
  v = std::round(v * 100) / 100;
  // Turns -0 into 0: -0.001 rounds to -0, which would print as "-0.00".
  if (v == 0) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // Two decimals are always printed, so the loop above stops at the point at the latest: "100.00"
  // becomes "100." and then "100", with its own zeros kept.
  if (s.back() == '.') s.pop_back();
  return s;
}

Line rounded(const Line& j) {
  // Going through the text and back gives the double that a reader of the file will get too, so a
  // fresh record can be compared with a stored one. Integers stay as they are.
  if (j.is_number_float()) return std::stod(num(j.get<double>()));
  if (!j.is_structured()) return j;
  Line out = j;
  for (auto& v : out) v = rounded(v);
  return out;
}

// A template because the tree comes as json and the record's fields as Line. Arrays are joined by
// commas without brackets, so [1, 2.50] gives "1,2.5".
template <class J>
std::string value(const J& v) {
  if (v.is_number()) return num(v.template get<double>());
  if (v.is_array()) {
    std::string s;
    for (const auto& e : v) s += (s.empty() ? "" : ",") + value(e);
    return s;
  }
  return v.dump();
}

bool isDefault(const std::string& key, const json& v) {
  // A boolean other than "visible" is shown whatever its value.
  if (v.is_boolean()) return key == "visible" && v.get<bool>();
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return ((key == "alpha" || key == "xScale" || key == "yScale") && d == 1) || (key == "rotation" && d == 0);
}

void addLines(const json& node, int depth, std::vector<std::string>& out) {
  std::string line(size_t(depth) * 2, ' ');
  const json* children = nullptr;
  // Dumping the name quotes and escapes it, so a line break in a name cannot split the line.
  line += node.value("type", "?") + " " + json(node.value("name", "")).dump();
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    // Only remembered here: the children may come before other keys, and the parent's line has to
    // be finished and stored ahead of theirs.
    if (key == "children") children = &*it;
    if (key == "type" || key == "name" || key == "children" || isDefault(key, *it)) continue;
    line += " " + key + "=" + value(*it);
  }
  out.push_back(std::move(line));
  if (children)
    for (const auto& c : *children) addLines(c, depth + 1, out);
}

// The display tree one object a line, indented by depth, with what is not at its default.
std::vector<std::string> treeLines(const json& dump) {
  std::vector<std::string> out;
  if (dump.is_object()) addLines(dump, 0, out);
  return out;
}

// FNV-1a of the dump's text: the same on every platform and run.
std::string treeHash(const std::string& dump) {
  std::uint64_t h = 14695981039346656037ull;
  // The bytes are taken as unsigned so that values above 127 do not depend on the sign of char;
  // the product wraps at 64 bits, as the hash intends.
  for (unsigned char c : dump) h = (h ^ c) * 1099511628211ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string clip(const std::string& s, size_t n = 240) { return s.size() <= n ? s : s.substr(0, n) + "…"; }

// The index counts through the whole record, while "its step" is the number stored in the line.
// Fields that are absent get a placeholder.
std::string describe(const Line& step, size_t index, size_t total) {
  std::ostringstream o;
  o << "step " << index << " of " << total << ": " << step.value("game", "?") << ", its step " << step.value("step", 0)
    << " (" << step.value("do", "?") << " " << step.value("with", Line::object()).dump() << "), at "
    << num(step.value("t", 0.0)) << " ms";
  return o.str();
}

// The state after every step.
std::vector<Line> states(const Record& r) {
  std::vector<Line> out;
  Line last;
  for (size_t i = 1; i < r.size(); ++i) {
    // An array is a patch on the state just before, anything else is a whole state, and a step
    // without "state" keeps the last one. The steps therefore have to be taken in order from the
    // first.
    if (r[i].contains("state")) last = r[i]["state"].is_array() ? last.patch(r[i]["state"]) : r[i]["state"];
    out.push_back(last);
  }
  return out;
}

std::string stateDiff(const Line& recorded, const Line& fresh) {
  std::string out;
  for (const auto& op : Line::diff(recorded, fresh)) {
    const Line::json_pointer at(op["path"].get<std::string>());
    // An added value is not found in the recorded state and a removed one has no "value" in the
    // patch; both show as "(none)".
    const std::string was = recorded.contains(at) ? recorded[at].dump() : "(none)";
    const std::string now = op.contains("value") ? op["value"].dump() : "(none)";
    out += "\n    " + at.to_string() + ": " + clip(was, 100) + " -> " + clip(now, 100);
  }
  return out;
}

std::string listDiff(const Line& recorded, const Line& fresh) {
  // A step without new log entries has no such key and arrives here as null, which counts as an
  // empty list.
  const Line a = recorded.is_array() ? recorded : Line::array(), b = fresh.is_array() ? fresh : Line::array();
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  std::string out = "\n    " + std::to_string(a.size()) + " recorded, " + std::to_string(b.size()) + " now; from entry " +
                    std::to_string(k + 1) + ":";
  // Shows at most four entries from the first unequal one. With 5 recorded, 6 now and the first 2
  // alike, these are entries 3 to 6, the last with "(none)" on the recorded side.
  for (size_t i = k; i < k + 4 && i < std::max(a.size(), b.size()); ++i) {
    const std::string was = i < a.size() ? a[i].get<std::string>() : "(none)",
                      now = i < b.size() ? b[i].get<std::string>() : "(none)";
    out += was == now ? "\n    = " + was : "\n    - " + was + "\n    + " + now;
  }
  return out;
}

std::string linesDiff(const Line& recorded, const Line& fresh) {
  // Counts each text up for the record and down for the run, so lines that only changed places
  // cancel out. Three copies recorded and one now leave 2, and the first two copies are listed as
  // gone.
  std::map<std::string, int> count;
  for (const auto& l : recorded) ++count[l.get<std::string>()];
  for (const auto& l : fresh) --count[l.get<std::string>()];
  std::vector<std::string> gone, added;
  auto left = count;
  for (const auto& l : recorded)
    if (left[l.get<std::string>()]-- > 0) gone.push_back(l.get<std::string>());
  // The pass above used the counts up, so the second one needs them fresh; here the negative ones
  // mark added lines.
  left = count;
  for (const auto& l : fresh)
    if (left[l.get<std::string>()]++ < 0) added.push_back(l.get<std::string>());
  std::string out;
  auto list = [&](const std::vector<std::string>& lines, const char* sign) {
    for (size_t i = 0; i < lines.size() && i < 8; ++i) out += "\n    " + std::string(sign) + " " + clip(lines[i]);
    if (lines.size() > 8) out += "\n    " + std::string(sign) + " … and " + std::to_string(lines.size() - 8) + " more";
  };
  list(gone, "-");
  list(added, "+");
  return out;
}

std::string treeDiff(const Record& recorded, const Record& fresh, size_t from) {
  // Full trees are kept only at some steps, so the search goes on from the step whose hashes
  // differ to the next one that has a tree in both records.
  for (size_t i = from; i < recorded.size() && i < fresh.size(); ++i) {
    if (!recorded[i].contains("lines") || !fresh[i].contains("lines")) continue;
    std::string head = "\n    the first tree kept in both from there, at step " + std::to_string(i);
    if (recorded[i]["lines"] == fresh[i]["lines"]) return head + ", is the same: the difference did not last";
    return head + ", differs in (- recorded, + now):" + linesDiff(recorded[i]["lines"], fresh[i]["lines"]);
  }
  return "\n    no tree is kept in both from there on";
}

}  // namespace

Recorder::Recorder(apptest::AppFixture& f, const apptest::StartOptions& options) : f_(f) {
  // The options and the tree interval are part of the record, so runs started differently are told
  // apart by the header before any step is compared.
  record_.push_back({{"childRun", {{"device", options.device},
                                   {"edition", options.edition},
                                   {"lang", options.lang},
                                   {"seed", options.seed}}},
                     {"treeEvery", kTreeEvery}});
  // The callback holds a pointer to this recorder, so the recorder must stay at its address while
  // hooked, and the fixture must outlive it because the destructor reaches into it.
  f_.onStep = [this](const std::string& action, const json& details) { step(action, details); };
}

Recorder::~Recorder() { f_.onStep = nullptr; }

std::string Recorder::normalised(std::string text) const {
  auto replace = [&](const std::string& from, const std::string& to) {
    // An empty search text is found at each position, so without this the loop would insert text
    // forever.
    if (from.empty()) return;
    // Goes on behind the inserted text, so a replacement is not searched again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  replace(f_.documents().path(), "<documents>");
  if (const char* res = std::getenv("LL_RESOURCES")) replace(res, "<resources>");
  return text;
}

void Recorder::step(const std::string& action, const json& details) {
  pf::HeadlessHost& host = f_.host();
  // A new start has logs of its own.
  if (&host != host_) {
    // The state is not reset along with the logs: the first step after a new start is still a
    // patch on the state before it, which is what states() expects.
    host_ = &host;
    audioSeen_ = advertsSeen_ = 0;
  }
  Line s = {{"game", game_}, {"step", ++gameStep_}, {"do", action}, {"with", rounded(Line(details))},
            {"t", rounded(Line(host.now()))}};
  // The first step has the whole state, the others what changed in it, as a JSON patch.
  const Line state = f_.state();
  if (lastState_.is_null())
    s["state"] = state;
  else if (state != lastState_)
    s["state"] = Line::diff(lastState_, state);
  lastState_ = state;

  Line audio = Line::array();
  const auto& log = f_.audioLog();
  // The counter outlives the call, so each entry is recorded once, with the step during which it
  // was logged. Fields that are zero or empty are left out.
  for (; audioSeen_ < log.size(); ++audioSeen_) {
    const pf::AudioLogEntry& e = log[audioSeen_];
    std::string line = num(e.timeMs) + " " + e.op;
    if (!e.path.empty()) line += " " + normalised(e.path);
    if (e.channel) line += " ch=" + std::to_string(e.channel);
    if (e.loops) line += " loops=" + std::to_string(e.loops);
    if (e.fadeInMs) line += " fadeIn=" + num(e.fadeInMs);
    if (e.volume) line += " volume=" + num(e.volume);
    audio.push_back(line);
  }
  if (!audio.empty()) s["audio"] = audio;

  Line adverts = Line::array();
  const auto& ads = f_.adverts().log();
  for (; advertsSeen_ < ads.size(); ++advertsSeen_) {
    const pf::AdvertLogEntry& e = ads[advertsSeen_];
    std::string line = num(e.timeMs) + " " + e.op + " " + e.provider;
    if (!e.type.empty()) line += " " + e.type;
    // The position is written for "show" even when it is 0,0.
    if (e.op == "show") line += " at " + num(e.x) + "," + num(e.y);
    if (!e.id.empty()) line += " id=" + e.id;
    if (!e.response.empty()) line += " response=" + e.response;
    if (e.isError) line += " error";
    adverts.push_back(line);
  }
  if (!adverts.empty()) s["adverts"] = adverts;

  const json tree = pf::dumpTree(host.engine().stage());
  // Paths are replaced before hashing, or the hash would change with the folder the run uses.
  s["tree"] = treeHash(normalised(tree.dump()));
  // The bar keeps the two names apart: "ab" with no overlay differs from "a" with overlay "b".
  const std::string screen = state.value("scene", "") + "|" + state.value("overlay", "");
  // A change of scene or overlay keeps the full tree at once; otherwise the next one follows
  // kTreeEvery steps after the last. Both cases start the count again.
  if (screen != lastScreen_ || ++sinceTree_ >= kTreeEvery) {
    std::vector<std::string> lines = treeLines(tree);
    for (auto& l : lines) l = normalised(l);
    s["lines"] = lines;
    lastScreen_ = screen;
    sinceTree_ = 0;
  }
  record_.push_back(std::move(s));
}

Record read(const std::string& path) {
  std::ifstream in(path);
  Record out;
  for (std::string line; std::getline(in, line);) {
    Line j = Line::parse(line, nullptr, false);
    // One line that is not valid JSON, such as one cut off in the middle, makes the whole record
    // empty. A file that cannot be opened gives the same result.
    if (j.is_discarded()) return {};
    out.push_back(std::move(j));
  }
  return out;
}

bool write(const Record& record, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  for (const auto& j : record) out << j.dump() << "\n";
  // Flushed before the check, since a failed write may show only when the buffer is emptied.
  return bool(out.flush());
}

std::string firstDifference(const Record& recorded, const Record& fresh) {
  if (recorded.empty() || fresh.empty()) return "a record is empty";
  if (recorded[0] != fresh[0]) return "the record is of " + recorded[0].dump() + ", this run of " + fresh[0].dump();
  // Whole states are compared rather than patches, so two patches written differently that lead to
  // the same state do not count as a difference.
  const std::vector<Line> was = states(recorded), now = states(fresh);
  const size_t total = recorded.size() - 1;
  for (size_t i = 1; i < recorded.size() && i < fresh.size(); ++i) {
    const Line &a = recorded[i], &b = fresh[i];
    std::string out;
    for (const char* key : {"game", "step", "do", "with", "t"})
      if (a.value(key, Line()) != b.value(key, Line()))
        out += "\n  " + std::string(key) + ": " + value(a.value(key, Line())) + " recorded, " + value(b.value(key, Line())) + " now";
    if (was[i - 1] != now[i - 1]) out += "\n  state (recorded -> now):" + stateDiff(was[i - 1], now[i - 1]);
    for (const char* key : {"audio", "adverts"})
      if (a.value(key, Line()) != b.value(key, Line()))
        out += "\n  " + std::string(key) + ":" + listDiff(a.value(key, Line()), b.value(key, Line()));
    if (a.value("tree", "") != b.value("tree", ""))
      out += "\n  display tree: hash " + a.value("tree", "") + " recorded, " + b.value("tree", "") + " now;" +
             treeDiff(recorded, fresh, i);
    // Gathers all that differs within this step but stops there, as later steps often differ only
    // in consequence.
    if (!out.empty()) return "first difference at " + describe(a, i, total) + ":" + out;
  }
  // Reached only if the steps that both records have are alike, so just the lengths can still
  // differ; an empty text means no difference.
  if (recorded.size() == fresh.size()) return "";
  // The header is not a step: sizes 11 and 8 mean that the run ends after step 7 of 10 and that
  // the record goes on with the line at index 8.
  if (fresh.size() < recorded.size())
    return "the run ends after step " + std::to_string(fresh.size() - 1) + " of the record's " + std::to_string(total) +
           "; the record goes on with " + describe(recorded[fresh.size()], fresh.size(), total);
  return "the run goes on past the record's " + std::to_string(total) + " steps with " +
         describe(fresh[recorded.size()], recorded.size(), fresh.size() - 1);
}

}  // namespace childrun
