/*
 * Drives two advert services, one that simulates answers and one that records calls, on a clock
 * the tests move by hand. A test registers listeners with init, picks a provider with setCurrent,
 * asks with show and then moves the time on. Answers arrive only from inside update, where a
 * listener files them under its provider's name together with the time. Since the service and the
 * listeners share one clock value, the tests can tell exactly when an answer came and that none
 * came early.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/headless/recording_advert_service.h"
#include "platform/log.h"
#include "platform/sdl/simulated_advert_service.h"

using namespace pf;

namespace {

// An answer with the fixture's time when the listener ran, which is the time given to the update
// that delivered it.
struct Heard {
  double at;
  AdvertEvent event;
};

// Not a gtest fixture by itself: the test classes inherit it beside ::testing::Test, so one clock
// and one map of answers serve either kind of service.
template <class S>
class AdvertFixture {
 protected:
  void advance(S& s, double ms) {
    // The clock moves before update runs, so a listener called from inside it stamps the new time,
    // not the old one.
    now += ms;
    s.update(now);
  }
  AdvertListener listener(const char* name) {
    // Only the pointer to the name is captured, so it must outlive the service; the tests pass
    // string literals.
    return [this, name](const AdvertEvent& e) { heard[name].push_back({now, e}); };
  }
  double now = 0;
  // Looking up a name with [] adds an empty list, so heard.empty() proves silence only before the
  // first such lookup.
  std::map<std::string, std::vector<Heard>> heard;
};

class SimulatedAdvertTest : public ::testing::Test, public AdvertFixture<SimulatedAdvertService> {};

TEST_F(SimulatedAdvertTest, AnswerComesFromALaterUpdate) {
  SimulatedAdvertService ads(false);
  ads.init("admob", "unit-banner", listener("admob"));
  ads.setCurrent("admob");
  advance(ads, 1000);
  ads.show("banner", 0, 0, "unit-banner");
  EXPECT_TRUE(heard.empty()) << "answered inside show()";
  // The request was made at 1000, so this reaches 1299, one short of the 300 ms the answer takes;
  // the next step lands on 1300.
  advance(ads, 299);
  EXPECT_TRUE(heard.empty());
  advance(ads, 1);
  ASSERT_EQ(heard["admob"].size(), 1u);
  const auto& h = heard["admob"][0];
  EXPECT_EQ(h.at, 1300);
  EXPECT_EQ(h.event.provider, "admob");
  EXPECT_EQ(h.event.type, "banner");
  EXPECT_FALSE(h.event.isError);
  // A long wait afterwards shows that one show gives one answer and not a repeating one.
  advance(ads, 5000);
  EXPECT_EQ(heard["admob"].size(), 1u);
}

TEST_F(SimulatedAdvertTest, ErrorAnswerCarriesEveryField) {
  SimulatedAdvertService ads(true);
  ads.init("iads", "com.example.app", listener("iads"));
  ads.setCurrent("iads");
  ads.show("banner", 0, 0, "");
  advance(ads, 300);
  ASSERT_EQ(heard["iads"].size(), 1u);
  const auto& e = heard["iads"][0].event;
  EXPECT_TRUE(e.isError);
  EXPECT_FALSE(e.response.empty());
  auto fields = e.fields();
  ASSERT_GE(fields.size(), 4u);
  // The fields are checked by position, so their order is part of what the test fixes.
  EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"provider", "iads"}));
  EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"type", "banner"}));
  EXPECT_EQ(fields[2], (std::pair<std::string, std::string>{"isError", "true"}));
  EXPECT_EQ(fields[3].first, "response");
}

TEST_F(SimulatedAdvertTest, ListenerMayAskAgainAndHearsLater) {
  SimulatedAdvertService ads(true);
  ads.init("admob", "unit-banner", listener("admob"));
  // The fall-back the app makes: an "iads" error asks "admob" for a banner.
  ads.init("iads", "com.example.app", [&](const AdvertEvent& e) {
    heard["iads"].push_back({now, e});
    // The listener calls back into the service while update is delivering. The new request is made
    // at 300 and so is due at 600, not in the same update.
    ads.setCurrent("admob");
    ads.show("banner", 0, 0, "unit-banner");
  });
  ads.setCurrent("iads");
  ads.show("banner", 0, 0, "");
  advance(ads, 300);
  EXPECT_EQ(heard["iads"].size(), 1u);
  EXPECT_TRUE(heard["admob"].empty());
  advance(ads, 300);
  ASSERT_EQ(heard["admob"].size(), 1u);
  EXPECT_EQ(heard["admob"][0].at, 600);
}

TEST_F(SimulatedAdvertTest, UnknownOrUninitialisedProvidersAreIgnored) {
  std::vector<std::string> console;
  setLogSink([&](const std::string& l) { console.push_back(l); });
  SimulatedAdvertService ads(false);
  ads.init("othernet", "x", listener("othernet"));
  // The other case: a different name, for which this service had no init. The three calls must
  // leave at least three log lines between them.
  ads.setCurrent("admob");
  ads.show("banner", 0, 0, "unit");
  advance(ads, 1000);
  setLogSink(nullptr);
  EXPECT_TRUE(heard.empty());
  EXPECT_GE(console.size(), 3u);
}

class RecordingAdvertTest : public ::testing::Test, public AdvertFixture<RecordingAdvertService> {};

TEST_F(RecordingAdvertTest, LogsCallsWithTheCurrentProvider) {
  RecordingAdvertService ads;
  ads.init("iads", "com.example.app", listener("iads"));
  ads.init("admob", "unit-banner", listener("admob"));
  advance(ads, 16);
  ads.setCurrent("iads");
  ads.show("banner", 0, 0, "");
  ads.hide();
  ads.setCurrent("admob");
  ads.show("interstitial", 0, 0, "unit-inter");
  const auto& log = ads.log();
  // Each call makes one entry, in order: init at 0 and 1, setCurrent at 2 and 5, show at 3 and 6,
  // hide at 4.
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0].op, "init");
  EXPECT_EQ(log[0].id, "com.example.app");
  EXPECT_EQ(log[3].op, "show");
  EXPECT_EQ(log[3].provider, "iads");
  // show is given no time, so the entry carries that of the last update.
  EXPECT_EQ(log[3].timeMs, 16);
  EXPECT_EQ(log[4].op, "hide");
  // hide names no provider; the entry takes the one that was current at the call.
  EXPECT_EQ(log[4].provider, "iads");
  EXPECT_EQ(log[6].provider, "admob");
  EXPECT_EQ(log[6].type, "interstitial");
  EXPECT_EQ(log[6].id, "unit-inter");
  advance(ads, 10000);
  EXPECT_TRUE(heard.empty()) << "the recording backend answers only what a test injects";
}

TEST_F(RecordingAdvertTest, InjectedAnswerReachesItsProviderAtTheNextUpdate) {
  RecordingAdvertService ads;
  ads.init("iads", "com.example.app", listener("iads"));
  ads.init("admob", "unit-banner", [&](const AdvertEvent& e) {
    heard["admob"].push_back({now, e});
    // Injected while update is delivering at 116, so it must be held back and reach "iads" at 132.
    ads.inject({"iads", "banner", "late", false, {}});
  });
  advance(ads, 100);
  ads.inject({"admob", "banner", "no fill", true, {{"code", "3"}}});
  EXPECT_TRUE(heard.empty());
  advance(ads, 16);
  ASSERT_EQ(heard["admob"].size(), 1u);
  EXPECT_TRUE(heard["admob"][0].event.isError);
  EXPECT_EQ(heard["admob"][0].event.fields().back(), (std::pair<std::string, std::string>{"code", "3"}));
  EXPECT_TRUE(heard["iads"].empty()) << "injected inside a listener: waits for the next update";
  advance(ads, 16);
  ASSERT_EQ(heard["iads"].size(), 1u);
  EXPECT_EQ(heard["iads"][0].at, 132);
  // The log holds answers as well as calls, so the last entry is the injected one.
  EXPECT_EQ(ads.log().back().op, "event");
  EXPECT_EQ(ads.log().back().response, "late");
}

}  // namespace
