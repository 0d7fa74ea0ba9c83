/*
 * Lays an overlay over two clickable objects and checks which clicks it lets through and where its
 * spotlight is drawn. The overlay is the last child and so lies in front; its UIPassEvent takes a
 * click and, by the type given to SetPassType(), runs the action, hands the click to the allowed
 * object, does both or does neither. The click handlers and the action write to one list, which
 * therefore also shows their order. UIGuider puts the centre and radius of the spot into the
 * material of the overlay's image.
 */
#include "client/ui/ui_event_listener.h"
#include "client/ui/ui_guider.h"
#include "client/ui/ui_pass_event.h"
#include "platform/ui/draw_list.h"
#include "tests/support/gestures.h"
#include "tests/support/sandbox.h"

namespace ZR {
namespace {

using platform::Image;
using platform::SceneObject;
using platform::Vector2;
using support::Lines;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class GuideOverlay : public support::Sandbox {
 protected:
  GuideOverlay() {
    // The shader and the material have to exist before the scene is built, since the overlay's
    // image refers to them.
    support::WriteFile(App("Resources/guide.shader"), "spotlight _Center _Silder\n");
    support::WriteFile(App("Resources/guide.mat"),
                       R"({"type": "Material", "shader": {"asset": "guide.shader"}})");
    canvas =
        Build(
            R"({"name": "ui", "components": [{"type": "Canvas", "reference_size": [640, 360]}, {"type": "Raycaster"}],
      "children": [
      {"name": "allowed", "components": [{"type": "Rectangle", "position": [100, 50], "size": [200, 100]}, {"type": "Image"}],
       "children": [{"name": "label", "components": [{"type": "Text"}]}]},
      {"name": "other", "components": [{"type": "Rectangle", "position": [0, 50], "size": [40, 40]}, {"type": "Image"}]},
      {"name": "overlay", "components": [{"type": "Image", "material": {"asset": "guide.mat"}},
                                         {"type": "UIGuider"}, {"type": "UIPassEvent"}]}]})")
            ->GetComponent<platform::Canvas>();
    allowed = SceneObject::Find("allowed");
    overlay = SceneObject::Find("overlay");
    pass = overlay->GetComponent<UIPassEvent>();
    for (const char* name : {"allowed", "other"}) {
      QVLib::UI::UIEventListener::Get(SceneObject::Find(name))->OnClick = [this, name](auto&&...) {
        calls.push_back(name);
      };
    }
  }

  Lines CallsOfAClickOn(const std::string& name) {
    support::Click("ui/" + name);
    // Emptying the list here lets each click be judged by itself.
    return std::exchange(calls, {});
  }

  platform::Ref<platform::Canvas> canvas;
  platform::Ref<SceneObject> allowed, overlay;
  platform::Ref<UIPassEvent> pass;
  Lines calls;
  std::function<void()> action = [this] { calls.push_back("action"); };
};

TEST_F(GuideOverlay, TheStepsTypeDecidesWhatAClickOnTheAllowedObjectDoes) {
  // Until a type is set, the overlay swallows the click.
  EXPECT_THAT(CallsOfAClickOn("allowed"), IsEmpty());
  // In order: a value that is no type keeps the way of the row above.
  const std::tuple<GuiderType, bool, Lines> steps[] = {
      {GuiderType::CLICK_PERMIEAT, true, {"action", "allowed"}},
      {GuiderType::DIALOG, true, {}},
      {GuiderType::MODULE_CLICK_PERMIEAT, true, {"action", "allowed"}},
      {GuiderType::MODULE_GUIDER, true, {}},
      {GuiderType::CLICK_SPECIAL, false, {"allowed"}},
      {GuiderType{0}, true, {"action"}},
      {GuiderType{7}, true, {"action"}},
      {GuiderType::SPE_SOFT_GUIDER, true, {}},
  };
  for (const auto& [type, with_action, expected] : steps) {
    pass->SetPassType(type, allowed, with_action ? action : nullptr);
    EXPECT_EQ(CallsOfAClickOn("allowed"), expected) << static_cast<int>(type);
  }
}

TEST_F(GuideOverlay, NothingElseIsReachedNorTheAllowedObjectThroughSomethingElse) {
  pass->SetPassType(GuiderType::CLICK_PERMIEAT, allowed, action);
  support::ClickAt({5, 5});
  // The canvas is drawn at twice its size around (640, 360), so "allowed" covers x 640 to 1040 and
  // "other" x 600 to 680, both at this height. The point lies in both, and "other" is in front as
  // the later sibling, so the click must not reach "allowed" beneath it.
  support::ClickAt({660, 460});
  // The list was not emptied after the two clicks above, so this covers them too.
  EXPECT_THAT(CallsOfAClickOn("other"), IsEmpty());
}

TEST_F(GuideOverlay, TheActionMaySetUpTheNextStepOrEndTheGuide) {
  // The new step names another object while the click is still being handled. That click must
  // still end at the object it began with, hence "allowed" after "action".
  pass->SetPassType(GuiderType::CLICK_PERMIEAT, allowed, [this] {
    pass->SetPassType(GuiderType::CLICK_SPECIAL, SceneObject::Find("other"),
                      [this] { overlay->DestroyNow(); });
    // By now SetPassType() has replaced the action that is running, so this line also checks that
    // the running one and its captured pointer outlive the replacement.
    calls.push_back("action");
  });
  EXPECT_THAT(CallsOfAClickOn("allowed"), ElementsAre("action", "allowed"));
  // This click runs the action that destroys the overlay and goes no further. The next one finds
  // no overlay and reaches the object.
  EXPECT_THAT(CallsOfAClickOn("other"), IsEmpty());
  EXPECT_THAT(CallsOfAClickOn("other"), ElementsAre("other"));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(GuideOverlay, TheSpotCirclesTheTargetInCanvasUnits) {
  const auto guider = overlay->GetComponent<UIGuider>();
  const auto material = overlay->GetComponent<Image>()->Material();
  guider->PlayGuiderAnimation(canvas, allowed->GetComponent<Image>());
  // The radius is half the diagonal of the 200 by 100 target: the root of 100 squared plus 50
  // squared is 111.8.
  EXPECT_NEAR(material->GetFloat("_Silder"), 111.8, 0.01);
  EXPECT_EQ(material->GetVector("_Center"), platform::Vector4(100, 50, 0, 0));

  // On screen the lengths double: 30 becomes 60, and (100, 50) from the centre becomes (640 + 200,
  // 360 + 100).
  guider->SetSilder(30);
  EXPECT_EQ(platform::BuildDrawList().back().spotlight, (platform::Spotlight{{840, 460}, 60}));
}

TEST_F(GuideOverlay, WhatIsMissingIsOneLineThatNamesTheOverlay) {
  const auto guider = overlay->GetComponent<UIGuider>();
  guider->PlayGuiderAnimation(canvas, nullptr);
  guider->PlayGuiderAnimation(nullptr, allowed->GetComponent<Image>());
  // From here on parts of the overlay are removed, the material before the image that holds it, so
  // that each call lacks one further thing.
  overlay->GetComponent<Image>()->SetMaterial(nullptr);
  guider->PlayGuiderAnimation(canvas, allowed->GetComponent<Image>());
  overlay->GetComponent<Image>()->DestroyNow();
  guider->SetSilder(1);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no target"), HasSubstr("no canvas"),
                                    HasSubstr("no material"), HasSubstr("no image")));
  EXPECT_THAT(LinesWith("ui/overlay"), testing::SizeIs(4));
}

}  // namespace
}  // namespace ZR
