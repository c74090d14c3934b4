/*
 * Checks the stroke geometry behind the tracing levels, the parsing of level records and the way
 * the pointer follows a finger. Most tests run a table of cases with hand-worked results through
 * one function. The spline tests first build a stroke from bare points and pass it through
 * completeSpline, because splinePoint reads the path fractions that this call fills in. The follow
 * tests share a straight line of 400 units, on which a share of the path turns easily into units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "views/tracing_levels.h"
#include "views/tracing_strokes.h"

namespace {

namespace tr = views::tracing;

tr::TracingStroke spline(std::vector<tr::Vec> points) {
  tr::TracingStroke s;
  s.type = tr::TracingStroke::Type::Bezier;
  // The distance field starts out empty; completeSpline gives each point its share of the path
  // length.
  for (tr::Vec p : points) s.pts.push_back({p.x, p.y, std::nullopt});
  return s;
}

// A spline already in content units: completed on a canvas that maps design units onto themselves.
tr::TracingStroke completed(std::vector<tr::Vec> points) {
  tr::TracingStroke s = spline(std::move(points));
  // With the design canvas as the content area and scale 1 the points keep their coordinates, so
  // tests can state results in the numbers they passed in.
  tr::completeSpline(s, tr::kCanvasWidth, tr::kCanvasHeight, 1);
  return s;
}

TEST(TracingGeometry, CanvasFitsEveryContentAreaAndCentres) {
  struct Case {
    double w, h, scale;
    tr::Vec design, content;
  };
  // The smaller of the two ratios wins: for 570 x 320, 320 / 384 = 0.8333 is below 570 / 683 =
  // 0.8346, so the height limits and the spare width is split into two margins of about 0.42.
  const Case cases[] = {
      {570, 320, 320.0 / 384, {341.5, 192}, {285, 160}},          // height limits, centre to centre
      {570, 320, 320.0 / 384, {0, 0}, {285 - 341.5 * 320 / 384, 0}},  // a margin left and right
      {512, 384, 512.0 / 683, {683, 384}, {512, 192 + 192 * 512.0 / 683}},  // width limits
      {683, 384, 1, {151, 89}, {151, 89}},
  };
  for (const Case& c : cases) {
    // Names the failing content area, since the checks below print only the coordinates.
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_DOUBLE_EQ(tr::canvasScale(c.w, c.h), c.scale);
    tr::Vec p = tr::designToContent(c.design, c.w, c.h, c.scale);
    EXPECT_NEAR(p.x, c.content.x, 1e-9);
    EXPECT_NEAR(p.y, c.content.y, 1e-9);
  }
}

TEST(TracingGeometry, LinePointRunsOnPastTheEnd) {
  struct Case {
    double t, x, y;
  };
  // The point is start + t * (end - start) with no clamp on t: 1.2 gives x = 10 + 1.2 * 100 = 130
  // and y = 20 + 1.2 * 50 = 80.
  const Case cases[] = {{0, 10, 20}, {1, 110, 70}, {0.5, 60, 45}, {1.2, 130, 80}, {0.0001, 10.01, 20.005}};
  for (const Case& c : cases) {
    tr::Vec p = tr::linePoint(10, 20, 110, 70, c.t);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.t;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.t;
  }
}

TEST(TracingGeometry, CompletingASplineMeasuresThePolygonOnce) {
  // Design points on a 683 x 384 canvas drawn on 570 x 320: every length shrinks by 320 / 384.
  tr::TracingStroke s = spline({{100, 100}, {130, 140}, {130, 190}, {230, 190}});
  const double k = 320.0 / 384;
  tr::completeSpline(s, 570, 320, k);
  // The sides are 50 (a 30-40-50 triangle), 50 and 100, so 200 design units, or 166.67 after
  // scaling. The shares below are running sums over the total, 50 / 200 = 0.25 and 100 / 200 =
  // 0.5, and do not depend on the scale.
  EXPECT_NEAR(s.len, 200 * k, 1e-9);
  const double dis[] = {0, 0.25, 0.5, 1};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(*s.pts[i].dis, dis[i], 1e-12) << i;
  tr::Vec first = tr::designToContent({100, 100}, 570, 320, k);
  EXPECT_DOUBLE_EQ(s.pts[0].x, first.x);
  EXPECT_DOUBLE_EQ(s.pts[0].y, first.y);

  // A second start of the level finds the record completed and leaves it in content units.
  tr::TracingStroke again = s;
  // Scaling the points a second time would shrink and shift the stroke, so a repeated call has to
  // change neither points, shares nor length.
  tr::completeSpline(again, 570, 320, k);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(again.pts[i].x, s.pts[i].x);
    EXPECT_DOUBLE_EQ(again.pts[i].y, s.pts[i].y);
    EXPECT_DOUBLE_EQ(*again.pts[i].dis, *s.pts[i].dis);
  }
  EXPECT_DOUBLE_EQ(again.len, s.len);
}

TEST(TracingGeometry, SplinePassesThroughItsPointsAndRunsOnPastTheLast) {
  tr::TracingStroke s = completed({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
  struct Case {
    double d, x, y;
  };
  const Case cases[] = {
      {0, 0, 0},          {1.0 / 3, 100, 0}, {2.0 / 3, 100, 100},
      {1, 200, 100},      // the last point, reached through the last segment
      {0.5, 100, 50},     // the middle segment is symmetric about its middle
  };
  for (const Case& c : cases) {
    tr::Vec p = tr::splinePoint(s.pts, c.d);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.d;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.d;
  }
  // Past the end the last segment's cubic goes on (p3 = p2 there), at u of 1 or more.
  tr::Vec past = tr::splinePoint(s.pts, 1.1);
  // The three sides are 100 long each, so the last segment starts at 2/3 and spans 1/3: 1.1 gives
  // u = (1.1 - 2/3) / (1/3) = 1.3.
  tr::Vec expected = tr::drawCatmullSpline({100, 0}, {100, 100}, {200, 100}, {200, 100}, 1.3);
  EXPECT_NEAR(past.x, expected.x, 1e-9);
  EXPECT_NEAR(past.y, expected.y, 1e-9);
}

TEST(TracingGeometry, TwoPointSplineIsStraightButNotEvenlyPaced) {
  tr::TracingStroke s = completed({{0, 0}, {100, 0}});
  struct Case {
    double d, x;
  };
  // With p0 = p1 and p3 = p2: x = 100 (u/2 + 3u^2/2 - u^3).
  const Case cases[] = {{0, 0}, {0.25, 20.3125}, {0.5, 50}, {0.75, 79.6875}, {1, 100}};
  // At 0.25 the terms are 0.125 + 0.09375 - 0.015625 = 0.203125, so x is 20.3125 and not 25: the
  // point starts slowly, is fastest in the middle and slows down again.
  for (const Case& c : cases) {
    tr::Vec p = tr::splinePoint(s.pts, c.d);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.d;
    EXPECT_NEAR(p.y, 0, 1e-12) << c.d;
  }
}

TEST(TracingGeometry, CatmullSegmentEndsAtItsInnerPoints) {
  const tr::Vec p0{-40, 7}, p1{0, 0}, p2{50, 30}, p3{90, -10};
  struct Case {
    double u;
    tr::Vec at;
  };
  const Case cases[] = {{0, p1}, {1, p2}};
  // The outer points p0 and p3 shape the curve but are not on it; neighbouring segments join
  // without a gap because each one meets p1 at u = 0 and p2 at u = 1.
  for (const Case& c : cases) {
    tr::Vec p = tr::drawCatmullSpline(p0, p1, p2, p3, c.u);
    EXPECT_NEAR(p.x, c.at.x, 1e-12);
    EXPECT_NEAR(p.y, c.at.y, 1e-12);
  }
  // Halfway: (p1 + p2) / 2 + ((p1 - p0) + (p2 - p3)) / 16, from the formula at u = 1/2.
  tr::Vec mid = tr::drawCatmullSpline(p0, p1, p2, p3, 0.5);
  // In x the pulls of the two outer points cancel out; in y they leave 33 / 16, so the curve
  // passes at 17.0625 instead of 15.
  EXPECT_NEAR(mid.x, 25 + (40 - 40) / 16.0, 1e-12);
  EXPECT_NEAR(mid.y, 15 + (-7 + 40) / 16.0, 1e-12);
}

TEST(TracingGeometry, GuideStepsAndPeriods) {
  struct Case {
    double lengthInContent;
    int n;
    double periodMs;
  };
  const Case cases[] = {
      {404 * 320.0 / 384, 134, 10},  // the horizontal level's first stroke on 570 x 320
      {100, 40, 35},
      {2.5, 1, 1400},
      {1000, 400, 3},  // shorter than a frame: the timers still fire n + 4 times, several a frame
  };
  for (const Case& c : cases) {
    // One step is the share of the stroke that 50 units cover. The counts in the table match one
    // guide step for 2.5 units, rounded down: 336.67 / 2.5 = 134.67 gives 134, and the period 1400
    // / 134 = 10.45 gives 10.
    const double step = 50 / c.lengthInContent;
    int n = tr::guideSteps(step);
    EXPECT_EQ(n, c.n) << c.lengthInContent;
    EXPECT_EQ(tr::guidePeriodMs(n), c.periodMs) << c.lengthInContent;
  }
}

TEST(TracingLevels, RecordsThatBreakTheFormAreLeftOutWithTheirReason) {
  const char* good =
      R"({"clip_bg": "a.png", "fit_bg": "b.png", "fit_w": 10, "fit_h": 10, "fit_scale": 2, "fit_x": 0, "fit_y": 0,
          "lines": [{"type": "straight", "beg_x": 1, "beg_y": 2, "end_x": 3, "end_y": 4,
                     "color": {"r": 1, "g": 2, "b": 3}, "bg_color": {"r": 4, "g": 5, "b": 6}}]})";
  struct Case {
    const char* name;
    const char* patch;  // merged over the good record
    const char* reason;
  };
  const Case cases[] = {
      {"onePoint", R"({"lines": [{"type": "bezier", "pts": [{"x": 1, "y": 1}], "color": {"r": 0, "g": 0, "b": 0},
                       "bg_color": {"r": 0, "g": 0, "b": 0}}]})", "at least two"},
      {"repeated", R"({"lines": [{"type": "bezier", "pts": [{"x": 1, "y": 1}, {"x": 1, "y": 1}, {"x": 5, "y": 1}],
                       "color": {"r": 0, "g": 0, "b": 0}, "bg_color": {"r": 0, "g": 0, "b": 0}}]})", "consecutive"},
      {"zeroLength", R"({"lines": [{"type": "straight", "beg_x": 1, "beg_y": 2, "end_x": 1, "end_y": 2,
                       "color": {"r": 0, "g": 0, "b": 0}, "bg_color": {"r": 0, "g": 0, "b": 0}}]})", "two different ends"},
      {"kind", R"({"lines": [{"type": "arc", "color": {"r": 0, "g": 0, "b": 0}, "bg_color": {"r": 0, "g": 0, "b": 0}}]})", "\"type\""},
      {"channel", R"({"lines": [{"type": "straight", "beg_x": 1, "beg_y": 2, "end_x": 3, "end_y": 4,
                     "color": {"r": 256, "g": 0, "b": 0}, "bg_color": {"r": 0, "g": 0, "b": 0}}]})", "0..255"},
      {"noLines", R"({"lines": []})", "at least one"},
      {"zoom", R"({"fit_scale": 0})", "above 0"},
      {"picture", R"({"clip_bg": 3})", "clip_bg"},
  };
  nlohmann::json doc = nlohmann::json::object();
  doc["fine"] = nlohmann::json::parse(good);
  for (const Case& c : cases) {
    // Parsed anew for each case, so that one patch does not carry over into the next record.
    nlohmann::json rec = nlohmann::json::parse(good);
    // A merge patch replaces arrays whole, so a patch with "lines" drops the good stroke, while
    // one with "fit_scale" changes that value alone.
    rec.merge_patch(nlohmann::json::parse(c.patch));
    doc[c.name] = rec;
  }
  std::vector<std::string> errors;
  tr::LevelTable table = tr::parseTracingLevels(doc, &errors);
  // An assertion and not an expectation, because the next lines read the first entry of the table.
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.begin()->first, "fine");
  EXPECT_FALSE(table.begin()->second.alpha);
  // One message for each broken record: the count here, together with the search by name below,
  // rules out both a missing and an extra one.
  ASSERT_EQ(errors.size(), std::size(cases));
  for (const Case& c : cases) {
    bool found = false;
    // Messages are found by their "name: " prefix, not by position, since the JSON object need not
    // keep the order of the cases.
    for (const auto& e : errors)
      if (e.rfind(std::string(c.name) + ": ", 0) == 0) {
        found = true;
        EXPECT_NE(e.find(c.reason), std::string::npos) << e;
      }
    EXPECT_TRUE(found) << c.name;
  }
}

}  // namespace

namespace {

// A straight stroke of 400 content units along x: a step of one eighth.
std::shared_ptr<tr::InkLine> straight400() {
  auto line = std::make_shared<tr::InkLine>();
  line->beg_x = 0, line->beg_y = 0, line->end_x = 400, line->end_y = 0;
  line->func = &tr::linePoint;
  // A fraction k from followFraction moves the pointer by step * k, so k = 1 would be 50 units and
  // k = 0.6 is 30.
  line->step = 50.0 / 400;
  return line;
}

// Squared distance, the form in which followFraction takes the finger's distance from the pointer.
double d2(double x, double y, tr::Vec p) { return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y); }

TEST(TracingFollow, OnlyAPointAheadStrictlyCloserMovesThePointer) {
  auto line = straight400();
  struct Case {
    const char* what;
    double progress, x, y, k;
  };
  // The fractions are multiples of 0.05, which is 2.5 units here. For the finger at 201.25 the
  // pointer at 200 and the first sample at 202.5 are both 1.25 away, so the tie leaves the pointer
  // where it is.
  const Case cases[] = {
      {"40 ahead: the farthest sample, 30 units", 0, 40, 0, 0.6},
      {"8 ahead: the sample nearest the finger, 7.5 on", 0.25, 108, 0, 0.15},
      {"behind", 0.5, 180, 0, 0},
      {"beside, a little ahead", 0.5, 210, 25, 0.2},
      {"straight beside: every sample is farther", 0.5, 200, 25, 0},
      {"as close as the first sample: not strictly closer", 0.5, 201.25, 0, 0},
      {"20 beyond the end at 0.95: capped to 0.1", 0.95, 420, 0, 0.1},
      {"on the end at 0.9: 0.15 from the cap", 0.9, 400, 0, 0.15},
  };
  for (const Case& c : cases) {
    tr::Vec at = line->point(c.progress);
    EXPECT_NEAR(tr::followFraction(*line, c.progress, c.x, c.y, d2(c.x, c.y, at)), c.k, 1e-9) << c.what;
  }
}

TEST(TracingFollow, PointerSlowsDownAndReachesTheEndOnTheSixthEvent) {
  auto line = straight400();
  // The huge first value of moved lets the first event pass the check that each move is shorter
  // than the one before.
  double progress = 0.95, moved = 1e9;
  const double fx = 420, fy = 0;  // held 20 units beyond the end, on the stroke's line
  for (int event = 1; event <= 6; ++event) {
    double k = tr::followFraction(*line, progress, fx, fy, d2(fx, fy, line->point(progress)));
    // The first event gives 0.95 + 0.125 * 0.1 = 0.9625, which is 5 units. The limit of 1 keeps
    // the pointer from running past the end with the finger.
    double next = std::min(1.0, progress + line->step * k);
    double units = (next - progress) * 400;
    if (event == 1) { EXPECT_NEAR(units, 5, 1e-9); }
    EXPECT_LT(units, moved) << event;
    moved = units;
    progress = next;
    if (event < 6) { EXPECT_LT(progress, 1) << event; }
  }
  // Compared exactly: the end counts as reached at 1 itself, not just below it.
  EXPECT_EQ(progress, 1);
}

}  // namespace
