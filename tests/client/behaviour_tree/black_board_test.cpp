#include "client/behaviour_tree/qv_black_board.h"
#include "client/core/qv_logger.h"
#include "tests/support/sandbox.h"

namespace {

using platform::Vector3;
using testing::ElementsAre;
using Target = std::shared_ptr<int>;

class BlackBoard : public support::Sandbox {
 protected:
  QVLib::QVBlackBoard board;
  const Target first = std::make_shared<int>(1), second = std::make_shared<int>(2);
};

TEST_F(BlackBoard, AnAbsentKeyReadsOtherwiseThanAnEmptySlot) {
  EXPECT_EQ(board.GetInt("k"), 0);
  EXPECT_EQ(board.GetLong("k"), 0);
  EXPECT_EQ(board.GetInfo("k", first), first);
  EXPECT_EQ(board.GetVector3("k"), Vector3(1, 1, 1));

  board.WriteLong("k", 1);
  EXPECT_EQ(board.GetInfo("k", first), nullptr);
  EXPECT_EQ(board.GetVector3("k"), Vector3(0, 0, 0));
  EXPECT_EQ(board.GetLong("K"), 0);
}

TEST_F(BlackBoard, AKeyHoldsFourValuesSideBySide) {
  board.WriteInt("k", 5);
  board.WriteInfo("k", first);
  board.WriteLong("k", int64_t{1} << 40);
  board.WriteVector3("k", {1, 2, 3});
  EXPECT_EQ(board.GetInfo("k", second), first);
  EXPECT_EQ(board.GetInfo("k", std::any()).type(), typeid(Target));
  EXPECT_THROW(board.GetInfo("k", 0), std::bad_cast);

  board.WriteInfo("k", nullptr);
  EXPECT_EQ(board.GetInfo("k", second), nullptr);
  EXPECT_EQ(board.GetInt("k"), 5);
  EXPECT_EQ(board.GetLong("k"), int64_t{1} << 40);
  EXPECT_EQ(board.GetVector3("k"), Vector3(1, 2, 3));
}

TEST_F(BlackBoard, TheLockGuardsOnlyTheObjectAndGoesWithItsEntry) {
  QVLib::QVLogger::Instance().Init();
  board.LockInfo("k");
  board.UnlockInfo("k");
  EXPECT_EQ(board.GetInfo("k", second), second);

  board.WriteInfo("k", first);
  board.LockInfo("k");
  board.WriteInfo("k", second);
  board.WriteInt("k", 5);
  EXPECT_EQ(board.GetInfo<Target>("k", nullptr), first);
  EXPECT_EQ(board.GetInt("k"), 5);

  const std::function<void()> releases[] = {[&] { board.UnlockInfo("k"); },
                                            [&] { board.RemoveInfo("k"); }, [&] { board.Clear(); }};
  int round = 0;
  for (const auto& release : releases) {
    board.LockInfo("k");
    release();
    board.WriteInfo("k", ++round);
    EXPECT_EQ(board.GetInfo("k", 0), round);
  }
  EXPECT_THAT(Errors(), ElementsAre("this blackboard data is locked now, try update it later"));
  EXPECT_THAT(Infos(), ElementsAre("[WARNING]:the key to lock does not exist",
                                   "[WARNING]:the key to unlock does not exist!"));
}

TEST_F(BlackBoard, AnObjectsDestructorMayUseTheBoard) {
  const std::function<void()> drops[] = {[&] { board.WriteInfo("k", 1); },
                                         [&] { board.RemoveInfo("k"); }, [&] { board.Clear(); }};
  for (const auto& drop : drops) {
    board.WriteInfo("k", std::shared_ptr<void>(nullptr, [&](void*) {
                      board.Clear();
                      board.WriteInt("gone", 1);
                    }));
    drop();
    EXPECT_EQ(board.GetInt("gone"), 1);
    board.Clear();
  }
}

}  // namespace
