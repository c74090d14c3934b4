/*
 * Checks how a sheet's JSON description is loaded, refused and turned into frame pictures. The
 * tests write files into a temporary resource folder and load them by dotted name.
 * goodDescription() is the one valid text; a malformed case is that text with a single change, or
 * a raw string. Later tests go from the data to the placed picture and then to rendered pixels,
 * and the last one loads the sheets of a generated resource tree if there is one.
 */
#include "shell/sheet_description.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/components/components_fixture.h"
#include "platform/json.h"
#include "shell/sheet_pair.h"

using namespace shell;
using components::ComponentsTest;

namespace {

// Three frames: "plain" 40 x 30; "Rating_Post_It 2" trimmed to 20 x 10 of the same 40 x 30; "homeButton".
pf::Json goodDescription() {
  // The second frame's stored 20 x 10 part sits at (10, 10) of a 40 x 30 picture, which leaves an
  // even margin of 10 on every side. The drawing tests rely on these numbers.
  return pf::Json::parse(R"({
    "sheet": {
      "frames": [
        {"x": 0, "y": 0, "width": 40, "height": 30},
        {"x": 40, "y": 0, "width": 20, "height": 10, "sourceX": 10, "sourceY": 10, "sourceWidth": 40, "sourceHeight": 30},
        {"x": 0, "y": 30, "width": 16, "height": 16}
      ],
      "sheetContentWidth": 64,
      "sheetContentHeight": 64
    },
    "frameIndex": {"plain": 1, "Rating_Post_It 2": 2, "homeButton": 3}
  })");
}

// Frame numbers count from 1, as in frameIndex, while the list counts from 0. The result is a
// reference into the description, so assigning to it or erasing from it changes d itself.
pf::Json& frame(pf::Json& d, int number) { return d["sheet"]["frames"][number - 1]; }

// The text is a function, so it is built only when its case runs.
struct Malformed {
  const char* label;
  std::function<std::string()> text;
};

// Keeps the change by value, since the returned function outlives this call. It starts from a new
// good description each time, so no case can affect another.
std::function<std::string()> changed(std::function<void(pf::Json&)> change) {
  return [change] {
    pf::Json d = goodDescription();
    change(d);
    return d.dump();
  };
}

std::function<std::string()> raw(std::string text) {
  return [text] { return text; };
}

// Built on the first call and kept, so the reference stays valid. Some rows need arithmetic:
// 4294967336 is 2^32 + 40 and would look like a correct 40 if cut to 32 bits; x = 60 plus width 16
// is 76, past the content width of 64; sourceX = 25 plus 20 is 45, past the untrimmed 40. A value
// of 1.0 is refused although it is whole: the number has to be written as an integer.
const std::vector<Malformed>& malformedCases() {
  static const std::vector<Malformed> cases = {
      {"not JSON", raw("{\"sheet\": ")},
      {"empty file", raw("")},
      {"a list", raw("[1, 2]")},
      {"a number", raw("7")},
      {"no sheet", changed([](pf::Json& d) { d.erase("sheet"); })},
      {"no frameIndex", changed([](pf::Json& d) { d.erase("frameIndex"); })},
      {"another member", changed([](pf::Json& d) { d["name"] = "x"; })},
      {"sheet not an object", changed([](pf::Json& d) { d["sheet"] = pf::Json::array(); })},
      {"no frames", changed([](pf::Json& d) { d["sheet"].erase("frames"); })},
      {"frames not a list", changed([](pf::Json& d) { d["sheet"]["frames"] = pf::Json::object(); })},
      {"no sheetContentHeight", changed([](pf::Json& d) { d["sheet"].erase("sheetContentHeight"); })},
      {"another sheet member", changed([](pf::Json& d) { d["sheet"]["scale"] = 1; })},
      {"content width not whole", changed([](pf::Json& d) { d["sheet"]["sheetContentWidth"] = 64.5; })},
      {"content width zero", changed([](pf::Json& d) { d["sheet"]["sheetContentWidth"] = 0; })},
      {"frame not an object", changed([](pf::Json& d) { frame(d, 3) = 5; })},
      {"frame without height", changed([](pf::Json& d) { frame(d, 1).erase("height"); })},
      {"frame with another field", changed([](pf::Json& d) { frame(d, 1)["rotated"] = false; })},
      {"x not whole", changed([](pf::Json& d) { frame(d, 1)["x"] = 1.5; })},
      {"x a whole number written 1.0", changed([](pf::Json& d) { frame(d, 1)["x"] = 1.0; })},
      {"width a string", changed([](pf::Json& d) { frame(d, 1)["width"] = "40"; })},
      {"width beyond int", changed([](pf::Json& d) { frame(d, 1)["width"] = 4294967336ull; })},
      {"height zero", changed([](pf::Json& d) { frame(d, 3)["height"] = 0; })},
      {"frame outside the picture", changed([](pf::Json& d) { frame(d, 3)["x"] = 60; })},
      {"only some trim fields", changed([](pf::Json& d) { frame(d, 2).erase("sourceHeight"); })},
      {"one trim field on an untrimmed frame", changed([](pf::Json& d) { frame(d, 1)["sourceX"] = 0; })},
      {"trim field not whole", changed([](pf::Json& d) { frame(d, 2)["sourceY"] = nullptr; })},
      {"stored rectangle beyond its untrimmed size", changed([](pf::Json& d) { frame(d, 2)["sourceX"] = 25; })},
      {"frameIndex not an object", changed([](pf::Json& d) { d["frameIndex"] = pf::Json::array({1, 2, 3}); })},
      {"frame number zero", changed([](pf::Json& d) { d["frameIndex"]["plain"] = 0; })},
      {"frame number past the last", changed([](pf::Json& d) { d["frameIndex"]["plain"] = 4; })},
      {"frame number not whole", changed([](pf::Json& d) { d["frameIndex"]["plain"] = 1.5; })},
      {"frame number a string", changed([](pf::Json& d) { d["frameIndex"]["plain"] = "1"; })},
      {"two names for one frame", changed([](pf::Json& d) { d["frameIndex"]["homeButton"] = 1; })},
      {"a frame without a name", changed([](pf::Json& d) { d["frameIndex"].erase("homeButton"); })},
  };
  return cases;
}

}  // namespace

