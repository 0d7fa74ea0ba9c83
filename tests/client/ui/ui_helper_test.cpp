/*
 * Checks small helpers that share no state: number, time and colour formatting, a table built from
 * an argument list, searches and changes in the scene tree, a sprite store and editor spacing.
 * Most cases are tables of an input and its exact text or path, chosen around the points where the
 * output changes its form. Helpers that refuse their input are checked by the exception they throw
 * or the line they log.
 */
#include <cmath>

#include "client/scene/markers.h"
#include "client/ui/gui_helper.h"
#include "client/ui/qv_ui_helper.h"
#include "client/ui/ui_sprite_atlas.h"
#include "tests/support/sandbox.h"

namespace {

using QVLib::UI::QVUIHelper;
using testing::ElementsAre;
using UIHelpers = support::Sandbox;

TEST_F(UIHelpers, WriteDurationsNumbersAndColours) {
  // Below an hour the seconds are padded to two digits. From an hour on nothing is padded, so 3605
  // gives 1:0:5.
  const std::pair<int, const char*> durations[] = {
      {0, "0:00"},     {9, "0:09"},     {10, "0:10"},     {65, "1:05"},
      {3599, "59:59"}, {3605, "1:0:5"}, {36061, "10:1:1"}};
  for (const auto& [seconds, text] : durations)
    EXPECT_EQ(QVUIHelper::FormatSecDisplay(seconds), text);
  // Hours are not split off: 3725 is 62 * 60 + 5, and the 5 is not padded.
  EXPECT_EQ(QVUIHelper::GetRecoverString(3725), "62:5");

  // Short forms begin above the limits, not at them: 1e7 is still written out and 1e10 still
  // counted in millions. Halves round up, as in 2.5, and large negative numbers stay long.
  const std::pair<float, const char*> numbers[] = {
      {1234.4f, "1234"},    {2.5f, "3"},         {1e7f, "10000000"},  {12345678.f, "12.35M"},
      {1e10f, "10000.00M"}, {1.5e10f, "15.00B"}, {-2e7f, "-20000000"}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(QVUIHelper::GetSNDisplay(value), text);

  // Channels are cut off, not rounded: 0.999 * 255 is 254.7 and gives fe. Alpha is left out.
  EXPECT_EQ(QVUIHelper::RGB2Hex({1, 0.999f, 0.02f, 0.5f}), "fffe05");
  // Nothing is clamped: 1.5 * 255 is cut to 382, which is 17e and takes three digits. NAN gives
  // 00.
  EXPECT_EQ(QVUIHelper::RGB2Hex({1.5f, NAN, 0}), "17e0000");
  EXPECT_EQ(QVUIHelper::BuildString("Lv", 3, ' ', 0.5f, true), "Lv3 0.5True");
  EXPECT_EQ(QVUIHelper::BuildString(), "");
}

TEST_F(UIHelpers, HashPairsKeysOfAnyTypeAndRefusesBadLists) {
  enum class Slot { Head };
  const auto object = platform::SceneObject::Create("object");
  // The arguments alternate between key and value, and literals are stored as strings. The number
  // 0 and Slot::Head, whose value is also 0, must remain two keys.
  const auto table = QVUIHelper::Hash("time", 0.5f, 0, "zero", Slot::Head, 1, object, 2).value();
  EXPECT_EQ(std::any_cast<float>(table.at(std::string("time"))), 0.5f);
  EXPECT_EQ(std::any_cast<std::string>(table.at(0)), "zero");
  EXPECT_EQ(std::any_cast<int>(table.at(Slot::Head)), 1);
  EXPECT_EQ(std::any_cast<int>(table.at(object)), 2);
  EXPECT_TRUE(QVUIHelper::Hash().value().empty());

  // Both keys become the same string, which makes the second a duplicate.
  EXPECT_THROW(QVUIHelper::Hash("a", 1, std::string_view("a"), 2), std::invalid_argument);
  EXPECT_THROW(QVUIHelper::Hash(nullptr, 1), std::invalid_argument);
  // A reference to a destroyed object is refused as a key just like a null pointer.
  object->DestroyNow();
  EXPECT_THROW(QVUIHelper::Hash(object, 1), std::invalid_argument);
  // An odd number of arguments does not throw; it logs a line and returns no table.
  EXPECT_FALSE(QVUIHelper::Hash("a", 1, "b"));
  EXPECT_THAT(Errors(), ElementsAre("Error: Hash requires an even number of arguments!"));
}

TEST_F(UIHelpers, SearchTriesOwnChildrenThenEachBranchToItsEnd) {
  const auto root = Build(R"({"name": "root", "children": [
    {"name": "A", "active": false, "children": [{"name": "B"},
      {"name": "mid", "children": [{"name": "x", "components": [{"type": "NodeTag"}]}]}]},
    {"name": "B", "children": [{"name": "x"}]}]})");
  // "B" is a child of the root and wins over the B inside A. "x" is not, so A is searched to its
  // end first, and its deeper x wins over root/B/x. That A is inactive makes no difference.
  const std::pair<const char*, const char*> cases[] = {
      {"x", "root/A/mid/x"}, {"B", "root/B"}, {"B/x", "root/B/x"}, {"mid/x", "root/A/mid/x"}};
  for (const auto& [name, path] : cases) {
    EXPECT_EQ(QVUIHelper::GetChild(root, name)->Owner()->Path(), path);
  }
  EXPECT_FALSE(QVUIHelper::FindDeepChild(root, "root"));
  EXPECT_TRUE(QVUIHelper::FindDeepChild<NodeTag>(root, "x"));
  EXPECT_TRUE(QVUIHelper::FindDeepChild<platform::Transform>(root, "x"));
  // B exists but has no such component, so the result is as empty as for a name that is absent.
  EXPECT_FALSE(QVUIHelper::FindDeepChild<NodeTag>(root, "B"));
  EXPECT_FALSE(QVUIHelper::FindDeepChild<NodeTag>(root, "absent"));
}

