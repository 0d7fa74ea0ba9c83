#include <gtest/gtest.h>

#include "client/download/server_address_group.h"

namespace {

using QVLib::ServerAddress;
using QVLib::ServerAddressGroup;
using enum QVLib::EServerAddressUrlType;

TEST(ServerAddress, JoinsTheRootAsItStands) {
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

  for (const int priority : {0, 100, 50}) group.Add({std::to_string(priority), "", priority});
  std::string walked = group.GetServerUrl(Configs);
  while (group.ChangeToNextAddress()) walked += " " + group.GetServerUrl(Configs);
  EXPECT_EQ(walked, "100 50 0");
  EXPECT_EQ(group.CurrentAddress()->Priority, 0);
  group.ResetAddressCounter();
  EXPECT_EQ(group.CurrentAddress()->Priority, 100);
}

TEST(ServerAddressGroup, ACopySharesTheListButNotThePositionOrLaterGrowth) {
  auto owner = std::make_unique<ServerAddressGroup>();
  owner->Add({"low", "", 0});
  ServerAddressGroup early(*owner);
  owner->Add({"high", "", 100});
  EXPECT_EQ(early.GetServerUrl(Configs), "high");
  EXPECT_FALSE(early.ChangeToNextAddress());

  ASSERT_TRUE(owner->ChangeToNextAddress());
  early.Clone(*owner);
  EXPECT_EQ(owner->GetServerUrl(Configs), "low");
  owner.reset();
  EXPECT_EQ(early.GetServerUrl(Configs), "high");
  EXPECT_TRUE(early.ChangeToNextAddress());
}

}  // namespace
