#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/shapes.h"
#include "platform/text.h"
#include "shell/push_button.h"
#include "shell/sheet_pair.h"

namespace shell {

// The maker's other apps: a marketing picture, five store buttons and a home button. A tap on the
// picture opens the first store's page.
class SceneMoreApps : public pf::Scene {
 public:
  static constexpr const char* kName = "SceneMoreApps";

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDestroy() override;

  // The picture's scale and the height left under it, for a content size.
  struct Fit {
    double scale, spareHeight;
  };
  static Fit fit(double contentWidth, double contentHeight);

 private:
  bool onPictureTouch(const pf::TouchEvent& e);
  bool overAButton(double x, double y) const;
  void addStoreButton(size_t n, const std::string& frame, const std::string& link, double y);

  std::shared_ptr<pf::RectObject> background_;
  std::shared_ptr<pf::ImageObject> picture_;
  double scale_ = 1;
  SheetPair sheet_;
  std::vector<std::shared_ptr<ButtonImage>> storeButtons_;
  std::shared_ptr<ButtonImage> homeButton_;
  std::shared_ptr<pf::TextObject> caption_;
  // The touch that began on the picture, and whether it still counts as over it.
  int pictureTouch_ = 0;
  bool overPicture_ = false;
};

}  // namespace shell
