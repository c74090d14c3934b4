#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/headless/control.h"
#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

using ControlTest = HostTest;

TEST_F(ControlTest, RoundTrip) {
  auto r = RectObject::create(40, 40, Color{255, 0, 0, 255});
  r->name = "target";
  r->setPosition(100, 100);
  engine().stage()->insert(r);
  int taps = 0;
  r->setTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) ++taps;
    return true;
  });
  auto shot = (std::filesystem::temp_directory_path() / "control_test_shot.png").string();
  std::istringstream in("advance 100\ntap 100 100\ntouch 3 began 100 100\ntouch 3 ended 100 100\n"
                        "key back up\nbogus\ndump\nscene\nshot " + shot + "\nquit\nadvance 5\n");
  std::ostringstream out;
  EXPECT_EQ(runControl(*host, in, out), 0);
  std::istringstream lines(out.str());
  std::vector<std::string> l;
  for (std::string s; std::getline(lines, s);) l.push_back(s);
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[0], "ok 100");
  EXPECT_EQ(l[1], "ok");
  EXPECT_EQ(l[4], "ok passed");
  EXPECT_EQ(l[5], "error unknown command bogus");
  auto tree = nlohmann::json::parse(l[6]);
  EXPECT_EQ(tree["name"], "stage");
  bool found = false;
  for (auto& c : tree["children"])
    if (c["name"] == "target") {
      found = true;
      EXPECT_EQ(c["x"], 100);
      EXPECT_EQ(c["bounds"][0], 80);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(nlohmann::json::parse(l[7])["current"], "");
  EXPECT_EQ(l[8], "ok " + shot);
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(l[9], "ok");
  EXPECT_EQ(taps, 2);
  EXPECT_DOUBLE_EQ(host->now(), 150);  // nothing after quit ran
  std::filesystem::remove(shot);
}
