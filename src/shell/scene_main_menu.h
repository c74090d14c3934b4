#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "shell/push_button.h"
#include "shell/sheet_pair.h"

namespace shell {

// The hub: the logo, the shelf of ten game buttons in a scroll view, the parent-zone button and, on
// devices that skip the parental gate, the more-apps button.
class SceneMainMenu : public pf::Scene {
 public:
  static constexpr const char* kName = "SceneMainMenu";

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDestroy() override;
  void onOverlayClosed() override;

  // The screen to enter once the parental gate has been answered rightly; empty when none.
  const std::string& pendingDestination() const { return pending_; }
  const std::shared_ptr<pf::ScrollView>& scrollView() const { return scrollView_; }

  // The shelf's geometry for a visible width: the x of the i-th button in the scroll view's content,
  // and the width the view scrolls over.
  static double step(double visibleWidth);
  static double buttonScale(double visibleWidth);
  static double buttonX(size_t i, double visibleWidth);
  static double scrollingWidth(double visibleWidth);

 private:
  void openParentZone();
  void buildShelf();
  void buildTopButtons();

  SheetPair sheet_;
  std::shared_ptr<pf::ImageObject> shelf_, logo_;
  std::shared_ptr<pf::ScrollView> scrollView_;
  std::vector<std::shared_ptr<ButtonMenu>> gameButtons_;
  std::shared_ptr<ButtonImage> parentZoneButton_, moreAppsButton_;
  std::string pending_;
};

}  // namespace shell
