/*
 * Checks that archives made in memory read back the same, and that a wrong password, a cut or a
 * changed byte ends in a ZipError.
 */
#include "platform/base/zip.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/base/digest.h"
#include "tests/support/files.h"

namespace platform {
namespace {

ZipReader Open(const Bytes& archive, const std::string& password = {}) {
  return ZipReader(std::make_unique<std::istringstream>(archive), password);
}

TEST(Zip, ReadsWhatItWrote) {
  // Random bytes hardly compress, so this covers an entry that stays large.
  const Bytes large = support::RandomBytes(300'000);
  auto reader = Open(support::MakeZip({{"图/", ""}, {"图/大.bin", large}, {"empty", ""}}));
  ASSERT_EQ(reader.EntryCount(), 3u);
  EXPECT_TRUE(reader.Entry(0).IsFolder());
  EXPECT_EQ(reader.Entry(1).crc, Crc32(large));
  EXPECT_TRUE(reader.ReadEntry(reader.Find("图/大.bin").value()) == large);
  EXPECT_EQ(reader.ReadEntry(2), "");
  EXPECT_EQ(Open(support::MakeZip({})).EntryCount(), 0u);
}

TEST(Zip, NeedsTheRightPassword) {
  ZipWriter writer(6, "right");
  writer.Add({.name = "f"}, "content");
  const Bytes archive = writer.Finish();
  EXPECT_EQ(Open(archive, "right").ReadEntry(0), "content");
  EXPECT_THROW(Open(archive, "wrong").ReadEntry(0), ZipError);
  EXPECT_THROW(Open(archive).ReadEntry(0), ZipError);
}

TEST(Zip, RefusesDamage) {
  Bytes archive = support::MakeZip({{"f", "stored content"}}, 0);
  // A zip file keeps its directory at the end, so each shorter length must already fail on
  // opening.
  for (size_t size = 0; size < archive.size(); ++size) {
    EXPECT_THROW(Open(archive.substr(0, size)), ZipError) << size;
  }
  // Level 0 stores the text as it is, so it can be found here. Flipping one bit turns "content"
  // into "bontent" with the length unchanged, and the archive still opens.
  archive[archive.find("content")] ^= 1;
  EXPECT_THROW(Open(archive).ReadEntry(0), ZipError);
}

}  // namespace
}  // namespace platform
