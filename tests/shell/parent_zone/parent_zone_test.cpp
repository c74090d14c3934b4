/*
 * Drives the parent zone with taps and keys and checks what it shows, saves, plays and asks of the
 * native services. A test first puts its input into `res` or `config` and then calls `enter`,
 * which starts the app anew from it; later changes go straight into `app()`. Results are read from
 * scene objects found by name, from the saved record and from the logs of the recording services.
 * Since each `enter` replaces the host and the scene, objects must be looked up again after it.
 */
#include <gtest/gtest.h>

#include "parent_zone_fixture.h"
#include "platform/input.h"
#include "shell/font_table.h"

namespace {

using pztest::ParentZoneTest;
using shell::app;
using shell::GameKey;

TEST_F(ParentZoneTest, NothingDoneShowsTenRowsOfZeroWithoutBarsAndTheFirstFiveVisible) {
  enter();
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("row " + std::to_string(n));
    EXPECT_EQ(desc(n), "0%");
    // The bar exists even at zero and is merely hidden, so it has to be checked before its
    // visibility is read.
    ASSERT_TRUE(zone->row(n)->bar());
    EXPECT_FALSE(zone->row(n)->bar()->isVisible);
    // Rows outside the window are also built from the start; they have alpha 0 instead of being
    // absent.
    EXPECT_EQ(zone->row(n)->alpha, n <= 5 ? 1 : 0);
  }
  EXPECT_EQ(zone->windowTop(), 0);
}

TEST_F(ParentZoneTest, SharesAreRoundedUpAndAFullBarSpansItsTrack) {
  // `completed` is the share as stored, which may be a fraction, and `shown` is the text expected
  // from it in the row that belongs to the key.
  struct Case {
    GameKey key;
    int row;
    double completed;
    std::string shown;
  };
  // Rounding goes up: 3.125 shows as 4%, a third as 1% and 99.01 as 100%, while the whole numbers
  // 0 and 57 stay as they are.
  const Case cases[] = {{GameKey::shapes, 1, 100, "100%"},  {GameKey::tracing, 2, 3.125, "4%"},
                        {GameKey::colors, 3, 0, "0%"},      {GameKey::letters, 4, 57, "57%"},
                        {GameKey::shapes2, 6, 1 / 3.0, "1%"}, {GameKey::vehicles, 10, 99.01, "100%"}};
  // The records as the games saved them; start-up reads them and the screen shows them on entry.
  pf::Json record{{"dataVersion", "2.0"}};
  for (const Case& c : cases) record[shell::completedKey(c.key)] = c.completed;
  res.put("data/userData.json", record.dump());
  enter();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + " in row " + std::to_string(c.row));
    EXPECT_EQ(desc(c.row), c.shown);
    // Visibility follows the stored share, so even a third of a percent shows a bar.
    EXPECT_EQ(zone->row(c.row)->bar()->isVisible, c.completed > 0);
  }
  const auto& full = zone->row(1);
  // A full bar is scaled to 0.95 of the frame's width, not to 1.
  EXPECT_NEAR(full->bar()->xScale, 0.95, 1e-9);
  EXPECT_NEAR(full->bar()->contentBounds().width(), 0.95 * full->barFrameWidth(), 1e-6);
  pf::Bounds bar = full->bar()->contentBounds();
  pf::Bounds track = pf::findByName(full, "barTrack")->contentBounds();
  pf::Bounds frame = pf::findByName(full, "barFrame")->contentBounds();
  // At 100% the bar must reach both ends of the track without passing the right edge of the frame
  // around it.
  EXPECT_LE(bar.xMin, track.xMin);
  EXPECT_GE(bar.xMax, track.xMax);
  EXPECT_LE(bar.xMax, frame.xMax);
  // The width grows in proportion to the share. As 57 is a whole number, rounding up does not
  // alter the expected ratio.
  EXPECT_NEAR(zone->row(4)->bar()->contentBounds().width(), 0.57 * bar.width(), 1e-6);
}