class SheetDescriptionTest : public ComponentsTest {
 protected:
  void putGood(const std::string& path = "gfx/test/testSheet.json") { res.put(path, goodDescription().dump()); }
};

TEST_F(SheetDescriptionTest, LoadsByDottedNameFromTheFileOfTheSamePath) {
  putGood("gfx/main_menu/mainMenuSheet.json");
  // Dots become slashes and the ending is added: ".json" for the description, ".png" for the
  // picture beside it.
  auto d = SheetDescription::load("gfx.main_menu.mainMenuSheet");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->picturePath(), "gfx/main_menu/mainMenuSheet.png");
  const pf::SheetOptions& sheet = d->getSheet();
  EXPECT_EQ(sheet.sheetContentWidth, 64);
  EXPECT_EQ(sheet.sheetContentHeight, 64);
  ASSERT_EQ(sheet.frames.size(), 3u);
  EXPECT_FALSE(sheet.frames[0].trimmed);
  EXPECT_EQ(sheet.frames[0].width, 40);
  const pf::SheetFrame& t = sheet.frames[1];
  // Set for the frame that has the source fields; x and width still describe the stored part, not
  // the untrimmed size.
  EXPECT_TRUE(t.trimmed);
  EXPECT_EQ(t.x, 40);
  EXPECT_EQ(t.width, 20);
  EXPECT_EQ(t.sourceX, 10);
  EXPECT_EQ(t.sourceY, 10);
  EXPECT_EQ(t.sourceWidth, 40);
  EXPECT_EQ(t.sourceHeight, 30);
  EXPECT_EQ(sheetResourcePath("gfx.puzzleSheet", ".png"), "gfx/puzzleSheet.png");
}

TEST_F(SheetDescriptionTest, FrameNamesAreExactAndCaseSensitive) {
  putGood();
  auto d = SheetDescription::load("gfx.test.testSheet");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->getFrameIndex("plain"), 1);
  EXPECT_EQ(d->getFrameIndex("Rating_Post_It 2"), 2);
  EXPECT_EQ(d->getFrameIndex("homeButton"), 3);
  // Names that are nearly right: other case, a space at the end, a shortened name, two spaces for
  // one, nothing, and a number in place of a name. None may match, so the lookup must not tidy
  // what it is given.
  for (const char* lacking : {"homebutton", "HomeButton", "homeButton ", "Rating_Post_It", "Rating_Post_It  2", "", "4"}) {
    SCOPED_TRACE(lacking);
    EXPECT_FALSE(d->getFrameIndex(lacking).has_value());
  }
}

