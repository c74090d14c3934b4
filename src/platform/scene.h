#pragma once
#include <any>
#include <string>

#include "platform/display_object.h"
#include "platform/scope.h"

namespace pf {

// A screen. The scene object lives as long as the app (its own state survives); its view is built in
// onCreate and, with purgePreviousOnChange, destroyed every time the scene is left.
class Scene {
 public:
  virtual ~Scene() = default;

  virtual void onCreate() {}
  virtual void onWillEnter() {}
  virtual void onEnter() {}
  virtual void onExit() {}
  virtual void onDidExit() {}
  virtual void onDestroy() {}
  virtual void onOverlayOpened() {}
  virtual void onOverlayClosed() {}

  const GroupPtr& view() const { return view_; }
  const std::any& params() const { return params_; }
  const std::string& sceneName() const { return name_; }
  // The scope of this entry (platform/scope.h): from onCreate or onWillEnter to onExit. Everything
  // the scene's code registers in that time ends with it, whoever registers it.
  ScopeId scope() const { return scope_; }

 private:
  friend class SceneManager;
  GroupPtr view_;
  std::any params_;
  std::string name_;
  ScopeId scope_ = kAppScope;
};

}  // namespace pf