TEST_F(ParentZoneTest, TheArrowsMoveAWindowOfFiveRows) {
  enter();
  // This reads the row's position at the time of the call, while `places` keeps the five slots as
  // they were before any scrolling.
  auto rowY = [&](int n) { return zone->row(n)->contentBounds().yMin; };
  std::vector<double> places;
  for (int n = 1; n <= 5; ++n) places.push_back(rowY(n));
  auto up = find("upArrow"), down = find("downArrow");
  // An arrow at half alpha marks the end of the range; at the top that is the up arrow.
  EXPECT_EQ(up->alpha, 0.5);
  EXPECT_EQ(down->alpha, 1);
  // Mirrored: up on the right, pointing up; down on the left.
  EXPECT_GT(centre("upArrow").x, centre("downArrow").x);

  // Ten rows in a window of five leave tops from 0 to 5, so the down arrow dims on the fifth tap.
  // The up arrow is bright from the first.
  for (int tap = 1; tap <= 5; ++tap) {
    tapOn("downArrow");
    EXPECT_EQ(zone->windowTop(), tap);
    EXPECT_EQ(up->alpha, 1);
    EXPECT_EQ(down->alpha, tap == 5 ? 0.5 : 1);
  }
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(zone->row(n)->alpha, n >= 6 ? 1 : 0) << "row " << n;
  // Rows 6 to 10 must stand exactly where rows 1 to 5 stood, so row n is compared with slot n - 6.
  for (int n = 6; n <= 10; ++n) EXPECT_NEAR(rowY(n), places[n - 6], 1e-9) << "row " << n;

  // The sixth tap on the dimmed arrow changes nothing.
  double groupY = zone->row(1)->parent()->y;
  // The group's position is compared as well as the window's top, because the rows could slide on
  // while the counter stood still.
  tapOn("downArrow");
  EXPECT_EQ(zone->windowTop(), 5);
  EXPECT_EQ(zone->row(1)->parent()->y, groupY);
  EXPECT_EQ(zone->row(10)->alpha, 1);

  // Row 1 is hidden under row 6's place: a tap there resets row 6's game and leaves row 1's alone.
  app().progress(GameKey::shapes).completed = 40;
  // Both games get the same share, so a reset that reached the hidden row would show in the checks
  // below.
  app().progress(GameKey::shapes2).completed = 40;
  tapOn("reset6");
  EXPECT_EQ(app().progress(GameKey::shapes2).completed, 0);
  EXPECT_EQ(app().progress(GameKey::shapes).completed, 40);

  // Scrolling back must restore the first state in full: arrows, alphas and places.
  for (int tap = 1; tap <= 5; ++tap) tapOn("upArrow");
  EXPECT_EQ(zone->windowTop(), 0);
  EXPECT_EQ(up->alpha, 0.5);
  EXPECT_EQ(down->alpha, 1);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(zone->row(n)->alpha, n <= 5 ? 1 : 0) << "row " << n;
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(rowY(n), places[n - 1], 1e-9) << "row " << n;
  // The upper end holds too: one more tap leaves the top at 0 and row 1 in its slot.
  tapOn("upArrow");
  EXPECT_EQ(zone->windowTop(), 0);
  EXPECT_NEAR(rowY(1), places[0], 1e-9);
}

TEST_F(ParentZoneTest, TheTipIsChosenByTheDayOfTheYear) {
  res.put("data/Tips.json", R"(["one", "two", "three", "four", "five", "six", "seven"])");
  // The index is the day modulo the seven tips: day 1 gives 1 and so "two", day 7 gives 0 and
  // "one", day 13 gives 6 and "seven".
  for (auto [day, tip] : {std::pair{1, "two"}, std::pair{7, "one"}, std::pair{13, "seven"}}) {
    // The day has to be set before `enter`, which builds the host from the configuration.
    config.dayOfYear = day;
    enter();
    EXPECT_EQ(std::dynamic_pointer_cast<pf::TextObject>(find("tip"))->text(), tip) << "day " << day;
  }
}