TEST_F(SheetDescriptionTest, LoadingAgainGivesTheSameDescriptionWithoutReadingAgain) {
  putGood();
  auto first = SheetDescription::load("gfx.test.testSheet");
  ASSERT_TRUE(first);
  // With the file now broken, a second read would return null and print a line. The same pointer
  // and an unchanged console show that the first result was reused.
  res.put("gfx/test/testSheet.json", "broken");
  size_t lines = consoleLines();
  EXPECT_EQ(SheetDescription::load("gfx.test.testSheet"), first);
  EXPECT_EQ(consoleLines(), lines);
}

TEST_F(SheetDescriptionTest, MalformedDescriptionsAreRefusedWithOneConsoleLine) {
  const auto& cases = malformedCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    // A name of its own for each case, so that none can be answered from an earlier load.
    std::string name = "gfx.bad.case" + std::to_string(i);
    res.put("gfx/bad/case" + std::to_string(i) + ".json", cases[i].text());
    size_t before = consoleLines();
    EXPECT_EQ(SheetDescription::load(name), nullptr);
    // An ASSERT, because the next line takes the last console line to be the one this load
    // printed.
    ASSERT_EQ(consoleLines(), before + 1);
    EXPECT_NE(host->console().back().find(name), std::string::npos) << host->console().back();
    SheetPair pair = SheetPair::load(name);
    EXPECT_FALSE(pair);
    // An empty pair can still be asked for a frame and answers with null.
    EXPECT_EQ(pair.frame("plain"), nullptr);
  }
}

TEST_F(SheetDescriptionTest, AMissingFileIsRefusedWithOneConsoleLine) {
  size_t before = consoleLines();
  EXPECT_EQ(SheetDescription::load("gfx.nowhere.noSheet"), nullptr);
  ASSERT_EQ(consoleLines(), before + 1);
  EXPECT_TRUE(host->consoleHas("gfx/nowhere/noSheet.json"));
  // A folder where the file should be cannot be read either.
  std::filesystem::create_directories(res / "gfx/folder/sheet.json");
  // On Linux a folder can be opened for reading and fails only at the read, so checking the open
  // alone would not catch this.
  EXPECT_EQ(SheetDescription::load("gfx.folder.sheet"), nullptr);
  EXPECT_EQ(consoleLines(), before + 2);
}

TEST_F(SheetDescriptionTest, APairMakesFramePicturesNamedAfterTheirFrames) {
  putGood();
  SheetPair pair = SheetPair::load("gfx.test.testSheet");
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair.img->path(), "gfx/test/testSheet.png");
  // The test writes no picture file: the path, the frame count and the size below come from the
  // description alone.
  EXPECT_EQ(pair.img->frameCount(), 3);
  auto home = pair.frame("homeButton");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->name, "homeButton");
  EXPECT_EQ(home->frameNumber(), 3);
  EXPECT_DOUBLE_EQ(home->width, 16);
  engine().stage()->insert(home);
  EXPECT_EQ(host->find("homeButton"), home);

  size_t before = consoleLines();
  // Only the case of one letter differs. The answer is null, with one console line that gives the
  // name asked for.
  EXPECT_EQ(pair.frame("homebutton"), nullptr);
  EXPECT_EQ(consoleLines(), before + 1);
  EXPECT_TRUE(host->consoleHas("homebutton"));
}

TEST_F(SheetDescriptionTest, TrimmedAndUntrimmedFramesOfOneSizeAreDrawnAlike) {
  putGood();
  SheetPair pair = SheetPair::load("gfx.test.testSheet");
  ASSERT_TRUE(pair);
  auto plain = pair.frame("plain");
  auto trimmed = pair.frame("Rating_Post_It 2");
  ASSERT_TRUE(plain && trimmed);
  for (auto& f : {plain, trimmed}) {
    // The position is the centre, so a 40 x 30 box spans 80..120 x 65..95. The trimmed frame must
    // report that same box, not its stored 20 x 10.
    f->setPosition(100, 80);
    engine().stage()->insert(f);
  }
  EXPECT_DOUBLE_EQ(trimmed->width, 40);
  EXPECT_DOUBLE_EQ(trimmed->height, 30);
  pf::Bounds a = plain->contentBounds(), b = trimmed->contentBounds();
  EXPECT_DOUBLE_EQ(a.xMin, 80);
  EXPECT_DOUBLE_EQ(a.yMin, 65);
  EXPECT_DOUBLE_EQ(b.xMin, a.xMin);
  EXPECT_DOUBLE_EQ(b.yMin, a.yMin);
  EXPECT_DOUBLE_EQ(b.xMax, a.xMax);
  EXPECT_DOUBLE_EQ(b.yMax, a.yMax);
}

