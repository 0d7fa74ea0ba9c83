/*
 * Checks MD5 and Base64 against known values, and how both treat malformed text.
 */
#include "platform/base/digest.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace platform {
namespace {

TEST(Digest, Md5OfBytesAndFiles) {
  EXPECT_EQ(Md5::Of("a"), "0cc175b9c0f1b6a831c399e269772661");
  const support::TempFolder folder;
  support::WriteFile(folder / "f", Bytes(1'000'000, 'a'));
  EXPECT_EQ(Md5::OfFile(folder / "f"), "7707d6ae4e027c70eea2a935c2296f21");

  // The expected digest may be in upper case. Text that is no digest contradicts nothing, so it
  // cannot reject a file.
  EXPECT_FALSE(Md5::Contradicts("0CC175B9C0F1B6A831C399E269772661", "a"));
  EXPECT_TRUE(Md5::Contradicts("0CC175B9C0F1B6A831C399E269772661", "b"));
  EXPECT_FALSE(Md5::Contradicts("not a digest", "b"));
}

TEST(Digest, Base64KeepsTheLengthAndRefusesMalformedText) {
  for (const auto& [bytes, text] :
       {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}}) {
    EXPECT_EQ(EncodeBase64(bytes), text);
    EXPECT_EQ(DecodeBase64(text), bytes);
  }
  // Line breaks between groups are skipped.
  EXPECT_EQ(DecodeBase64("Zm9v\r\nZg=="), "foof");
  // In turn: missing padding, too much padding, data after padding, a foreign character, a second
  // text after the end, and dashes.
  for (const char* bad : {"Zg", "Z===", "Zg=a", "Zm9*", "Zg==Zg==", "Zm9v----"}) {
    EXPECT_EQ(DecodeBase64(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace platform