TEST_F(ParentZoneTest, WithoutAUsableTipsFileTheDefaultTipStays) {
  for (const char* text : {"", "[]", "{\"tip\": \"x\"}", "[\"cut short"}) {
    // The empty text stands for no file at all. It has to come first in the list, as later turns
    // leave their file in the folder.
    if (*text) res.put("data/Tips.json", text);
    enter();
    EXPECT_EQ(std::dynamic_pointer_cast<pf::TextObject>(find("tip"))->text(), shell::SceneParentZone::kDefaultTip)
        << "file: " << text;
  }
}

TEST_F(ParentZoneTest, ALongTipIsSetSmallerSoThatItStaysOnItsNote) {
  // The heights below depend on how the text is measured, so the font is put in the resource
  // folder before the fonts are registered.
  std::filesystem::create_directories(res / "fonts");
  std::filesystem::copy_file(assets_test::resources() / "fonts/OpenSans-Regular.ttf", res / "fonts/OpenSans-Regular.ttf");
  registerAppFonts();
  const std::string longTip =
      "Lassen Sie Ihr Kind beim Sortieren der Waesche helfen, zuerst nach Farben und danach nach der Groesse: "
      "grosse und kleine Socken.";
  res.put("data/Tips.json", pf::Json{longTip, "Short tip."}.dump());
  struct Case {
    int day;
    std::string text;
    bool smaller;
  };
  // With two tips, day 2 gives index 0, the long one, and day 1 gives index 1, the short one.
  for (const Case& c : {Case{2, longTip, true}, Case{1, "Short tip.", false}}) {
    config.dayOfYear = c.day;
    enter();
    auto tip = std::dynamic_pointer_cast<pf::TextObject>(find("tip"));
    ASSERT_EQ(tip->text(), c.text);
    // A size below 11 means that the tip was shrunk to fit; the short tip must not be.
    EXPECT_EQ(tip->size() < 11, c.smaller) << c.text;
    // A text that was not laid out would have height 0 and pass the upper limit of 60 unnoticed.
    EXPECT_GT(tip->localBounds().height(), 0);
    EXPECT_LE(tip->localBounds().height(), 60) << c.text;
    // Shrinking must change neither the tilt nor the anchor, so both are checked for the long and
    // the short tip.
    EXPECT_EQ(tip->rotation, -10);
    EXPECT_NEAR(tip->localToContent({0, 0}).x, W() / 2 - 156, 1e-6);
  }
}

TEST_F(ParentZoneTest, MusicOffStopsTheThemeAtOnceAndSavesOnlyTheSwitch) {
  enter();
  // The theme must be playing on channel 1 beforehand, or the stop checked below would prove
  // nothing.
  ASSERT_EQ(audio().playing(1), "audio/common/Music.mp3");
  // Progress that a game has not saved yet stays out of the switch's save.
  app().progress(GameKey::animals).completed = 50;
  // Clearing the log leaves just what the tap causes, so the operations can be counted exactly.
  audio().clearLog();

  tapOn("musicSwitch");
  EXPECT_FALSE(app().isMusic);
  EXPECT_FALSE(audio().isActive(1));
  ASSERT_EQ(audioOps("stop").size(), 1u);
  EXPECT_EQ(audioOps("stop")[0].channel, 1);
  pf::Json saved = savedRecord();
  EXPECT_EQ(saved["isMusic"], false);
  EXPECT_EQ(saved["isSound"], true);
  // The 50 set above exists in memory alone. Its key would appear here if the switch saved the
  // whole state.
  EXPECT_FALSE(saved.contains("animalsCompleted"));
  EXPECT_EQ(std::dynamic_pointer_cast<pf::TextObject>(pf::findByName(find("musicSwitch"), "label"))->text(),
            "Music Off");
  // The switch holds both pictures and shows one at a time, so each is checked.
  EXPECT_FALSE(pf::findByName(find("musicSwitch"), "soundOn")->isVisible);
  EXPECT_TRUE(pf::findByName(find("musicSwitch"), "soundOff")->isVisible);

  audio().clearLog();
  tapOn("musicSwitch");
  EXPECT_TRUE(app().isMusic);
  ASSERT_EQ(audioOps("play").size(), 1u);
  // Switching on again starts the theme anew on the same channel, with a fade-in of 5000 ms.
  pf::AudioLogEntry play = audioOps("play")[0];
  EXPECT_EQ(play.channel, 1);
  EXPECT_EQ(play.path, "audio/common/Music.mp3");
  EXPECT_EQ(play.fadeInMs, 5000);
  EXPECT_EQ(play.loops, -1);
  EXPECT_EQ(savedRecord()["isMusic"], true);
}

