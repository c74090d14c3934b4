/*
 * Checks the JSON descriptions of sprite sheets, first for form and then for content.
 * formatProblems() returns a list of complaints, empty for a well-formed description; one test
 * feeds it deliberately broken samples to prove it notices, and another runs it over the
 * descriptions found in the tree. For content, framesOf() turns a description into a lookup by
 * name that is held against the tables of shellSheets(). Frame numbers count from 1 throughout,
 * while the frames array counts from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "assets/resource_tree.h"

namespace assets_test {
namespace {

using nlohmann::json;

// What a description says about one name, with the size as it was before trimming so that trimmed
// and whole frames can be compared alike.
struct FrameInfo {
  int number;
  int width, height;  // untrimmed
  bool trimmed;
};

// The loader's view of a description, checked on its own terms (not with the generator's code).
std::vector<std::string> formatProblems(const json& d) {
  // Faults in the outer structure return at once, since the code after them reads the members they
  // concern. Faults of single frames or names are collected here, so one run can report several.
  std::vector<std::string> p;
  // Comparing sets of member names makes an unexpected member as much a fault as a missing one.
  auto keys = [](const json& o) {
    std::set<std::string> k;
    for (auto& [key, v] : o.items()) k.insert(key);
    return k;
  };
  if (!d.is_object() || keys(d) != std::set<std::string>{"sheet", "frameIndex"}) return {"top-level members"};
  const json& sheet = d["sheet"];
  if (!sheet.is_object() || keys(sheet) != std::set<std::string>{"frames", "sheetContentWidth", "sheetContentHeight"})
    return {"sheet members"};
  if (!sheet["sheetContentWidth"].is_number_integer() || !sheet["sheetContentHeight"].is_number_integer())
    return {"content size"};
  const int W = sheet["sheetContentWidth"], H = sheet["sheetContentHeight"];
  const json& frames = sheet["frames"];
  if (!frames.is_array() || frames.empty()) return {"frames"};
  struct Box {
    int x, y, w, h;
  };
  std::vector<Box> boxes;
  const std::set<std::string> plain{"x", "y", "width", "height"};
  const std::set<std::string> trimmed{"x", "y", "width", "height", "sourceX", "sourceY", "sourceWidth", "sourceHeight"};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const json& f = frames[i];
    std::string at = "frame " + std::to_string(i + 1) + ": ";
    // Exactly four or exactly eight fields: a frame with only some of the trim fields matches
    // neither set. Rejected frames are not added to boxes, so they take no part in the overlap
    // check.
    if (!f.is_object() || (keys(f) != plain && keys(f) != trimmed)) {
      p.push_back(at + "fields");
      continue;
    }
    bool allWhole = true;
    // Has to come before the values are read as int, because that conversion would quietly turn
    // 0.5 into 0.
    for (auto& [k, v] : f.items()) allWhole = allWhole && v.is_number_integer();
    if (!allWhole) {
      p.push_back(at + "not whole numbers");
      continue;
    }
    Box b{f["x"], f["y"], f["width"], f["height"]};
    // The far edges may touch the atlas border but not cross it: in an atlas 32 wide, x = 30 with
    // width 6 ends at 36 and is reported.
    if (b.w <= 0 || b.h <= 0 || b.x < 0 || b.y < 0 || b.x + b.w > W || b.y + b.h > H) p.push_back(at + "outside the atlas");
    if (f.contains("sourceX")) {
      int sx = f["sourceX"], sy = f["sourceY"], sw = f["sourceWidth"], sh = f["sourceHeight"];
      // The stored part has to fit into the untrimmed picture at its offset: sourceX 5 plus width
      // 6 is 11, too much for a sourceWidth of 10.
      if (sx < 0 || sy < 0 || sx + b.w > sw || sy + b.h > sh) p.push_back(at + "trim");
    }
    // Looks only at earlier frames, so each pair is tested once. The comparisons are strict, so
    // frames that merely share an edge do not overlap.
    for (const Box& o : boxes)
      if (b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h) p.push_back(at + "overlap");
    boxes.push_back(b);
  }
  const json& index = d["frameIndex"];
  if (!index.is_object()) return {"frameIndex"};
  // Counts the names per frame number. Numbers out of range are reported and not counted.
  std::map<int, int> uses;
  for (auto& [name, v] : index.items()) {
    if (name.empty()) p.push_back("empty name");
    if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > static_cast<int>(frames.size()))
      p.push_back("number of \"" + name + "\" out of range");
    else
      ++uses[v.get<int>()];
  }
  // Each frame needs exactly one name. Looking up a number nobody used creates a 0, so a nameless
  // frame is reported as having 0 names.
  for (int n = 1; n <= static_cast<int>(frames.size()); ++n)
    if (uses[n] != 1) p.push_back("frame " + std::to_string(n) + " has " + std::to_string(uses[n]) + " names");
  return p;
}

// Expects the name numbers to be integers. One outside the frames makes at() throw instead of
// reading past the array; 0 becomes a huge index and throws as well.
std::map<std::string, FrameInfo> framesOf(const json& d) {
  std::map<std::string, FrameInfo> out;
  for (auto& [name, v] : d["frameIndex"].items()) {
    const json& f = d.at("sheet").at("frames").at(static_cast<std::size_t>(v.get<int>() - 1));
    bool t = f.contains("sourceWidth");
    out[name] = {v.get<int>(), t ? f["sourceWidth"].get<int>() : f["width"].get<int>(),
                 t ? f["sourceHeight"].get<int>() : f["height"].get<int>(), t};
  }
  return out;
}

// The smallest sample with both kinds of frame, one whole and one trimmed. The broken cases depend
// on its numbers, so changing a size here can turn a fault into a valid sheet.
const char* kGood = R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 10, "height": 10},
  {"x": 12, "y": 0, "width": 6, "height": 8, "sourceX": 2, "sourceY": 1, "sourceWidth": 10, "sourceHeight": 10}],
  "sheetContentWidth": 32, "sheetContentHeight": 16}, "frameIndex": {"a": 1, "b": 2}})";

TEST(AssetSheetFormat, TheCheckCatchesEachKindOfFault) {
  ASSERT_TRUE(formatProblems(json::parse(kGood)).empty());
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
  };
  // Each case makes one change to a valid sample. The test asks only that something is reported,
  // not which message: number 3 for "b" is out of range and also leaves frame 2 without a name.
  const std::vector<Case> cases = {
      {"frame without a name", [](json& d) { d["frameIndex"].erase("b"); }},
      {"number out of range", [](json& d) { d["frameIndex"]["b"] = 3; }},
      {"two names for one frame", [](json& d) { d["frameIndex"]["c"] = 1; }},
      {"frame outside the atlas", [](json& d) { d["sheet"]["frames"][1]["x"] = 30; }},
      {"overlapping frames", [](json& d) { d["sheet"]["frames"][1]["x"] = 5; }},
      {"only some trim fields", [](json& d) { d["sheet"]["frames"][1].erase("sourceY"); }},
      {"stored part larger than the untrimmed size", [](json& d) { d["sheet"]["frames"][1]["sourceX"] = 5; }},
      {"another member", [](json& d) { d["name"] = "x"; }},
      {"fractional coordinate", [](json& d) { d["sheet"]["frames"][0]["x"] = 0.5; }},
  };
  for (const auto& c : cases) {
    // Parsed afresh for each case, so the faults do not add up.
    json d = json::parse(kGood);
    c.breakIt(d);
    EXPECT_FALSE(formatProblems(d).empty()) << c.what;
  }
}

TEST(AssetSheetFormat, EveryGeneratedDescriptionIsWellFormedAndHasItsPicture) {
  REQUIRE_RESOURCES();
  auto descriptions = filesUnder("gfx", ".json");
  ASSERT_FALSE(descriptions.empty());
  for (const auto& rel : descriptions) {
    json d = readJson(resources() / rel);
    auto problems = formatProblems(d);
    EXPECT_TRUE(problems.empty()) << rel << ": " << (problems.empty() ? "" : problems.front());
    fs::path png = resources() / fs::path(rel).replace_extension(".png");
    EXPECT_TRUE(fs::exists(png)) << rel << " has no picture beside it";
  }
}

// One row of the tables below; trailing values may be left out. A width of 0 skips the height too,
// and trimmed = false makes no demand, so a trimmed frame still passes.
struct Expected {
  std::string name;
  std::optional<int> number;  // absent: numbered by the byte order of the names
  int width = 0, height = 0;  // 0: the size is the artwork's choice
  bool trimmed = false;
};

struct SheetCase {
  std::string path;
  int contentWidth, contentHeight;
  std::vector<Expected> frames;
};

std::vector<SheetCase> shellSheets() {
  std::vector<SheetCase> s;
  s.push_back({"gfx/main_menu/mainMenuSheet", 1024, 512,
               {{"animals", 1, 97, 134}, {"b_more_apps", 2, 48, 41}, {"b_parent_settings", 3, 84, 41},
                {"bg", 4, 640, 384}, {"colors", 5, 97, 134}, {"letters", 6, 97, 134}, {"logo", 7, 363, 114},
                {"music", 8, 97, 134}, {"numbers", 9, 97, 134}, {"shapes", 10, 97, 134}, {"shapes2", 11, 97, 134},
                {"shelf", 12, 683, 62}, {"sports", 13, 97, 134}, {"tracing", 14, 97, 134}, {"vehicles", 15, 97, 134}}});
  s.push_back({"gfx/parent_zone/arrow", 73, 50, {{"arrow_l", 1, 34, 46, true}, {"arrow_r", 2, 34, 46}}});
  s.push_back({"gfx/more_apps/moreAppsSheet", 240, 101,
               {{"AmazonAppStore", 1, 92, 33}, {"AppleStore", 2, 92, 33}, {"GooglePlay", 3, 92, 33},
                {"Windows8Store", 4, 92, 33}, {"WindowsPhoneStore", 5, 92, 33}, {"homeButton", 6, 54, 68}}});
  // Without given numbers the order of these rows does not matter. Capitals sort before small
  // letters, so "Lector" comes ahead of "colors", and "colors" gets 7 although it is listed
  // eighth.
  s.push_back({"gfx/parent_zone/parentZoneSheet", 256, 512,
               {{"Facebook_Post_It 2", {}}, {"Lector", {}, 92, 97}, {"Music", {}, 92, 97}, {"Rating_Post_It 2", {}},
                {"Sound", {}, 92, 97}, {"Twitter_Post_It 2", {}}, {"letters", {}}, {"colors", {}}, {"numbers", {}},
                {"homeButton", {}}, {"progressbarBackground", {}, 218, 19}, {"reset", {}}, {"shapes", {}},
                {"soundOff", {}}, {"soundOn", {}}, {"tracing", {}}}});
  // Numbers are spelled out here because they do not follow the byte order: "animals" is 4, ahead
  // of "Rating_Post_It 2" at 9.
  s.push_back({"gfx/parent_zone/parentZoneSheet2", 557, 126,
               {{"Facebook_Post_It 2", 1}, {"Lector", 2}, {"Music", 3}, {"animals", 4}, {"music", 5}, {"shapes2", 6},
                {"sports", 7}, {"vehicles", 8}, {"Rating_Post_It 2", 9}, {"Sound", 10}, {"Twitter_Post_It 2", 11},
                {"Win_Phone_Parent_Zone_Rating_Post_It", 12}, {"homeButton", 13}, {"soundOff", 14},
                {"progressbarBackground", 15, 218, 19}, {"reset", 16}, {"soundOn", 17}}});
  return s;
}

TEST(AssetSheetFormat, ShellSheetsHoldExactlyTheirFramesWithTheirNumbersAndSizes) {
  REQUIRE_RESOURCES();
  for (const auto& sc : shellSheets()) {
    SCOPED_TRACE(sc.path);
    json d = readJson(resources() / (sc.path + ".json"));
    EXPECT_EQ(d["sheet"]["sheetContentWidth"], sc.contentWidth);
    EXPECT_EQ(d["sheet"]["sheetContentHeight"], sc.contentHeight);
    auto got = framesOf(d);
    // With equal counts, finding each expected name below also proves that there are no others.
    ASSERT_EQ(got.size(), sc.frames.size());
    std::vector<std::string> sorted;
    for (const auto& e : sc.frames) sorted.push_back(e.name);
    std::sort(sorted.begin(), sorted.end());
    for (const auto& e : sc.frames) {
      SCOPED_TRACE(e.name);
      ASSERT_TRUE(got.count(e.name));
      const FrameInfo& f = got[e.name];
      // The position among the sorted names plus 1, unless the table gives a number.
      int want = e.number ? *e.number
                          : static_cast<int>(std::find(sorted.begin(), sorted.end(), e.name) - sorted.begin()) + 1;
      EXPECT_EQ(f.number, want);
      if (e.width) {
        EXPECT_EQ(f.width, e.width);
        EXPECT_EQ(f.height, e.height);
      }
      if (e.trimmed) {
        EXPECT_TRUE(f.trimmed);
      }
    }
  }
}

TEST(AssetSheetFormat, TileSheetFramesAreExactlyTheTable) {
  REQUIRE_RESOURCES();
  json d = readJson(resources() / "gfx/puzzleSheet.json");
  EXPECT_EQ(d["sheet"]["sheetContentWidth"], 512);
  EXPECT_EQ(d["sheet"]["sheetContentHeight"], 512);
  // The array's order counts, as it fixes the numbers, but the order of fields within a frame does
  // not. Each shadow has the size of its tile, and extra trim fields would fail the comparison.
  const json want = json::parse(R"([
    {"x": 239, "y": 2, "width": 235, "height": 205}, {"x": 2, "y": 2, "width": 235, "height": 205},
    {"x": 206, "y": 209, "width": 202, "height": 205}, {"x": 2, "y": 209, "width": 202, "height": 205}])");
  EXPECT_EQ(d["sheet"]["frames"], want);
  EXPECT_EQ(d["frameIndex"], json::parse(R"({"puzzle_left": 1, "puzzle_left_shadow": 2, "puzzle_right": 3,
                                              "puzzle_right_shadow": 4})"));
}

}  // namespace
}  // namespace assets_test