TEST_F(UIHelpers, AdoptLayerAndClearWholeTrees) {
  // A layer's number is its place in this list, so UI is 2.
  support::WriteFile(App("Resources/Layers.json"), R"(["Default", "", "UI"])");
  const auto list = Build(R"({"name": "list", "layer": 7, "children": [{"name": "old"}]})");
  const auto shelf = Build(R"({"name": "shelf", "children": [{"name": "item", "position": [1, 2, 3],
    "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [{"name": "icon"}]}, {"name": "next"}]})");
  QVUIHelper::AddChildToTarget(list->Transform(), shelf->Transform()->Children().front());
  const auto icon = list->Transform()->Find("item/icon");
  // The item's own position, rotation and scale must have been reset for the icon to end up with
  // the identity. The layer 7 of the new parent reaches the icon as well, not just the item.
  EXPECT_EQ(icon->LocalToWorld(), platform::Matrix4(1));
  EXPECT_EQ(icon->Owner()->Layer(), 7);

  QVUIHelper::SetLayer(list, "UI");
  // An unknown name logs a line and leaves the tree on the layer it had.
  QVUIHelper::SetLayer(list, "Sky");
  EXPECT_EQ(icon->Owner()->Layer(), 2);
  EXPECT_THAT(Errors(), ElementsAre("list: there is no layer Sky"));

  QVUIHelper::DestroyAllChildren(list->Transform());
  // The children are removed at the end of the frame, so "old" and "item" are still there until
  // the step.
  EXPECT_EQ(list->Transform()->Children().size(), 2u);
  Step();
  EXPECT_TRUE(list->Transform()->Children().empty());
}

TEST_F(UIHelpers, AnAtlasKeepsTheFirstSpriteOfAKey) {
  QVLib::UI::UISpriteAtlas atlas;
  atlas.AddSprite("coin", platform::MakeObject<platform::Sprite>("first"));
  // The key is taken already, so this sprite is ignored.
  atlas.AddSprite("coin", platform::MakeObject<platform::Sprite>("second"));
  EXPECT_EQ(atlas.GetSprite("coin")->Data(), "first");
  EXPECT_FALSE(atlas.GetSprite("gem"));
}

TEST_F(UIHelpers, EditorGapsAreClosedGroups) {
  // This call is outside the recording and leaves no trace in the list below.
  QVLib::GUIHelper::InsertXSpace(1);
  const auto calls = platform::EditorLayout::Record([] {
    QVLib::GUIHelper::InsertYSpace(8);
    QVLib::GUIHelper::InsertXSpace(2.5);
  });
  EXPECT_THAT(calls, ElementsAre("vertical", "space 8", "end", "horizontal", "space 2.5", "end"));
}

}  // namespace