TEST_F(ParentZoneTest, SoundAndVoiceSwitchesFlipTheirFlagsAndSave) {
  struct Case {
    const char* button;
    // A pointer to member lets the same loop body check either flag.
    bool shell::App::*flag;
    const char* key;
    const char* offLabel;
  };
  for (const Case& c : {Case{"soundSwitch", &shell::App::isSound, "isSound", "Sounds Off"},
                        Case{"voiceSwitch", &shell::App::isLector, "isLector", "Voice Off"}}) {
    SCOPED_TRACE(c.button);
    enter();
    audio().clearLog();
    tapOn(c.button);
    EXPECT_FALSE(app().*c.flag);
    EXPECT_EQ(savedRecord()[c.key], false);
    EXPECT_EQ(std::dynamic_pointer_cast<pf::TextObject>(pf::findByName(find(c.button), "label"))->text(), c.offLabel);
    EXPECT_TRUE(audio().isActive(1));  // the theme plays on
    EXPECT_TRUE(app().isMusic);
  }
}

TEST_F(ParentZoneTest, TheSwitchesShowTheFlagsOnEntryInTheLanguage) {
  config.language = "de";
  // The file holds just the two texts that the flags below call for: sound on and voice off.
  res.put("data/lang_de.json", R"({"SoundsOn": "Effekte an", "VoiceOff": "Stimme aus"})");
  res.put("data/userData.json", R"({"dataVersion": "2.0", "isMusic": true, "isSound": true, "isLector": false})");
  enter();
  auto label = [&](const char* b) {
    return std::dynamic_pointer_cast<pf::TextObject>(pf::findByName(find(b), "label"))->text();
  };
  EXPECT_EQ(label("soundSwitch"), "Effekte an");
  EXPECT_EQ(label("voiceSwitch"), "Stimme aus");
  EXPECT_EQ(label("musicSwitch"), "Music On");  // the language file lacks it
  EXPECT_TRUE(pf::findByName(find("voiceSwitch"), "soundOff")->isVisible);
  EXPECT_FALSE(pf::findByName(find("voiceSwitch"), "soundOn")->isVisible);
}

