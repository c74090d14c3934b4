/*
 * Asks a display for picture sizes by resource path, catching log lines in a local list to count
 * the reports for each unreadable file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/log.h"
#include "support/temp_folder.h"

namespace {

TEST(PictureSizeTest, TheBaseFilesOwnSizeOrNothingReportedOnce) {
  testsupport::TempFolder res;
  res.putPicture("gfx/wide.png", 120, 40, {});
  res.putPicture("gfx/wide@2x.png", 240, 80, {});
  res.put("gfx/broken.png", "\\x89PNG\\r\\n\\x1a\\n but nothing after");
  res.put("gfx/text.png", "not a picture");
  pf::Display d;
  d.resourceRoot = res.path();
  d.configure(480, 320, 1920, 1280);  // a scale that takes the @2x twins: the size is still the base file's
  std::vector<std::string> lines;
  pf::setLogSink([&](const std::string& l) { lines.push_back(l); });

  auto wide = d.pictureSize("gfx/wide.png");
  ASSERT_TRUE(wide);
  // The twin is 240 x 80, so an answer taken from it would fail here.
  EXPECT_EQ(wide->width, 120);
  EXPECT_EQ(wide->height, 40);
  for (const char* bad : {"gfx/missing.png", "gfx/broken.png", "gfx/text.png"}) {
    SCOPED_TRACE(bad);
    lines.clear();
    EXPECT_FALSE(d.pictureSize(bad));
    // The second call fails as well but adds no line, so the list still holds one.
    EXPECT_FALSE(d.pictureSize(bad));
    EXPECT_EQ(lines, std::vector<std::string>{std::string("cannot read the size of the picture ") + bad});
  }
  // The sink writes to the local list, so it must not outlive it.
  pf::setLogSink(nullptr);
}

}  // namespace
