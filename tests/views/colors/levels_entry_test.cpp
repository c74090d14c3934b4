#include <gtest/gtest.h>

#include <map>
#include <set>

#include "colors_fixture.h"
#include "platform/image.h"
#include "views/color_pictures.h"

namespace colorstest {
namespace {

class ColorsEntry : public ColorsTest {
 protected:
  // Picture file name -> {colour, number}, from the game's own table.
  std::map<std::string, std::pair<std::string, int>> pictureOwners() {
    std::map<std::string, std::pair<std::string, int>> owners;
    auto table = views::ColorPictures::load();
    for (const auto& colour : apptest::play::colorLevels().colours())
      for (int n = 1; n <= 5; ++n)
        if (auto p = table.find(colour, n)) owners[p->path.substr(p->path.rfind('/') + 1)] = {std::string(colour), n};
    return owners;
  }
};

// Every level of the table, and stored places outside it, entered from the menu: a single colour shows
// its splash at once; a triple its own three pairs after 3 s, with the match voice; anything else a
// random level of three colours and two pictures a pair, a splash at a sixth of its size.
TEST_F(ColorsEntry, EachStoredPlaceStartsItsLevel) {
  const std::map<std::string, std::set<std::string>> triples = {
      {"ybr", {"tile rubberDuck yellowBalloon", "tile strawberry redBalloon", "tile blueberries blueBalloon"}},
      {"ogp", {"tile grapes purpleCrayon", "tile watermelon greenCrayon", "tile trafficCone orangeCrayon"}},
      {"bbw", {"tile blackboard blackDog", "tile browncoconut brownDog", "tile snowflake whiteDog"}},
  };
  std::vector<nlohmann::json> places;
  for (const auto& l : apptest::play::colorLevels().names()) places.push_back(l);
  places.push_back("purpel");
  places.push_back(7);
  for (const auto& lvl : places) {
    SCOPED_TRACE(lvl.dump());
    enterAt(lvl);
    const double entered = host().now();
    const std::string name = lvl.is_string() ? lvl.get<std::string>() : "";
    if (apptest::play::colorLevels().isColour(name)) {
      advance(300);
      EXPECT_TRUE(isShown(find(name + "Splash.png")));
      EXPECT_TRUE(isShown(find(name + "Splash_glow.png")));
      EXPECT_TRUE(tiles().empty());
      goHome();
      EXPECT_EQ(storedProgress("colors")["lvl"], name);
      continue;
    }
    advance(2500);
    EXPECT_FALSE(isShown(find("yellowSplash.png"))) << "no introduction";
    ASSERT_EQ(tiles().size(), 3u);
    for (auto& t : tiles()) EXPECT_FALSE(isShown(t));
    EXPECT_TRUE(playsOf("audio/colors/Matchthecolors.mp3").empty());
    advance(800);
    EXPECT_EQ(playsOf("audio/colors/Matchthecolors.mp3", entered).size(), 1u);
    auto shown = tiles();
    ASSERT_EQ(shown.size(), 3u);
    std::set<std::string> names;
    for (auto& t : shown) {
      EXPECT_TRUE(isShown(t));
      names.insert(t->name);
    }
    if (triples.count(name)) {
      EXPECT_EQ(names, triples.at(name));
    } else {
      auto owners = pictureOwners();
      auto table = views::ColorPictures::load();
      std::set<std::string> colours;
      for (auto& t : shown) {
        std::string colour;
        for (const auto& half : {t->leftHalf(), t->rightHalf()}) {
          auto img = std::dynamic_pointer_cast<pf::ImageObject>(half->content);
          ASSERT_TRUE(img);
          ASSERT_TRUE(owners.count(img->name)) << img->name;
          auto [c, n] = owners.at(img->name);
          EXPECT_NE(n, views::kGlow);
          if (!colour.empty()) { EXPECT_EQ(c, colour) << "both halves show one colour"; }
          colour = c;
          auto natural = table.find(c, n);
          EXPECT_NEAR(img->width, natural->width * (n == views::kSplash ? 1.0 / 6 : 1.0 / 3), 1e-9) << img->name;
        }
        EXPECT_NE(std::dynamic_pointer_cast<pf::ImageObject>(t->leftHalf()->content)->name,
                  std::dynamic_pointer_cast<pf::ImageObject>(t->rightHalf()->content)->name);
        colours.insert(colour);
      }
      EXPECT_EQ(colours.size(), 3u) << "three colours";
    }
    goHome();
    EXPECT_EQ(storedProgress("colors")["lvl"], lvl.is_string() ? lvl : nlohmann::json("random"));
  }
}

// Each half of a pair speaks its own picture's clip when held still: yellow's balloon clip 3, red's
// strawberry clip 4, in a triple as in every level.
TEST_F(ColorsEntry, HalvesSpeakTheirOwnPicturesClips) {
  enterAt("ybr");
  advance(4500);
  struct Case {
    const char* tile;
    bool left;
    const char* clip;
  };
  const Case cases[] = {{"tile rubberDuck yellowBalloon", true, "Yellow2"}, {"tile rubberDuck yellowBalloon", false, "Yellow3"},
                        {"tile strawberry redBalloon", true, "Red4"},       {"tile strawberry redBalloon", false, "Red3"},
                        {"tile blueberries blueBalloon", true, "Blue2"},    {"tile blueberries blueBalloon", false, "Blue3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tile) + (c.left ? " left" : " right"));
    auto t = std::dynamic_pointer_cast<pieces::MatchingTile>(find(c.tile));
    ASSERT_TRUE(t);
    auto& half = c.left ? *t->leftHalf() : *t->rightHalf();
    const double held = host().now();
    tap({half.x, half.y}, 700);
    advance(1200);
    EXPECT_EQ(playsOf(std::string("audio/colors/") + c.clip + ".mp3", held).size(), 1u);
  }
}

}  // namespace
}  // namespace colorstest
