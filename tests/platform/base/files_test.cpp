/*
 * Checks the file helpers against a real temporary folder: names from outside cannot leave their
 * folder, a replacement is all or nothing, and a failure throws with its own cause and leaves no
 * stray file.
 */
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
  // Empty parts and "." vanish and "x/.." cancels out, but "..b" is an ordinary name.
  EXPECT_EQ(ContainedPath("/d", "./a//x/../..b/"), "/d/a/..b");
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero byte in the last name, where a plain C string would end at "a".
  // Names that come to the folder itself are refused, and so is "../d/a", although it would lead
  // back inside.
  for (const auto name :
       {""sv, "."sv, "a/.."sv, ".."sv, "../d/a"sv, "a/../../b"sv, "/a"sv, "a\0b"sv}) {
    EXPECT_EQ(ContainedPath("/d", name), std::nullopt) << name;
    EXPECT_EQ(ContainedPath("", name), std::nullopt) << name;
  }
  // Without a folder the name stays relative, and still cannot climb.
  EXPECT_EQ(ContainedPath("", "a"), "a");
  EXPECT_EQ(ContainedPath("", "./a/b/../c"), "a/c");
  EXPECT_EQ(ContainedPath("", "a/../../b"), std::nullopt);
}

TEST(Files, AReplacedFileIsOldOrNewButNeverPartial) {
  const support::TempFolder folder;
  ReplaceFile(folder / "f", "old");
  {
    // Goes out of scope without being completed, so the old file must stay and the text written
    // aside must vanish.
    FileReplacer abandoned(folder / "f");
    abandoned.Write("ne");
    EXPECT_EQ(ReadFile(folder / "f"), "old");
  }
  EXPECT_THAT(support::FilesIn(folder.Path()), ElementsAre(Pair("f", "old")));

  // This is the name the replacer writes under. A leftover must neither block the next replacement
  // nor mix into it.
  support::WriteFile(folder / "f.part", "left by a killed process");
  ReplaceFile(folder / "f", "new");
  EXPECT_THAT(support::FilesIn(folder.Path()), ElementsAre(Pair("f", "new")));
}

TEST(Files, ANameThatTheReplacerCouldWriteAsideIsKnown) {
  // The ending counts in any part of the path, folders included, and even with nothing before it.
  for (const char* name : {"x.part", "a/x.part", "a/x.part/y", "./.part", "x.part/"}) {
    EXPECT_TRUE(CouldBeAPart(name)) << name;
  }
  for (const char* name : {"x", "x.part.txt", "x.parts", "part", "a.partial/x", ""}) {
    EXPECT_FALSE(CouldBeAPart(name)) << name;
  }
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
  // The appender refuses a link. Had it followed this one, truncating would have emptied "f",
  // which the last line checks.
  EXPECT_THROW(FileAppender(folder / "link", FileAppender::Mode::Truncate), std::system_error);
  // The exact list also shows that the failed replacements left no part file.
  EXPECT_THAT(ListFolder(folder.Path()), ElementsAre("a", "f", "link"));
  EXPECT_EQ(ReadFile(folder / "f"), "kept");
}

TEST(Files, AFailureNamesItsOwnCause) {
  const support::TempFolder folder;
  // A name that stands in the way but leads nowhere: the cause is the name, not a missing folder.
  std::filesystem::create_symlink(folder / "nowhere", folder / "Contents");
  try {
    CreateFolders(folder / "Contents/Bundles");
    ADD_FAILURE() << "a folder was made through a dangling link";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::file_exists) << error.what();
    // The whole message is compared: the path, then the system's text for the error.
    EXPECT_EQ(std::string(error.what()), "cannot create " + (folder / "Contents") + ": " +
                                             std::generic_category().message(EEXIST));
  }
}

}  // namespace
}  // namespace platform