TEST_F(ParentZoneTest, AResetReturnsTheRowsGameToItsFirstPlaceAndSaves) {
  struct Case {
    int row;
    GameKey key;
    // A place can be a text such as "yellow" or a number such as 1, hence the JSON value.
    pf::Json first;
  };
  for (const Case& c : {Case{3, GameKey::colors, "yellow"}, Case{2, GameKey::tracing, 1}, Case{8, GameKey::animals, 1}}) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    enter();
    // The game is moved off its first place, with a value of the kind its key uses, so that the
    // reset has something to undo.
    app().progress(c.key).lvl = c.key == GameKey::colors ? pf::Json("green") : pf::Json(9);
    app().progress(c.key).completed = 62.5;
    // The progress was changed behind the screen's back, so the row is told directly, with 62.5
    // already rounded up to 63.
    zone->showProgress(c.row, 63);
    // Row 8 is hidden at first; five taps bring rows 6 to 10 into the window, so that its reset
    // button can be tapped.
    for (int i = 0; i < (c.row > 5 ? 5 : 0); ++i) tapOn("downArrow");
    tapOn("reset" + std::to_string(c.row));
    EXPECT_EQ(*app().progress(c.key).lvl, c.first);
    EXPECT_EQ(app().progress(c.key).completed, 0);
    EXPECT_EQ(desc(c.row), "0%");
    EXPECT_FALSE(zone->row(c.row)->bar()->isVisible);
    pf::Json saved = savedRecord();
    // The saved fields are named after the key, with "Progress" for the place and "Completed" for
    // the share.
    std::string name(shell::keyName(c.key));
    EXPECT_EQ(saved[name + "Progress"], c.first);
    EXPECT_EQ(saved[name + "Completed"], 0);
  }
}

TEST_F(ParentZoneTest, SmallScreensLieTwentyLowerWithHomeFiveHigherInside) {
  struct Case {
    const char* preset;
    double width;
    // How much lower the board lies. Width alone does not decide it: "android" and "ipad" are both
    // 512 wide, but just the first drops by 20.
    double drop;
  };
  for (const Case& c : {Case{"android", 512, 20}, Case{"android-wide", 570, 0}, Case{"iphone4", 480, 20},
                        Case{"iphone5", 568, 0}, Case{"ipad", 512, 0}}) {
    SCOPED_TRACE(c.preset);
    device(c.preset);
    enter();
    ASSERT_EQ(W(), c.width);
    EXPECT_NEAR(centre("board").y, H() / 2 + c.drop, 1e-6);
    EXPECT_NEAR(centre("homeButton").x, W() - 20, 1e-6);
    // The home button follows the drop less 5: 30 + 20 - 5 = 45 on the small screens and 30 on the
    // others.
    EXPECT_NEAR(centre("homeButton").y, 30 + (c.drop ? c.drop - 5 : 0), 1e-6);
    // The rows must drop together with the board, or they would no longer lie on it.
    EXPECT_NEAR(zone->row(1)->localToContent({0, 0}).y, H() / 2 - 57 + c.drop, 1e-6);
    EXPECT_NEAR(zone->row(1)->localToContent({0, 0}).x, W() / 2, 1e-6);
  }
}

TEST_F(ParentZoneTest, TheLinkButtonFollowsTheEdition) {
  enter("ADS");
  EXPECT_EQ(find("socialButton"), nullptr);
  ASSERT_NE(find("removeAdsButton"), nullptr);
  ASSERT_NE(find("removeAdsUnderlay"), nullptr);
  // The lower index lies beneath, so the underlay has to come before the button it backs.
  EXPECT_LT(find("removeAdsUnderlay")->parent()->indexOf(find("removeAdsUnderlay").get()),
            find("removeAdsButton")->parent()->indexOf(find("removeAdsButton").get()));
  tapOn("removeAdsButton");
  // Comparing the whole list also proves that one tap opens one page and no more.
  EXPECT_EQ(native().openedUrls(), std::vector<std::string>{shell::settings().FullAppUrl});

  enter("FULL");
  EXPECT_EQ(find("removeAdsButton"), nullptr);
  EXPECT_EQ(find("removeAdsUnderlay"), nullptr);
  ASSERT_NE(find("socialButton"), nullptr);
  // The rate note covers the social note's lower half.
  pf::Bounds social = find("socialButton")->contentBounds();
  EXPECT_GT(find("rateButton")->contentBounds().yMin, social.yMin + 10);
  // The tap lands 8 units below the social note's top edge. The rate note begins more than 10
  // units below it, so it cannot catch the tap.
  host->tap((social.xMin + social.xMax) / 2, social.yMin + 8);
  host->frames(1);
  EXPECT_EQ(native().openedUrls(), std::vector<std::string>{shell::settings().socialPageUrl});
}