namespace {
// The pitch is in bytes, so dividing by 4 gives the pixels in a row; this holds only for surfaces
// of four bytes per pixel, and x and y must lie inside. SDL_GetRGBA reads through the surface's
// format, so the channel order does not matter.
SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  SDL_Color c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}
bool isBlue(SDL_Color c) { return c.b > 200 && c.r < 50 && c.g < 50; }
}  // namespace

// The host runs at 2 pixels per unit, so the "@2x" twin is drawn: frame 2's pixels must come from the
// twin's own place of that frame (blue there, green under frame 1) and keep their content size.
TEST_F(SheetDescriptionTest, TheDoubleSizeTwinIsMappedThroughTheContentSize) {
  putGood();
  const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
  // The colours tell the mistakes apart: red means the plain picture was drawn, green means the
  // twin was read at the undoubled place 40, 0, and blue at 80, 0 is right.
  res.putPicture("gfx/test/testSheet.png", 64, 64, {{{40, 0, 20, 10}, red}});
  res.putPicture("gfx/test/testSheet@2x.png", 128, 128, {{{0, 0, 80, 60}, green}, {{80, 0, 40, 20}, blue}});
  SheetPair pair = SheetPair::load("gfx.test.testSheet");
  auto trimmed = pair.frame("Rating_Post_It 2");
  ASSERT_TRUE(trimmed);
  trimmed->setPosition(100, 80);
  engine().stage()->insert(trimmed);

  // The box spans content 80..120 x 65..95; the stored part 90..110 x 75..85, that is pixels 180..220 x 150..170.
  SDL_Surface* s = host->render();
  ASSERT_TRUE(s);
  // The centre and two points 2 to 3 pixels inside opposite corners of the stored part.
  for (auto [x, y] : {std::pair{200, 160}, {182, 152}, {217, 167}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_TRUE(isBlue(pixelAt(s, x, y)));
  }
  // Points 5 pixels outside the stored part on each side but still within the frame's whole box.
  // The trimmed margin must stay empty, and no green may leak in from frame 1.
  for (auto [x, y] : {std::pair{175, 160}, {225, 160}, {200, 145}, {200, 175}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    SDL_Color c = pixelAt(s, x, y);
    EXPECT_FALSE(isBlue(c));
    EXPECT_LT(c.g, 50);
  }
}

// The descriptions the asset generator writes for the shell pass the same checks.
TEST(SheetDescriptionResources, TheShellSheetsOfTheResourceTreeLoad) {
  // The null check comes first because a std::string cannot be made from a null pointer. Without a
  // tree the test is skipped, not failed.
  const char* tree = std::getenv("LL_RESOURCES");
  if (!tree || !std::filesystem::exists(std::string(tree) + "/gfx/main_menu/mainMenuSheet.json"))
    GTEST_SKIP() << "no generated resource tree";
  // This is a plain TEST without the fixture, so it makes its own host; the tree is given both to
  // the screen and to the services.
  pf::ScreenSetup screen;
  screen.resources = tree;
  pf::HeadlessHost host(screen);
  pf::HostConfig config;
  config.resourceDir = tree;
  host.attachServices(pf::makeRecordingServices(config));

  for (const char* name : {"gfx.main_menu.mainMenuSheet", "gfx.parent_zone.arrow", "gfx.more_apps.moreAppsSheet",
                           "gfx.parent_zone.parentZoneSheet", "gfx.parent_zone.parentZoneSheet2", "gfx.puzzleSheet"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SheetPair::load(name));
  }
  auto menu = SheetDescription::load("gfx.main_menu.mainMenuSheet");
  ASSERT_TRUE(menu);
  const char* order[] = {"animals", "b_more_apps", "b_parent_settings", "bg", "colors", "letters", "logo", "music",
                         "numbers", "shapes", "shapes2", "shelf", "sports", "tracing", "vehicles"};
  // The 15 names are listed in frame order, and i + 1 turns the array index into a frame number.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(menu->getFrameIndex(order[i]), i + 1) << order[i];
  // The pair is a temporary and gone by the next line, so the picture must go on working without
  // it.
  auto shelf = SheetPair::load("gfx.main_menu.mainMenuSheet").frame("shelf");
  ASSERT_TRUE(shelf);
  EXPECT_DOUBLE_EQ(shelf->width, 683);
  EXPECT_DOUBLE_EQ(shelf->height, 62);
}
