/*
 * Maps a device model and pixel size to one of five display rows and checks the content size,
 * picture scale thresholds and notification types of each. The table at the end feeds one
 * parameterised test.
 */
#include <gtest/gtest.h>

#include "shell/display_config.h"

namespace {

struct DeviceCase {
  const char* model;
  int pixelWidth, pixelHeight;
  int row;
  double contentWidth, contentHeight, twin2xFrom;
  // GoogleTest finds this by argument lookup and uses it to name the device in a failure instead
  // of dumping raw bytes.
  friend void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << '"' << c.model << "\" " << c.pixelWidth << "x" << c.pixelHeight;
  }
};

class DisplayConfigTable : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DisplayConfigTable, PicksTheRowOfTheDeviceClass) {
  const DeviceCase& c = GetParam();
  shell::DisplayConfig d = shell::chooseDisplayConfig(c.model, c.pixelWidth, c.pixelHeight);
  EXPECT_EQ(d.row, c.row);
  EXPECT_EQ(d.contentWidth, c.contentWidth);
  EXPECT_EQ(d.contentHeight, c.contentHeight);
  EXPECT_EQ(d.twin2xFrom, c.twin2xFrom);
  EXPECT_EQ(d.twin4xFrom, 3);
  std::vector<std::string> apple{"badge", "sound", "alert"};
  // Only row 4 has no notification types; row 5, though also for other devices, keeps the list.
  EXPECT_EQ(d.notificationTypes, c.row == 4 ? std::vector<std::string>{} : apple);
}

// Names starting with "iP" go by model, then by whether the longer side exceeds 960: "iPAD" fails
// the iPad test, but 1136 puts it in row 2. Others go by the ratio of long to short side: 1280/720
// is about 1.78 and gives row 4, 1280/800 is 1.6 and gives row 5. A size of 0 by 0 also ends in
// row 5.
INSTANTIATE_TEST_SUITE_P(
    Devices, DisplayConfigTable,
    ::testing::Values(
        DeviceCase{"iPad3,4", 1536, 2048, 1, 512, 384, 1.5},
        // The ratio of an "iP" device never matters: a tall iPad is still an iPad.
        DeviceCase{"iPad13,1", 1170, 2532, 1, 512, 384, 1.5},
        DeviceCase{"iPhone5,1", 640, 1136, 2, 568, 320, 1.5},
        // More than 960, not 960 or more.
        DeviceCase{"iPhone4,1", 640, 960, 3, 480, 320, 1.5},
        DeviceCase{"iPhone4,1", 640, 961, 2, 568, 320, 1.5},
        DeviceCase{"iPod5,1", 640, 1136, 2, 568, 320, 1.5},
        DeviceCase{"iPhone1,1", 320, 480, 3, 480, 320, 1.5},
        DeviceCase{"iPhone10,3", 1125, 2436, 2, 568, 320, 1.5},
        // The model test is case-sensitive: these are other devices.
        DeviceCase{"ipad", 1536, 2048, 5, 512, 320, 2},
        DeviceCase{"IPhone", 720, 1280, 4, 570, 320, 2},
        DeviceCase{"iPAD", 640, 1136, 2, 568, 320, 1.5},
        DeviceCase{"Nexus 5", 720, 1280, 4, 570, 320, 2},
        DeviceCase{"Nexus 7", 800, 1280, 5, 512, 320, 2},
        DeviceCase{"Kindle Fire", 600, 1024, 5, 512, 320, 2},
        // Right at 1.72 is not more than 1.72.
        DeviceCase{"Edge", 1000, 1720, 5, 512, 320, 2},
        DeviceCase{"Edge", 1000, 1721, 4, 570, 320, 2},
        // Landscape-sense input reads the same.
        DeviceCase{"Nexus 5", 1280, 720, 4, 570, 320, 2},
        DeviceCase{"iPhone5,1", 1136, 640, 2, 568, 320, 1.5},
        DeviceCase{"Desktop", 0, 0, 5, 512, 320, 2}));

}  // namespace
