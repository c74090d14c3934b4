#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "pieces/shape_target.h"
#include "platform/json.h"

namespace views {

// The slot records are the pieces' own (pieces/shape_target.h); the level data holds them.
using pieces::ScaleXY;
using pieces::ShapeTarget;

// One kind of piece: all its pieces show the frame `shape` and may fill any free target of the kind.
struct ShapeKind {
  std::string shape;
  std::vector<pf::Point> coords;  // start places, one piece each
  std::optional<ScaleXY> scale;   // kind scale (never given in the shapes game's templates)
  std::vector<ShapeTarget> targets;  // in the order a released piece tries them
};

struct MainImage {
  std::string image;  // the dashed outline's frame
  double x = 0, y = 0;  // board coordinates of its centre (also the finished picture's)
};

// One picture of a configured picture game.
struct PictureConfig {
  std::string sheet;  // sprite-sheet name in the game's folder: "rhinoSheet"
  std::string text;   // caption, never localised
  std::optional<std::string> bg;
  std::optional<double> scale;  // picture scale; absent means 1
  std::optional<std::string> category;  // shapes2 only: "oval", "ovals", ...
  std::vector<ShapeKind> shapes;
  MainImage main;

  double pictureScale() const { return scale.value_or(1.0); }
};

// One picture of the shapes game: a configuration without scales, caption, background and category.
struct PictureTemplate {
  std::string sheet;
  MainImage main;
  std::vector<ShapeKind> shapes;
};

// By picture name (the step name of the game's sequence).
using LevelConfiguration = std::map<std::string, PictureConfig>;
using PictureTemplates = std::map<std::string, PictureTemplate>;
using LevelSequence = std::vector<std::string>;

// The decoders: nothing, and the first fault in *error, for data that breaks the record's form
// (a missing or mistyped field, an unknown field, a kind without targets or with more start places
// than targets, a number that is not finite).
std::optional<LevelConfiguration> parseLevelConfiguration(const pf::Json& data, std::string* error = nullptr);
std::optional<PictureTemplates> parsePictureTemplates(const pf::Json& data, std::string* error = nullptr);
// {"SceneAnimals": [...steps...], ...}: every game's steps by scene name, checkpoints among them
// (picture_steps.h). Refused: a step that is not a name, a "pause..." that is no checkpoint, a
// checkpoint that ends no block (first, or right after another).
std::optional<std::map<std::string, LevelSequence>> parseLevelSequences(const pf::Json& data,
                                                                        std::string* error = nullptr);

// The one copy of a game's configuration by its module name ("SceneAnimalsConfig" is the resource
// "data/SceneAnimalsConfig.json"), read on first use and kept for the process (per resource folder).
// The scene and its pieces share its `filled` marks. Nothing, with one console line, when the file
// is missing or refused.
std::shared_ptr<LevelConfiguration> loadPictureConfig(const std::string& name);
// The shapes game's twelve pictures, "data/TemplateShapes.json"; the same sharing.
std::shared_ptr<PictureTemplates> loadTemplateShapes();
// A game's step list by scene name ("SceneAnimals"), from "data/levelSequences.json": read once per
// resource folder; nothing, with one console line, when the file or the game's list is missing or refused.
std::optional<LevelSequence> loadLevelSequence(const std::string& sceneName);

// The targets of kind k, and those of every other kind (kinds in order, targets in list order), as the
// pieces of kind k try them.
pieces::TargetList targetsOfKind(std::vector<ShapeKind>& shapes, size_t k);
pieces::TargetList targetsOfOtherKinds(std::vector<ShapeKind>& shapes, size_t k);
// One unseen group on the board at each target, named "slot <kind>.<target> <frame>", so that scripts can
// play a picture through the display tree.
std::vector<pf::GroupPtr> addSlotMarks(const pf::GroupPtr& board, const std::vector<ShapeKind>& shapes);

// Every target of every kind of the picture is filled.
bool allFilled(const std::vector<ShapeKind>& shapes);
// Clears the mark of every target of every picture (replay, and when the scene's view goes).
void clearFilled(LevelConfiguration& config);
void clearFilled(PictureTemplates& templates);

}  // namespace views
