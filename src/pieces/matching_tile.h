#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "pieces/tile_half.h"
#include "pieces/tile_records.h"
#include "pieces/tile_rules.h"
#include "pieces/tile_shadow.h"
#include "platform/display_object.h"
#include "platform/transitions.h"
#include "shell/play_area.h"
#include "shell/sheet_pair.h"
#include "shell/sparkles.h"

namespace pieces {

// What sets the members of the tile family apart, besides what their halves show and say.
struct TileTraits {
  pf::Point leftShadeDelta{-10, -9}, rightShadeDelta{-9, -9};
  double voiceDelayMs = 500;
  // A move or a release silences a pending voice, so a half speaks only when pressed and held still.
  bool touchCancelsVoice = true;
  enum class Intro {
    CrossedFromStart,  // built with the halves crossed; the intro glides them home
    CrossedAtIntro,    // built at home; the intro crosses them first and glides them back
    InPlace,           // the intro glides toward where the halves already stand
  } intro = Intro::CrossedFromStart;
  // Where the burst plays: right of the left half's centre by this times its scale.
  double burstOffset = 400.0 / 17;
};

// Where a half stands at home, and the shadow (the scene's) that follows it.
struct HalfPlace {
  pf::Point place{};
  TileShadowPtr shade{};
};

// What every member of the tile family is made with.
struct TileOptions {
  HalfPlace left{}, right{};
  std::function<void()> onJoined{};
  double scale = 1;
  shell::SheetPair tileSheet{};  // the halves' frames and the burst's
  TilePairs tilePairs{};          // none on a screen of one tile
  // Where the halves rest: a home that would leave it moves the least distance into it.
  std::optional<shell::PlayArea> area{};
};

// A pair of jigsaw halves that the child drags together. Positions are content positions: the tile
// lives in a view at the content origin and never moves its own group. Built inert; the caller inserts
// it, fades it in and starts it with activate() and activateTrans().
class MatchingTile : public pf::Group {
 public:
  // Both halves listen to touches.
  void activate();
  void deactivate();
  // The intro glide, 1000 ms; a grab does not stop it.
  void activateTrans();
  // Ends the tile in any state; no callback of it runs afterwards. The shadows are the scene's.
  void remove();

  // The star burst, put into the tile's parent only at the join.
  std::shared_ptr<shell::Sparkles> particles;
  // The caller's fade of the tile; the tile never touches it.
  pf::TransitionHandle transition = 0;

  const TileHalfPtr& leftHalf() const { return left_; }
  const TileHalfPtr& rightHalf() const { return right_; }
  double scale() const { return scale_; }
  // From the snap on, the halves no longer listen.
  bool joining() const { return joining_; }
  // The snap has ended and onJoined has been called.
  bool joined() const { return joined_; }

 protected:
  explicit MatchingTile(TileTraits traits) : traits_(traits) {}

  // Builds the halves, places them and their shadows, finds the tile's own entry of tilePairs and makes
  // the burst. Contents may be null (nothing beside the frame).
  void assemble(TileOptions options, pf::ObjectPtr leftContent, pf::ObjectPtr rightContent);
  void setVoices(std::function<void()> left, std::function<void()> right);

 private:
  std::weak_ptr<MatchingTile> weakSelf();
  TileHalf& half(bool left) { return left ? *left_ : *right_; }
  TileHalf& partnerOf(const TileHalf& h) { return h.isLeft ? *right_ : *left_; }
  const TileHalfPtr& ptrOf(const TileHalf& h) const { return h.isLeft ? left_ : right_; }
  static HalfPose pose(const TileHalf& h) { return {h.position(), h.xScale, h.yScale}; }
  pf::Point shadowSpot(const TileHalf& h, pf::Point at) const;
  void placeAt(TileHalf& h, pf::Point at);
  // What a half is made of before it is placed.
  struct HalfParts {
    const char* frame;
    pf::ObjectPtr content;
    double contentX;
    pf::Point home;
    TileShadowPtr shade;
    pf::Point delta;
  };
  static void dress(TileHalf& h, HalfParts parts, const TileOptions& o);
  // The entry of pairs whose left place is leftPlace.
  static std::optional<size_t> entryOf(const std::vector<TilePair>& pairs, pf::Point leftPlace);
  // Moves home the least distance that keeps the half inside the area.
  static void keepIn(const shell::PlayArea& area, TileHalf& h, pf::Point& home);

  // Every touch that reaches a listening half is consumed, whatever this does with it.
  void onTouch(bool left, const pf::TouchEvent& e);
  void grab(TileHalf& h, const pf::TouchEvent& e);
  void drag(TileHalf& h, const pf::TouchEvent& e);
  void release(TileHalf& h, const pf::TouchEvent& e);
  void snap(TileHalf& released);
  void finishJoin();
  void flyHome(TileHalf& h);
  bool besideWrongPartner(const TileHalf& h) const;
  void recordPlaces();

  void startVoice(TileHalf& h);
  static void cancelVoice(TileHalf& h);
  void releaseFocus(TileHalf& h);
  // The shadow's transition field may hold the scene's fade; the tile also remembers its own.
  void setShadeTransition(TileHalf& h, pf::TransitionHandle a);
  void cancelShadeTransition(TileHalf& h);

  TileTraits traits_;
  TileHalfPtr left_, right_;
  double scale_ = 1;
  std::function<void()> onJoined_;
  TilePairs tilePairs_;
  std::optional<size_t> entry_;
  pf::TransitionHandle ownShadeTransition_[2] = {0, 0};
  bool joining_ = false, joined_ = false, ended_ = false;
};

using MatchingTilePtr = std::shared_ptr<MatchingTile>;

}  // namespace pieces
