#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "shell/game_progress.h"
#include "shell/progress_row.h"
#include "shell/push_button.h"
#include "shell/serialization.h"
#include "shell/sheet_pair.h"

namespace shell {

// The screen for parents: sound, voice and music switches that act and save at once, a progress row
// per game with its reset, five rows shown at a time behind two arrows, the tip of the day, the rate
// popup, the social page (the paid edition's page in the ad-supported one) and home.
class SceneParentZone : public pf::Scene {
 public:
  static constexpr const char* kName = "SceneParentZone";
  static constexpr int kRows = 10, kShownRows = 5;
  static constexpr double kRowStep = 30;
  static constexpr const char* kDefaultTip =
      "Cut a variety of shapes in different sizes & colors out of paper. Create different animal faces.";

  // The rows' games, top to bottom; the first five take their frames from the first sheet.
  static constexpr std::array<GameKey, kRows> kRowGames{GameKey::shapes,  GameKey::tracing, GameKey::colors,
                                                        GameKey::letters, GameKey::numbers, GameKey::shapes2,
                                                        GameKey::sports,  GameKey::animals, GameKey::music,
                                                        GameKey::vehicles};

  void onCreate() override;
  void onWillEnter() override;
  void onEnter() override;
  void onExit() override;
  void onDestroy() override;

  // Row n (1..10) shows the whole share 0..100.
  void showProgress(int n, int share);
  // "Sounds", "Voice" or "Music": the on or off mark and the localised label.
  void showSwitch(const std::string& name, bool on);
  // Row n's game back to its first place with nothing done, and saved.
  void resetGame(int n);
  // The arrows' actions.
  void windowDown();
  void windowUp();
  int windowTop() const { return windowTop_; }

  // Built views only.
  const std::shared_ptr<ProgressRow>& row(int n) const { return rows_.at(static_cast<size_t>(n - 1)); }

 private:
  enum class SwitchKind { Sounds, Voice, Music };
  struct Switch {
    std::shared_ptr<ButtonImage> button;
    std::shared_ptr<pf::ImageObject> on, off;
    std::shared_ptr<pf::TextObject> label;
  };

  void buildSwitches(double w, double h);
  Switch makeSwitch(SwitchKind kind, const std::string& frame, double x, double y, double labelY);
  void buildLink(double w, double h);
  void buildRows(double w, double h);
  void buildArrows(double w, double h);
  void keepRateClearOfLink(double w, double h);
  void flip(SwitchKind kind);
  void showSwitches();
  void showTip();
  void showTipText(const std::string& text);
  void rateApp();
  Switch& switchOf(SwitchKind kind) { return switches_[static_cast<size_t>(kind)]; }
  std::vector<std::shared_ptr<PushButton>> buttons() const;
  // The font for texts in the current language: only one face has Japanese glyphs.
  std::string fontFor(const std::string& font) const;

  SheetPair sheet_, sheet2_, arrows_;
  std::optional<Serialization> userDataFile_;

  pf::GroupPtr screen_;
  std::shared_ptr<pf::ImageObject> board_, linkUnderlay_;
  std::shared_ptr<ButtonImage> home_, rate_, social_;
  std::shared_ptr<ButtonBuy> removeAds_;
  std::array<Switch, 3> switches_;
  std::shared_ptr<pf::TextObject> tip_;
  pf::Point tipPlace_;
  pf::GroupPtr rowGroup_, arrowGroup_;
  std::vector<std::shared_ptr<ProgressRow>> rows_;
  std::shared_ptr<ButtonImage> upArrow_, downArrow_;
  int windowTop_ = 0;
};

}  // namespace shell
