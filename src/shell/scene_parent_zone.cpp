#include "shell/scene_parent_zone.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/play_area.h"
#include "shell/settings.h"
#include "shell/sound/sound_module.h"
#include "shell/tip_of_the_day.h"

namespace shell {

namespace {
constexpr double kBoardWidth = 1330 * 0.375, kBoardHeight = 720 * 0.375;
constexpr double kSwitchScale = 0.625, kHomeScale = 0.625, kUnderlayScale = 0.75;
constexpr double kArrowScale = 0.7, kDimmed = 0.5;
// Where a switch holds its mark and label, from the top-left corner of its picture.
constexpr double kMarkX = 44, kMarkY = 37, kLabelY = 74, kMusicLabelY = 69;
// The switch picture's size when the atlas lost it, so the marks still sit where they would.
constexpr double kSwitchWidth = 92, kSwitchHeight = 97;
constexpr double kTipSize = 11, kTipMinSize = 8, kTipWrap = 120, kTipMaxHeight = 60;
// Beside the remove-ads button a tip may take smaller sizes still, so that its last line stays clear.
constexpr double kTipMinSizeBesideButton = 6;
constexpr double kSmallScreenDrop = 20, kSmallScreenHomeLift = 5;
// A label keeps within the plate of its switch picture (66 units wide inside its rim).
constexpr double kLabelRoom = 60;
// The board's wooden frame, inside which everything on the board stands.
constexpr double kBoardFrame = 36 * 0.375;
// Below the notes, where the switches were laid out, they ran past the board's frame and over one
// another, and the tip and the notes leave them no room there: they stand in a row along the board's
// top, right of the tip and above the rows, from the board's centre.
constexpr double kSwitchRowY = -86.5;
constexpr double kSoundX = -50, kVoiceX = 15, kMusicX = 75;
// Where it was laid out the remove-ads button covered both the tip's note and the rate note: it stands
// below the tip's note, against the rows' panel, from the board's centre.
constexpr double kRemoveAdsX = -107, kRemoveAdsY = 51;
// What the board's picture draws, from its centre, that no note may cover: the rows' panel and the
// tip's note (turned, with its shadow).
constexpr pf::Point kPanelFrom{-84, -93}, kPanelTo{231, 86};
constexpr pf::Point kTipNoteFrom{-234, -86}, kTipNoteTo{-77, 31};

bool adEdition() { return settings().AppType == "ADS"; }

// What a label says when the language file lacks its key.
std::string englishLabel(const std::string& key) {
  if (key == "SoundsOn") return "Sounds On";
  if (key == "SoundsOff") return "Sounds Off";
  if (key == "VoiceOn") return "Voice On";
  if (key == "VoiceOff") return "Voice Off";
  if (key == "MusicOn") return "Music On";
  if (key == "MusicOff") return "Music Off";
  return key;
}

std::string localised(const std::string& key) {
  const auto& strings = app().l10n.strings;
  if (strings && strings->is_object()) {
    auto it = strings->find(key);
    if (it != strings->end() && it->is_string()) return it->get<std::string>();
  }
  return englishLabel(key);
}

using Quad = std::array<pf::Point, 4>;

// An object's own rectangle as it lies on the screen.
Quad quadOf(const pf::DisplayObject& o) {
  pf::Bounds b = o.localBounds();
  return {o.localToContent({b.xMin, b.yMin}), o.localToContent({b.xMax, b.yMin}),
          o.localToContent({b.xMax, b.yMax}), o.localToContent({b.xMin, b.yMax})};
}

// The same in a group's coordinates.
Quad quadIn(const pf::DisplayObject& o, const pf::DisplayObject& group) {
  Quad q = quadOf(o);
  for (pf::Point& p : q) p = group.contentToLocal(p);
  return q;
}

// Whether two convex quads overlap (no edge of either separates them).
bool overlap(const Quad& a, const Quad& b) {
  for (const Quad* q : {&a, &b}) {
    for (size_t i = 0; i < 4; ++i) {
      pf::Point p = (*q)[i], n = (*q)[(i + 1) % 4];
      double ax = p.y - n.y, ay = n.x - p.x;
      if (ax == 0 && ay == 0) continue;
      auto span = [&](const Quad& r) {
        double lo = r[0].x * ax + r[0].y * ay, hi = lo;
        for (pf::Point v : r) lo = std::min(lo, v.x * ax + v.y * ay), hi = std::max(hi, v.x * ax + v.y * ay);
        return std::pair(lo, hi);
      };
      auto [aLo, aHi] = span(a);
      auto [bLo, bHi] = span(b);
      if (aHi <= bLo || bHi <= aLo) return false;
    }
  }
  return true;
}

// Content widths below these count as small screens, which the board would crowd at the top.
bool smallScreen(double contentWidth) {
  const pf::DeviceInfo& device = *pf::services().device;
  return (device.isApple() && contentWidth < 500) || (device.isAndroid() && contentWidth < 570);
}
}  // namespace

std::string SceneParentZone::fontFor(const std::string& font) const { return app().l10n.lang == "jp" ? "jp" : font; }

void SceneParentZone::onCreate() {
  auto& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();

  sheet_ = SheetPair::load("gfx.parent_zone.parentZoneSheet");
  sheet2_ = SheetPair::load("gfx.parent_zone.parentZoneSheet2");
  arrows_ = SheetPair::load("gfx.parent_zone.arrow");
  userDataFile_.emplace();

  screen_ = pf::Group::create("parentZone");
  view()->insert(screen_);

  board_ = pf::ImageObject::fromFile("gfx/parent_zone/parentZoneBoard.jpg", kBoardWidth, kBoardHeight);
  board_->name = "board";
  board_->setPosition(w / 2, h / 2);
  screen_->insert(board_);

  if (adEdition()) {
    linkUnderlay_ = sheet_.frame("Lector");
    if (linkUnderlay_) {
      linkUnderlay_->name = "removeAdsUnderlay";
      linkUnderlay_->setScale(kUnderlayScale);
      linkUnderlay_->setPosition(w / 2 + kRemoveAdsX, h / 2 + kRemoveAdsY);
      screen_->insert(linkUnderlay_);
    }
  }

  home_ = ButtonImage::create(sheet_, "homeButton", [] { goHome(); }, kHomeScale);
  home_->name = "homeButton";
  home_->setPosition(w - 20, 30);
  screen_->insert(home_);

  buildSwitches(w, h);

  rate_ = ButtonImage::create(sheet_, "Rating_Post_It 2", [this] { rateApp(); });
  rate_->name = "rateButton";
  rate_->setPosition(w / 2 - 156, h / 2 + 61);
  screen_->insert(rate_);

  buildLink(w, h);
  keepRateClearOfLink(w, h);

  // Where they overlap, sound covers voice, voice covers music, and the notes cover the rest.
  if (social_) social_->toFront();
  if (removeAds_) removeAds_->toFront();
  rate_->toFront();
  switchOf(SwitchKind::Voice).button->toFront();
  switchOf(SwitchKind::Sounds).button->toFront();

  tipPlace_ = {w / 2 - 156, h / 2 - 42};
  showTipText(kDefaultTip);

  if (smallScreen(w)) {
    screen_->y += kSmallScreenDrop;
    home_->y -= kSmallScreenHomeLift;
  }

  buildRows(w, h);
  buildArrows(w, h);
  windowTop_ = 0;
}

SceneParentZone::Switch SceneParentZone::makeSwitch(SwitchKind kind, const std::string& frame, double x, double y,
                                                    double labelY) {
  Switch s;
  s.button = ButtonImage::create(sheet_, frame, [this, kind] { flip(kind); }, kSwitchScale);
  s.button->setPosition(x, y);
  double pw = s.button->picture() ? s.button->picture()->width : kSwitchWidth;
  double ph = s.button->picture() ? s.button->picture()->height : kSwitchHeight;
  // Marks and label ride in the button, so they shrink with it while pressed.
  double left = -pw / 2, top = -ph / 2;
  s.on = sheet_.frame("soundOn");
  s.off = sheet_.frame("soundOff");
  if (s.on) s.on->name = "soundOn";
  if (s.off) s.off->name = "soundOff";
  for (auto& mark : {s.on, s.off}) {
    if (!mark) continue;
    mark->setPosition(left + kMarkX, top + kMarkY);
    s.button->insert(mark);
  }
  s.label = pf::TextObject::create("", fontFor("ComicSansMS"), 12);
  s.label->name = "label";
  s.label->setColor({0, 0, 0, 255});
  s.label->setPosition(left + kMarkX, top + labelY);
  s.button->insert(s.label);
  screen_->insert(s.button);
  return s;
}

void SceneParentZone::buildSwitches(double w, double h) {
  double y = h / 2 + kSwitchRowY;
  switchOf(SwitchKind::Sounds) = makeSwitch(SwitchKind::Sounds, "Sound", w / 2 + kSoundX, y, kLabelY);
  switchOf(SwitchKind::Sounds).button->name = "soundSwitch";
  switchOf(SwitchKind::Sounds).button->rotation = 10;
  switchOf(SwitchKind::Voice) = makeSwitch(SwitchKind::Voice, "Lector", w / 2 + kVoiceX, y, kLabelY);
  switchOf(SwitchKind::Voice).button->name = "voiceSwitch";
  switchOf(SwitchKind::Music) = makeSwitch(SwitchKind::Music, "Music", w / 2 + kMusicX, y, kMusicLabelY);
  switchOf(SwitchKind::Music).button->name = "musicSwitch";
}

void SceneParentZone::keepRateClearOfLink(double w, double h) {
  // The rate note was laid out half under the link: it moves the least distance off it, on the board
  // and clear of what the board's picture draws.
  PushButton* link = removeAds_ ? static_cast<PushButton*>(removeAds_.get()) : social_.get();
  if (!link || !link->picture() || !rate_->picture()) return;
  pf::Bounds board = boxAround({w / 2, h / 2}, kBoardWidth - 2 * kBoardFrame, kBoardHeight - 2 * kBoardFrame);
  auto drawn = [&](pf::Point from, pf::Point to) {
    pf::Bounds b;
    b.add(pf::Point{w / 2 + from.x, h / 2 + from.y});
    b.add(pf::Point{w / 2 + to.x, h / 2 + to.y});
    return b;
  };
  pf::Bounds note = rate_->picture()->contentBounds();
  pf::Point at = nearestFreePlace({rate_->x, rate_->y}, note.width(), note.height(), board,
                                  {link->picture()->contentBounds(), drawn(kPanelFrom, kPanelTo),
                                   drawn(kTipNoteFrom, kTipNoteTo)});
  rate_->setPosition(at.x, at.y);
}

void SceneParentZone::buildLink(double w, double h) {
  if (adEdition()) {
    removeAds_ = ButtonBuy::create("gfx/buy/" + app().l10n.lang + "_remove_ads_btn.png", 128, 128, [] {
      pf::services().native->openUrl(settings().FullAppUrl);
    });
    removeAds_->name = "removeAdsButton";
    removeAds_->setPosition(w / 2 + kRemoveAdsX, h / 2 + kRemoveAdsY);
    screen_->insert(removeAds_);
    return;
  }
  social_ = ButtonImage::create(sheet_, "Facebook_Post_It 2", [] {
    pf::services().native->openUrl(settings().socialPageUrl);
  });
  social_->name = "socialButton";
  social_->setPosition(w / 2 - 139, h / 2 + 35);
  screen_->insert(social_);
}

void SceneParentZone::buildRows(double w, double h) {
  rowGroup_ = pf::Group::create("rows");
  rowGroup_->setPosition(w / 2, h / 2 - 57);
  screen_->insert(rowGroup_);
  rows_.clear();
  for (int n = 1; n <= kRows; ++n) {
    const SheetPair& sheet = n <= kShownRows ? sheet_ : sheet2_;
    auto row = ProgressRow::create(n, kRowGames[static_cast<size_t>(n - 1)], sheet, [this, n] { resetGame(n); });
    row->setPosition(0, (n - 1) * kRowStep);
    if (n > kShownRows) row->alpha = 0;
    rowGroup_->insert(row);
    rows_.push_back(row);
  }
}

void SceneParentZone::buildArrows(double w, double h) {
  arrowGroup_ = pf::Group::create("arrows");
  arrowGroup_->setPosition(w / 2 + 80, h / 2 + 100);
  // Mirrored across: the up arrow shows on the right, the down arrow on the left.
  arrowGroup_->xScale = -kArrowScale;
  arrowGroup_->yScale = kArrowScale;
  screen_->insert(arrowGroup_);

  upArrow_ = ButtonImage::create(arrows_, "arrow_l", [this] { windowUp(); });
  upArrow_->name = "upArrow";
  upArrow_->setPosition(-26, 0);
  upArrow_->rotation = 90;
  upArrow_->alpha = kDimmed;
  arrowGroup_->insert(upArrow_);

  downArrow_ = ButtonImage::create(arrows_, "arrow_r", [this] { windowDown(); });
  downArrow_->name = "downArrow";
  downArrow_->setPosition(26, 0);
  downArrow_->rotation = 90;
  downArrow_->alpha = 1;
  arrowGroup_->insert(downArrow_);
}

void SceneParentZone::onWillEnter() {
  showTip();
  showSwitches();
}

void SceneParentZone::onEnter() {
  for (auto& b : buttons()) b->activate();
  for (int n = 1; n <= kRows; ++n) {
    const GameProgress& p = app().progress(kRowGames[static_cast<size_t>(n - 1)]);
    int share = 0;
    if (p.completed && std::isfinite(*p.completed)) share = static_cast<int>(std::ceil(*p.completed));
    showProgress(n, share);
  }
  app().backButtonCallback = [] { goHome(); };
}

void SceneParentZone::onExit() {
  for (auto& b : buttons()) b->deactivate();
  app().backButtonCallback = nullptr;
}

void SceneParentZone::onDestroy() {
  for (auto& b : buttons()) b->remove();
  for (auto& r : rows_) r->remove();
  for (auto& s : switches_) {
    for (auto& mark : {s.on, s.off})
      if (mark) mark->removeSelf();
    if (s.label) s.label->removeSelf();
    s = Switch{};
  }
  for (pf::ObjectPtr o : {pf::ObjectPtr(board_), pf::ObjectPtr(linkUnderlay_), pf::ObjectPtr(tip_),
                          pf::ObjectPtr(rowGroup_), pf::ObjectPtr(arrowGroup_), pf::ObjectPtr(screen_)})
    if (o) o->removeSelf();
  rows_.clear();
  home_ = rate_ = social_ = upArrow_ = downArrow_ = nullptr;
  removeAds_ = nullptr;
  board_ = linkUnderlay_ = nullptr;
  tip_ = nullptr;
  rowGroup_ = arrowGroup_ = screen_ = nullptr;
  if (userDataFile_) userDataFile_->remove();
  userDataFile_.reset();
  sheet_ = sheet2_ = arrows_ = SheetPair{};
}

std::vector<std::shared_ptr<PushButton>> SceneParentZone::buttons() const {
  std::vector<std::shared_ptr<PushButton>> out;
  for (const std::shared_ptr<PushButton>& b :
       {std::shared_ptr<PushButton>(home_), std::shared_ptr<PushButton>(rate_), std::shared_ptr<PushButton>(social_),
        std::shared_ptr<PushButton>(removeAds_), std::shared_ptr<PushButton>(upArrow_),
        std::shared_ptr<PushButton>(downArrow_)})
    if (b) out.push_back(b);
  for (const Switch& s : switches_)
    if (s.button) out.push_back(s.button);
  for (const auto& r : rows_)
    if (r->resetButton()) out.push_back(r->resetButton());
  return out;
}

void SceneParentZone::showProgress(int n, int share) {
  if (n < 1 || n > static_cast<int>(rows_.size())) return;
  rows_[static_cast<size_t>(n - 1)]->showProgress(share);
}

void SceneParentZone::showSwitch(const std::string& name, bool on) {
  SwitchKind kind;
  if (name == "Sounds") kind = SwitchKind::Sounds;
  else if (name == "Voice") kind = SwitchKind::Voice;
  else if (name == "Music") kind = SwitchKind::Music;
  else return;
  Switch& s = switchOf(kind);
  if (s.on) s.on->isVisible = on;
  if (s.off) s.off->isVisible = !on;
  if (s.label) {
    s.label->setText(localised(name + (on ? "On" : "Off")));
    // A long label (French, Japanese) is set smaller rather than run off its switch.
    s.label->setScale(1);
    double width = s.label->localBounds().width();
    if (width > kLabelRoom) s.label->setScale(kLabelRoom / width);
  }
}

void SceneParentZone::showSwitches() {
  const App& a = app();
  showSwitch("Music", a.isMusic);
  showSwitch("Sounds", a.isSound);
  showSwitch("Voice", a.isLector);
}

void SceneParentZone::flip(SwitchKind kind) {
  struct Flag {
    bool App::*flag;
    const char* key;
    const char* name;
  };
  static constexpr Flag kFlags[] = {
      {&App::isSound, "isSound", "Sounds"}, {&App::isLector, "isLector", "Voice"}, {&App::isMusic, "isMusic", "Music"}};
  const Flag& f = kFlags[static_cast<size_t>(kind)];
  App& a = app();
  bool on = !(a.*f.flag);
  a.*f.flag = on;
  if (kind == SwitchKind::Music) {
    MainTheme& theme = loadSoundModule().mainTheme;
    if (on) theme.play();
    else theme.stop();
  }
  // Only the switch goes into the record: progress reaches the file through the app's own save.
  if (!a.userData.is_object()) a.userData = pf::Json::object();
  a.userData[f.key] = on;
  if (userDataFile_) userDataFile_->saveUserData(&a.userData);
  showSwitch(f.name, on);
}

void SceneParentZone::resetGame(int n) {
  if (n < 1 || n > kRows) return;
  showProgress(n, 0);
  GameKey key = kRowGames[static_cast<size_t>(n - 1)];
  GameProgress& p = app().progress(key);
  p.lvl = key == GameKey::colors ? pf::Json("yellow") : pf::Json(1);
  p.completed = 0.0;
  app().saveUserData();
}

void SceneParentZone::windowDown() {
  if (rows_.empty()) return;
  if (windowTop_ >= kRows - kShownRows) return;
  if (windowTop_ == kRows - kShownRows - 1) downArrow_->alpha = kDimmed;
  ++windowTop_;
  upArrow_->alpha = 1;
  row(windowTop_)->alpha = 0;
  row(windowTop_ + kShownRows)->alpha = 1;
  rowGroup_->y -= kRowStep;
}

void SceneParentZone::windowUp() {
  if (rows_.empty()) return;
  if (windowTop_ <= 0) return;
  if (windowTop_ == 1) upArrow_->alpha = kDimmed;
  downArrow_->alpha = 1;
  row(windowTop_)->alpha = 1;
  row(windowTop_ + kShownRows)->alpha = 0;
  rowGroup_->y += kRowStep;
  --windowTop_;
}

void SceneParentZone::showTip() {
  if (!screen_) return;
  pf::Services& s = pf::services();
  if (std::optional<std::string> tip = tipOfTheDay(*s.files, app().l10n.lang, s.device->dayOfYear()))
    showTipText(*tip);
}

void SceneParentZone::showTipText(const std::string& text) {
  // A long tip (in some languages most of them) would spill off its note over the buttons: it gets a
  // smaller size until it is no taller than four lines of the usual one.
  // In the ad-supported edition it must also end above the remove-ads button, which the note's
  // lower corner runs under.
  std::shared_ptr<pf::TextObject> fitted;
  const auto& button = removeAds_ && removeAds_->picture() ? removeAds_->picture() : nullptr;
  double smallest = button ? kTipMinSizeBesideButton : kTipMinSize;
  for (double size = kTipSize; size >= smallest; --size) {
    fitted = pf::TextObject::create(text, fontFor("SegoeUI"), size, kTipWrap);
    fitted->rotation = -10;
    fitted->setPosition(tipPlace_.x, tipPlace_.y);
    bool onNote = fitted->localBounds().height() <= kTipMaxHeight || size <= kTipMinSize;
    // Both measured in the screen group (the tip is not in it yet), whose drop moves them alike.
    bool clear = !button || !overlap(quadOf(*fitted), quadIn(*button, *screen_));
    if (onNote && clear) break;
  }
  fitted->name = "tip";
  fitted->setColor({0, 0, 0, 255});
  if (tip_) {
    int at = screen_->indexOf(tip_.get());
    tip_->removeSelf();
    screen_->insertAt(static_cast<size_t>(at < 0 ? screen_->numChildren() : at), fitted);
  } else {
    screen_->insert(fitted);
  }
  tip_ = fitted;
}

void SceneParentZone::rateApp() {
  pf::services().native->showRatePopup(settings().iOSAppId, {"google", "amazon"});
}

}  // namespace shell
