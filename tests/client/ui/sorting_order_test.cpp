/*
 * Checks how the depth set on a window reaches the canvases and sorting groups inside it, and how
 * it decides which window the pointer hits. One screen is built for each test; SetDepth() is
 * called on a window and the orders are read back from its parts through At(). Nested parts keep
 * an offset of their own, which is added to the depth of the window.
 */
#include "client/ui/ui_depth.h"
#include "client/ui/ui_sorting_group.h"
#include "platform/ui/graphic_stack.h"
#include "platform/ui/sorting_group.h"
#include "tests/support/sandbox.h"

namespace QVLib {
namespace {

using platform::Canvas;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class SortingOrders : public support::Sandbox {
 protected:
  template <class T>
  platform::Ref<T> At(std::string_view path) const {
    // The found transform is used unchecked, so the path must exist; it starts below the screen.
    return screen->Transform()->Find(path)->Owner()->GetComponent<T>();
  }

  // "popup" and "sparks" are inactive, so the depth has to reach hidden parts too. "bare" has both
  // scripts but neither a canvas nor a sorting group for them to sort.
  platform::Ref<platform::SceneObject> screen = Build(R"({"name": "screen",
    "components": [{"type": "Canvas", "sorting_order": 500}, {"type": "Raycaster"}], "children": [
    {"name": "shop", "components": [{"type": "UIDepth"}, {"type": "Image"}], "children": [
      {"name": "popup", "active": false, "components": [
        {"type": "Canvas"}, {"type": "UINestedCanvas", "OriginalSortingOrder": 5}]},
      {"name": "sparks", "active": false, "components": [
        {"type": "SortingGroup"}, {"type": "UISortingGroup", "OriginalSortingOrder": 2}]},
      {"name": "bare", "components": [{"type": "UINestedCanvas"}, {"type": "UISortingGroup"}]}]},
    {"name": "bag", "components": [{"type": "UIDepth"}, {"type": "Image"}]},
    {"name": "sign", "components": [{"type": "UIDepth"}, {"type": "Canvas"},
                                    {"type": "UINestedCanvas", "OriginalSortingOrder": 3}]},
    {"name": "hud", "components": [{"type": "Image"}]}]})");
};

TEST_F(SortingOrders, WhatIsNestedKeepsItsOffsetAboveTheRoot) {
  const auto shop = At<UIDepth>("shop");
  for (const int depth : {100, 50, -20}) {
    shop->SetDepth(depth);
    // The scene gives "shop" no canvas, so UIDepth must have brought it.
    EXPECT_EQ(At<Canvas>("shop")->SortingOrder(), depth);
    EXPECT_EQ(At<Canvas>("shop/popup")->SortingOrder(), depth + 5);
    EXPECT_EQ(At<platform::SortingGroup>("shop/sparks")->SortingOrder(), depth + 2);
    // At depth 50 the popup is highest with 55. At -20 it has -15, and the result is 0.
    EXPECT_EQ(shop->MaxSortingOrder(), depth > 0 ? depth + 5 : 0);
  }
  At<UISortingGroup>("shop/sparks")->SetOriginSortingOrder(7);
  // The depth is still -20, yet the highest order is 7, the new offset alone. The next SetDepth()
  // puts it on top of the window: 100 + 7.
  EXPECT_EQ(shop->MaxSortingOrder(), 7);
  shop->SetDepth(100);
  EXPECT_EQ(shop->MaxSortingOrder(), 107);
  EXPECT_THAT(Errors(), IsEmpty());

  // SetDepth() passed over this object without a word; setting its offset directly logs a line
  // with its path.
  At<UISortingGroup>("shop/bare")->SetOriginSortingOrder(1);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("screen/shop/bare")));
}

TEST_F(SortingOrders, TheDeepestWindowTakesThePointer) {
  const auto front = [] { return platform::Raycast({10, 10}).at(0)->Name(); };
  // With no depth set the last sibling is in front. Afterwards "shop" wins with 2, although "hud"
  // is on a canvas of order 500.
  EXPECT_EQ(front(), "hud");
  At<UIDepth>("shop")->SetDepth(2);
  At<UIDepth>("bag")->SetDepth(1);
  EXPECT_EQ(front(), "shop");
  At<UIDepth>("bag")->SetDepth(3);
  EXPECT_EQ(front(), "bag");
}

TEST_F(SortingOrders, ARootWithACanvasGetsNoRaycasterAndAddsItsOwnOffset) {
  // The depth of 10 and the sign's own offset of 3 make 13.
  At<UIDepth>("sign")->SetDepth(10);
  EXPECT_EQ(At<Canvas>("sign")->SortingOrder(), 13);
  EXPECT_EQ(At<Canvas>("sign")->SortingLayer(), "UI");
  EXPECT_FALSE(At<platform::Raycaster>("sign"));
}

}  // namespace
}  // namespace QVLib
