/*
 * Checks how an address builds its URLs and in which order a group of addresses is tried. The
 * tests mostly ask for the config URL with an empty version, which is the bare root, so a walk
 * through a group reads as a list of roots. Groups share one memory of failed roots, which decides
 * the order when a walk starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "client/download/server_address_group.h"
#include "platform/base/immortal.h"

namespace {

using QVLib::ServerAddress;
using QVLib::ServerAddressGroup;
using enum QVLib::EServerAddressUrlType;

TEST(ServerAddress, JoinsTheRootAsItStands) {
  // Nothing is normalized: a root that ends in a slash gives two. A type outside the three named
  // ones gives an empty text.
  const ServerAddress address("r/", "1.2", 0);
  EXPECT_EQ(address.GetServerUrl(Bundles), "r//Bundles");
  EXPECT_EQ(address.GetServerUrl(Packages), "r//PackageFiles");
  EXPECT_EQ(address.GetServerUrl(Configs), "r//1.2");
  EXPECT_EQ(address.GetServerUrl(QVLib::EServerAddressUrlType{3}), "");
  EXPECT_EQ(ServerAddress("r", "", 0).GetServerUrl(Configs), "r");
}

TEST(ServerAddressGroup, WalksFromTheHighestPriorityAndStaysAtTheLast) {
  ServerAddressGroup group;
  EXPECT_FALSE(group.IsValid());
  EXPECT_FALSE(group.ChangeToNextAddress());
  EXPECT_EQ(group.GetServerUrl(Bundles), "");

  // Added out of order, so the walk shows sorting by priority and not by insertion.
  for (const int priority : {0, 100, 50}) group.Add({std::to_string(priority), "", priority});
  std::string walked = group.GetServerUrl(Configs);
  while (group.ChangeToNextAddress()) walked += " " + group.GetServerUrl(Configs);
  EXPECT_EQ(walked, "100 50 0");
  // The failed last step leaves the position where it was, so there is still a current address.
  EXPECT_EQ(group.CurrentAddress()->Priority, 0);
  group.ResetAddressCounter();
  EXPECT_EQ(group.CurrentAddress()->Priority, 100);
}

TEST(ServerAddressGroup, ACopySharesTheListButNotThePositionOrLaterGrowth) {
  auto owner = std::make_unique<ServerAddressGroup>();
  owner->Add({"low", "", 0});
  ServerAddressGroup early(*owner);
  owner->Add({"high", "", 100});
  // The copy reads the shared list, where "high" now comes first, but keeps its own count of one
  // and has nowhere to go on to.
  EXPECT_EQ(early.GetServerUrl(Configs), "high");
  EXPECT_FALSE(early.ChangeToNextAddress());

  ASSERT_TRUE(owner->ChangeToNextAddress());
  // Cloning takes over the new length but not the position: the owner stands at "low", the clone
  // starts at "high". It also keeps the list alive once the owner is gone.
  early.Clone(*owner);
  EXPECT_EQ(owner->GetServerUrl(Configs), "low");
  owner.reset();
  EXPECT_EQ(early.GetServerUrl(Configs), "high");
  EXPECT_TRUE(early.ChangeToNextAddress());
}

// The mirrors are known by their roots, so what one list learns every other list of the run knows.
TEST(ServerAddressGroup, AFetchTriesTheMirrorsThatHaveNotFailedThisRunFirst) {
  ServerAddressGroup owner;
  for (const int priority : {100, 50, 0}) owner.Add({"r" + std::to_string(priority), "", priority});
  const auto walk = [](ServerAddressGroup& group) {
    std::string walked = group.GetServerUrl(Configs);
    while (group.ChangeToNextAddress()) walked += " " + group.GetServerUrl(Configs);
    return walked;
  };
  // Another group, version and priority, so only the root can link the failure to `owner`.
  const auto fail = [&](const std::string& root) {
    ServerAddressGroup other;
    other.Add({root, "v", 7});
    other.OnCurrentAddressFailed();
  };
  const auto serve = [&](const std::string& root) {
    ServerAddressGroup other;
    other.Add({root, "", 7});
    other.OnCurrentAddressServed();
  };
  const auto fetch = [&] {
    ServerAddressGroup copy(owner);
    return walk(copy);
  };

  EXPECT_EQ(fetch(), "r100 r50 r0");
  fail("r100");
  EXPECT_EQ(fetch(), "r50 r0 r100");
  fail("r0");
  EXPECT_EQ(fetch(), "r50 r100 r0");
  owner.ResetAddressCounter();
  EXPECT_EQ(walk(owner), "r50 r100 r0") << "the owner's own restart too";
  fail("r50");
  EXPECT_EQ(fetch(), "r100 r50 r0") << "all have failed: the list's order";
  // One success clears the mark: "r0" is now the only root that has not failed and leads, and the
  // other two follow by priority.
  serve("r0");
  EXPECT_EQ(fetch(), "r0 r100 r50");
  serve("r100");
  serve("r50");
  EXPECT_EQ(fetch(), "r100 r50 r0");
}

// The memory is the run's own: whatever else of the process keeps a set of texts does not reach it.
TEST(ServerAddressGroup, TheRunsMemoryOfMirrorsIsNoOtherSet) {
  // If failures were kept in this process-wide set, "first" would count as failed and "second"
  // would lead.
  platform::Immortal<std::unordered_set<std::string>>().insert("first");
  ServerAddressGroup group;
  group.Add({"first", "", 100});
  group.Add({"second", "", 0});
  group.ResetAddressCounter();
  EXPECT_EQ(group.GetServerUrl(Configs), "first");
}

}  // namespace
