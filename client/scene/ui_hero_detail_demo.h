#pragma once

#include <string>
#include <vector>

#include "platform/world/scene_object.h"

/// A screen for browsing hero models, each with a `Run2Show`. Its panel is in view only while the
/// model shown has arrived. Its object must be named "HeroDetailWindow". Whatever the template
/// lacks is an error line when it is needed, and the rest still works.
class UIHeroDetailDemo final : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  void ShowHeroInfo() { SlideHeroInfo(0); }
  void HideHeroInfo() { SlideHeroInfo(-360); }

 protected:
  void OnStart() override;

 private:
  using ObjectRef = platform::Ref<platform::SceneObject>;

  void Bind(const ObjectRef& button, int step);
  void Switch(int step);
  void ShowModel();
  void HideModel();
  void SlideHeroInfo(float x);
  void ReportMissing(const std::string& what) const;

  ObjectRef _leftBtn;
  ObjectRef _rightBtn;
  // Templates name it, but nothing here needs it.
  platform::Ref<platform::Transform> _heroBase;
  std::vector<ObjectRef> _models;
  ObjectRef _heroInfo;
  int _index = 0;
};
