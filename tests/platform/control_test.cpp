/*
 * Drives a headless host through runControl, which reads text commands from one stream and writes
 * a line of answer for each to another. The first test plays a whole script and checks the
 * answers, the scene tree, the screenshot and the clock. The second sends single lines to one host
 * through a small helper, first those that must be refused, then those that must be taken, so the
 * clock and the touch count carry over from line to line.
 */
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
  // Counts a touch once, when it ends: the tap command gives one and the began and ended pair of
  // touch 3 the other, hence 2 below.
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
  // Eleven commands go in and ten answers come out, as reading stops at quit. A fatal assertion,
  // because the lines below index up to l[9].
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
      // The position is the centre: a width of 40 at x 100 starts at 100 - 20 = 80.
      EXPECT_EQ(c["bounds"][0], 80);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(nlohmann::json::parse(l[7])["current"], "");
  EXPECT_EQ(l[8], "ok " + shot);
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(l[9], "ok");
  EXPECT_EQ(taps, 2);
  // The first advance accounts for 100 ms and the commands between it and quit for the other 50;
  // the last advance would make it 155.
  EXPECT_DOUBLE_EQ(host->now(), 150);  // nothing after quit ran
  std::filesystem::remove(shot);
}

// Each line alone; its one answer.
std::string answer(HeadlessHost& host, const std::string& line) {
  // The stream ends after this line, so runControl returns without needing a quit.
  std::istringstream in(line + "\n");
  std::ostringstream out;
  runControl(host, in, out);
  return out.str();
}

TEST_F(ControlTest, NumbersMustBeWholeWordsWithinTheirRange) {
  int touches = 0;
  engine().input().addScreenListener([&](const TouchEvent&) {
    ++touches;
    return true;
  });
  const std::string ms = "from 0 to 3600000", at = "from -1000000 to 1000000";
  // A word that is no number, or a wrong count of words, gets the usage. A number beyond its
  // limits gets the range and is repeated as it was typed, even 1e400, which no double can hold.
  struct Case {
    const char* line;
    std::string answer;
  } refused[] = {
      {"advance 10abc", "error usage: advance MS"},
      {"advance 0x10", "error usage: advance MS"},
      {"advance 10 20", "error usage: advance MS"},
      {"advance", "error usage: advance MS"},
      {"advance +5", "error usage: advance MS"},
      {"advance nan", "error usage: advance MS"},
      {"advance -1", "error out of range: MS -1, " + ms},
      {"advance 3600000.5", "error out of range: MS 3600000.5, " + ms},
      {"advance 1e21", "error out of range: MS 1e21, " + ms},
      {"advance 1e400", "error out of range: MS 1e400, " + ms},
      {"advance inf", "error out of range: MS inf, " + ms},
      {"touch 1 began 10 10 5", "error usage: touch ID began|moved|ended|cancelled X Y"},
      {"touch 1.5 began 10 10", "error usage: touch ID began|moved|ended|cancelled X Y"},
      {"touch 1 hover 10 10", "error usage: touch ID began|moved|ended|cancelled X Y"},
      {"touch 1 began 10 1O", "error usage: touch ID began|moved|ended|cancelled X Y"},
      {"touch 0 began 10 10", "error out of range: ID 0, from 1 to 2147483647"},
      {"touch 99999999999 began 10 10", "error out of range: ID 99999999999, from 1 to 2147483647"},
      {"touch 1 began 1e7 10", "error out of range: X 1e7, " + at},
      {"tap 10", "error usage: tap X Y"},
      {"tap 10 10 10", "error usage: tap X Y"},
      {"tap 10 -inf", "error out of range: Y -inf, " + at},
      {"drag 0 0 10 10 100 7", "error usage: drag X0 Y0 X1 Y1 MS"},
      {"drag 0 0 1e300 10 100", "error out of range: X1 1e300, " + at},
      {"drag 0 0 10 10 1e21", "error out of range: MS 1e21, " + ms},
      {"quit now", "error usage: quit"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(answer(*host, c.line), c.answer + "\n");
  }
  EXPECT_EQ(host->now(), 0) << "a refused command runs nothing";
  EXPECT_EQ(touches, 0);

  // The order of the rows matters, as advance answers with the clock and not with the step: 0.5,
  // then 1000 more is 1000.5, then 3600000 more is 3601000.5. Values exactly on a limit are
  // accepted.
  Case taken[] = {
      {"advance 0", "ok 0"},
      {"advance 0.5", "ok 0.5"},
      {"advance 1e3", "ok 1000.5"},
      {"advance 3600000", "ok 3601000.5"},
      {"touch 7 began -10.5 2e2", "ok"},
      {"touch 7 ended 1000000 -1000000", "ok"},
      {"drag 0 0 10 10 0", "ok"},
      {"quit", "ok"},
  };
  for (const Case& c : taken) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(answer(*host, c.line), c.answer + "\n");
  }
  // Two come from touch 7, and the drag gives the other three although it lasts 0 ms.
  EXPECT_EQ(touches, 5);
}