TEST_F(ParentZoneTest, RateOpensTheStoresPopup) {
  // The popup's arguments must be the same whichever preset the app runs on.
  for (const char* preset : {"android", "ipad"}) {
    device(preset);
    enter();
    tapOn("rateButton");
    // `back()` on an empty list is undefined, so the test stops here when nothing was called.
    ASSERT_FALSE(native().calls().empty());
    const pf::NativeCall& call = native().calls().back();
    EXPECT_EQ(call.op, "showRatePopup");
    EXPECT_EQ(call.args, (std::vector<std::string>{shell::settings().iOSAppId, "google", "amazon"}));
  }
}

TEST_F(ParentZoneTest, TheBoardsObjectsStackInTheirOrderAndTheSwitchesStandApart) {
  // The social button exists in this edition and is needed for the order below.
  enter("FULL");
  pf::ObjectPtr board = find("board");
  auto* screen = board->parent();
  // Each index is taken in the board's own parent, so the comparisons hold for objects that are
  // direct children of it.
  auto at = [&](const char* name) { return screen->indexOf(find(name).get()); };
  EXPECT_LT(at("board"), at("homeButton"));
  EXPECT_LT(at("homeButton"), at("musicSwitch"));
  EXPECT_LT(at("musicSwitch"), at("socialButton"));
  EXPECT_LT(at("socialButton"), at("rateButton"));
  EXPECT_LT(at("rateButton"), at("voiceSwitch"));
  EXPECT_LT(at("voiceSwitch"), at("soundSwitch"));
  EXPECT_LT(at("soundSwitch"), at("tip"));
  EXPECT_LT(at("tip"), at("rows"));
  EXPECT_LT(at("rows"), at("arrows"));
  EXPECT_EQ(find("soundSwitch")->rotation, 10);

  // A finger just inside the voice switch's edge next to the sound switch flips only voice.
  pf::Bounds sound = find("soundSwitch")->contentBounds(), voice = find("voiceSwitch")->contentBounds();
  // If the two boxes overlapped, a tap at the voice switch's edge could belong to either switch.
  ASSERT_GE(voice.xMin, sound.xMax);
  host->tap(voice.xMin + 1, (voice.yMin + voice.yMax) / 2);
  host->frames(1);
  EXPECT_TRUE(app().isSound);
  EXPECT_FALSE(app().isLector);
}

TEST_F(ParentZoneTest, HomeAndTheBackKeyGoHomeAndNothingListensDuringTheFade) {
  enter();
  tapOn("homeButton");
  host->advance(300);
  EXPECT_EQ(pf::scenes().currentSceneName(), "SceneMainMenu");
  EXPECT_TRUE(host->consoleHas("Serialization instance destroyed"));

  pf::scenes().changeScene(shell::SceneParentZone::kName, pf::Effect::Fade, 200);
  host->frames(2);  // the fade has begun: the screen is built and its buttons still inert
  ASSERT_TRUE(find("musicSwitch"));
  pf::Point music = centre("musicSwitch");
  host->tap(music.x, music.y, 20);
  // The music flag is unchanged, so the tap during the fade reached no listener.
  EXPECT_TRUE(app().isMusic);
  // The back key is bound by the same rule as the buttons: its callback appears once the fade is
  // over.
  EXPECT_FALSE(app().backButtonCallback);
  host->advance(300);
  EXPECT_TRUE(app().backButtonCallback);
  // The key reports true because the screen handled it.
  EXPECT_TRUE(host->key("back", "up"));
  host->advance(300);
  EXPECT_EQ(pf::scenes().currentSceneName(), "SceneMainMenu");
  // Leaving has to take the callback away, or the back key would still act for a screen that is
  // gone.
  EXPECT_FALSE(app().backButtonCallback);
  // The menu was entered at the start, by the home button and by the back key.
  EXPECT_EQ(menu->enters, 3);
}

}  // namespace
