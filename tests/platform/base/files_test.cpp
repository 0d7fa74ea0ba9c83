#include "platform/base/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/files.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(Files, OutsideNamesStayInsideTheirFolder) {
  EXPECT_EQ(ContainedPath("/d", "a/b.txt"), "/d/a/b.txt");
  EXPECT_EQ(ContainedPath("/d", "./a//x/../..b/"), "/d/a/..b");
  using namespace std::string_view_literals;
  for (const auto name :
       {""sv, "."sv, "a/.."sv, ".."sv, "../d/a"sv, "a/../../b"sv, "/a"sv, "a\0b"sv}) {
    EXPECT_EQ(ContainedPath("/d", name), std::nullopt) << name;
  }
}

TEST(Files, AReplacedFileIsOldOrNewButNeverPartial) {
  const support::TempFolder folder;
  ReplaceFile(folder / "f", "old");
  {
    FileReplacer abandoned(folder / "f");
    abandoned.Write("ne");
    EXPECT_EQ(ReadFile(folder / "f"), "old");
  }
  EXPECT_THAT(support::FilesIn(folder.Path()), ElementsAre(Pair("f", "old")));

  support::WriteFile(folder / "f.part", "left by a killed process");
  ReplaceFile(folder / "f", "new");
  EXPECT_THAT(support::FilesIn(folder.Path()), ElementsAre(Pair("f", "new")));
}

TEST(Files, FailuresThrowAndLeaveNothingBehind) {
  const support::TempFolder folder;
  CreateFolders(folder / "a/b");
  ReplaceFile(folder / "f", "kept");
  std::filesystem::create_symlink(folder / "f", folder / "link");

  EXPECT_THROW(ReplaceFile(folder / "missing/f", "x"), std::system_error);
  EXPECT_THROW(ReplaceFile(folder / "a", "x"), std::system_error);
  EXPECT_THROW(CreateFolders(folder / "f/sub"), std::system_error);
  EXPECT_THROW(ReadFile(folder / "a"), std::system_error);
  EXPECT_THROW(FileAppender(folder / "link", FileAppender::Mode::Truncate), std::system_error);
  EXPECT_THAT(ListFolder(folder.Path()), ElementsAre("a", "f", "link"));
  EXPECT_EQ(ReadFile(folder / "f"), "kept");
}

}  // namespace
}  // namespace platform
