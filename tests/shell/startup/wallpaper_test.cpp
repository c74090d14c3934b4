/*
 * Lays the wallpaper on headless screens of eight shapes and checks its scale, its place and the
 * area it covers. Each case brings up its own host, because the visible area it is measured
 * against comes from the running display. The scale is compared with the table first, then the
 * bounds are checked against the display itself, so the expected numbers and the geometry have to
 * agree.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "shell/wallpaper.h"

namespace {

TEST(WallpaperTest, CoversTheVisibleAreaUpToTwoAndAQuarterToOneAndIsLeftAloneWhereItAlreadyDoes) {
  struct Case {
    double contentW, contentH;
    int pixelsW, pixelsH;  // landscape
    double scale;
  };
  for (Case c : {Case{480, 320, 960, 640, 1},          // as laid out: 640 x 384 covers
                 {568, 320, 1136, 640, 1},             // 16:9, covered by its own size
                 {512, 384, 2048, 1536, 1},            // 4:3
                 {570, 320, 1920, 1080, 1},            // 16:9 wide class
                 {568, 320, 2436, 1125, 2436.0 / 1125 * 320 / 640},  // 19.5:9 phone
                 {570, 320, 2400, 1080, 2400.0 / 1080 * 320 / 640},  // 20:9 phone
                 {512, 384, 2436, 1125, 2436.0 / 1125 * 384 / 640},
                 {570, 320, 3200, 1000, 2.25 * 320 / 640}}) {        // wider than 2.25:1: no further
    SCOPED_TRACE(testing::Message() << c.contentW << "x" << c.contentH << " on " << c.pixelsW << "x" << c.pixelsH);
    pf::ScreenSetup s;
    s.contentWidth = c.contentW;
    s.contentHeight = c.contentH;
    s.pixelWidth = c.pixelsW;
    s.pixelHeight = c.pixelsH;
    if (const char* r = std::getenv("LL_RESOURCES")) s.resources = r;
    pf::HeadlessHost host(s);
    auto wallpaper = shell::layWallpaper();
    const pf::Display& d = pf::display();
    EXPECT_EQ(wallpaper->width, 640);
    EXPECT_EQ(wallpaper->height, 384);
    EXPECT_NEAR(wallpaper->xScale, c.scale, 1e-9);
    EXPECT_EQ(wallpaper->xScale, wallpaper->yScale);
    EXPECT_EQ(wallpaper->x, c.contentW / 2);
    EXPECT_EQ(wallpaper->y, c.contentH / 2);
    // The first child is the rearmost one, so nothing on the stage lies behind the wallpaper.
    EXPECT_EQ(host.engine().stage()->children().front(), wallpaper);
    pf::Bounds b = wallpaper->contentBounds();
    // At 3200x1000 a visible height of 320 caps the width at 720, so left is 285 - 360 = -75, and
    // a wallpaper 640 * 1.125 = 720 wide just reaches both edges.
    double visibleW = std::min(d.visibleWidth(), 2.25 * d.visibleHeight());
    double left = c.contentW / 2 - visibleW / 2;
    EXPECT_LE(b.xMin, left + 1e-9);
    EXPECT_GE(b.xMax, left + visibleW - 1e-9);
    EXPECT_LE(b.yMin, d.screenOriginY() + 1e-9);
    EXPECT_GE(b.yMax, d.screenOriginY() + d.visibleHeight() - 1e-9);
  }
}

}  // namespace
