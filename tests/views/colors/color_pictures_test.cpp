/*
 * Checks what survives when the colour picture table is loaded from damaged JSON. Each case writes
 * its text to the table's file, loads it and looks pictures up by colour and number. The console
 * line count tells whether the load complained.
 */
#include "views/color_pictures.h"

#include <gtest/gtest.h>

#include "shell/components/components_fixture.h"

namespace views {
namespace {

using ColorPicturesTable = components::ComponentsTest;

// A broken record costs its own picture only; a table that does not decode costs all, with a line.
TEST_F(ColorPicturesTable, KeepsWhatIsWholeOfATable) {
  struct Case {
    const char* text;
    bool anyPicture;
  };
  const Case cases[] = {
      {R"({"red": [{"path": "gfx/colors/redSplash.png", "width": 535, "height": 549},
                   {"path": 7, "width": 400, "height": 359},
                   {"path": "gfx/colors/redBalloon.png", "height": 382},
                   "apple",
                   {"path": "gfx/colors/strawberry.png", "width": 352, "height": 341}],
           "blue": "nothing"})",
       true},
      {"[1, 2, 3]", false},
      {"{\"red\": [", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    res.put(ColorPictures::kFile, c.text);
    size_t lines = consoleLines();
    auto table = ColorPictures::load();
    EXPECT_EQ(table.empty(), !c.anyPicture);
    if (!c.anyPicture) {
      EXPECT_EQ(consoleLines(), lines + 1);
      continue;
    }
    const ColorPicture* splash = table.find("red", 1);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->path, "gfx/colors/redSplash.png");
    EXPECT_EQ(splash->width, 535);
    EXPECT_EQ(splash->height, 549);
    // Numbers start at 1 and a broken record keeps its place: red's second (path is a number),
    // third (no width) and fourth (a bare string) give null, so the strawberry stays at 5 instead
    // of moving up to 2. 0 and 6 lie outside the list.
    for (int n : {0, 2, 3, 4, 6}) EXPECT_EQ(table.find("red", n), nullptr) << n;
    ASSERT_NE(table.find("red", 5), nullptr);
    EXPECT_EQ(table.find("red", 5)->path, "gfx/colors/strawberry.png");
    EXPECT_EQ(table.find("blue", 1), nullptr);
    EXPECT_EQ(table.find("green", 1), nullptr);
  }
}

}  // namespace
}  // namespace views
