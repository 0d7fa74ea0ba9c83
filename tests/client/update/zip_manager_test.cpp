/*
 * Unpacks and packs archives with ZIPManager inside a sandbox folder and checks the files, the
 * callbacks and the frame each one came in. The follower is shared by the calls of a test, and
 * both directions add their ends to its results, so a check sees every end since the list was last
 * emptied. The zip and unzip command-line tools make and test archives independently of the
 * manager.
 */
#include "client/update/zip_manager.h"

#include <filesystem>
#include <sstream>

#include "client/core/coroutine_behaviour.h"
#include "client/core/qv_logger.h"
#include "platform/base/files.h"
#include "platform/world/clock.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace ZR {
namespace {

using platform::ZipEntry;
using support::FilesIn;
using support::MakeZip;
using support::WriteFile;
using testing::ElementsAre;
using testing::Pair;
using testing::SizeIs;

struct Follower : IUnzipCallback, IZipCallback {
  bool OnPreUnzip(const ZipEntry& entry) override { return entry.name != "skipped"; }
  void OnPostUnzip(const ZipEntry& entry) override { Note("wrote " + entry.name); }
  void OnProgressUnzip(const ZipEntry&, int index) override { Note("#" + std::to_string(index)); }
  void OnFinishedUnzip(bool result) override {
    Note("finished");
    results.push_back(result);
  }

  // A folder's name ends in a slash; turning it down leaves out the files below it too.
  bool OnPreZip(const ZipEntry& entry) override { return !entry.name.ends_with("skipped/"); }
  void OnPostZip(const ZipEntry&) override {}
  void OnFinished(bool result) override { results.push_back(result); }

  void Note(const std::string& what) {
    trace.push_back(std::to_string(platform::Clock::FrameCount()) + ": " + what);
  }

  support::Lines trace;
  std::vector<bool> results;
};

class Zips : public support::Sandbox {
 protected:
  Zips() { QVLib::QVLogger::Instance().Init(); }

  // Bash takes the argument after the script as $0, so the folder needs no escaping inside the
  // script. With -e a failing command ends the script, and its status is returned.
  int Shell(const std::string& script) const {
    return support::Process(
               {"bash", "-ec", "export LC_ALL=C.UTF-8; cd \"$0\"; " + script, Data("")})
        .Wait();
  }

  support::Lines EntryNames() const {
    const platform::ZipReader reader(archive);
    support::Lines names;
    for (uint64_t i = 0; i < reader.EntryCount(); ++i) names.push_back(reader.Entry(i).name);
    return names;
  }

  ZIPManager& zips = ZIPManager::Instance();
  const std::shared_ptr<Follower> follower = std::make_shared<Follower>();
  const std::string archive = Data("a.zip");
  // Nested, so that ../escaped would land in deep, where a test looks for it.
  const std::string out = Data("deep/out");
};

TEST_F(Zips, OneFileIsWrittenEachFrame) {
  WriteFile(archive, MakeZip({{"./", ""}, {"a/", ""}, {"a/x", "1"}, {"skipped", ""}, {"b", "2"}}));
  WriteFile(out + "/b", "old");
  zips.UnzipFileAsync(archive, out, "", follower);
  Step(5);
  // The numbers count from 1 and include folders and skipped entries. A frame runs on through
  // these until it has written one file: entries 1 to 3 in frame 0, 4 and 5 in frame 1.
  EXPECT_THAT(follower->trace, ElementsAre("0: #1", "0: #2", "0: #3", "0: wrote a/x", "1: #4",
                                           "1: #5", "1: wrote b", "3: finished"));
  EXPECT_THAT(follower->results, ElementsAre(true));
  EXPECT_THAT(FilesIn(out), ElementsAre(Pair("a/x", "1"), Pair("b", "2")));
  EXPECT_EQ(ZIPManager::FileInZipCount(archive), 5);
}

TEST_F(Zips, AFailureIsReportedOnceAndHarmsNoFile) {
  // Level 0 stores the text as it is, so it can be found in the archive; one flipped bit then
  // makes the checksum wrong.
  const platform::Bytes good = MakeZip({{"kept", "new content"}}, 0);
  platform::Bytes wrong_crc = good;
  wrong_crc[good.find("content")] ^= 1;
  const std::pair<const char*, platform::Bytes> cases[] = {
      {"climbs out", MakeZip({{"../escaped", "x"}})},
      {"absolute", MakeZip({{Data("deep/escaped"), "x"}})},
      {"folder climbs out", MakeZip({{"../escaped/", ""}})},
      {"no folder entry", MakeZip({{"x/y", "x"}})},
      {"folder over a file", MakeZip({{"kept/", ""}})},
      {"wrong CRC", wrong_crc},
      {"cut", good.substr(0, good.size() - 10)},
      {"no archive", "<html>"},
      {"empty", ""},
  };
  WriteFile(out + "/kept", "old");
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    WriteFile(archive, bytes);
    zips.UnzipFileAsync(archive, out, "", follower);
    Step(3);
    EXPECT_FALSE(zips.UnzipFile(archive, out, "", follower));
    // One end from each way of extracting; taking the list empties it for the next case.
    EXPECT_THAT(std::exchange(follower->results, {}), ElementsAre(false, false));
    EXPECT_THAT(LinesWith("[ERROR]:[ZipUtility.UnzipFile]: "), SizeIs(2));
    EXPECT_THAT(FilesIn(out), ElementsAre(Pair("kept", "old")));
    EXPECT_THAT(platform::ListFolder(Data("deep")), ElementsAre("out"));
    ClearConsole();
  }
}

TEST_F(Zips, EveryOtherEndIsReportedOnceToo) {
  zips.UnzipFileAsync(Data("absent"), out, "", follower);
  zips.UnzipFileAsync(archive, "", "", follower);
  // Given a stream, it throws instead of returning false, yet still reports the end.
  EXPECT_THROW(zips.UnzipFile(std::make_unique<std::istringstream>("junk"), out, "", follower),
               platform::ZipError);

  WriteFile(archive, MakeZip({{"a", ""}, {"b", ""}}));
  zips.UnzipFileAsync(archive, out, "", follower);
  // Stops the extraction while it is under way, and the follower must hear of that once.
  CoroutineBehaviour::Instance()->DestroyNow();
  Step(5);
  EXPECT_THAT(follower->results, ElementsAre(false, false, false, false));

  EXPECT_EQ(ZIPManager::FileInZipCount(Data("absent")), 0);
  EXPECT_FALSE(platform::FileExists(Data("absent")));
  EXPECT_THAT(LinesWith("获取压缩包内资源数量出错"), SizeIs(1));
}

TEST_F(Zips, ArchivesOfTheZipToolExtract) {
  WriteFile(Data("src/图片/英雄.txt"), std::string(5000, 'h'));
  WriteFile(Data("src/plain.bin"), support::RandomBytes(200'000));
  // Writing to a pipe, zip cannot go back to fill in the sizes, so they follow the data of an
  // entry.
  const std::pair<const char*, const char*> cases[] = {
      {"zip -qr ../a.zip .", ""},
      {"zip -qr - . | cat > ../a.zip", ""},
      {"zip -qr -P secret ../a.zip .", "secret"},
  };
  for (const auto& [command, password] : cases) {
    // zip would add to an archive that exists, so it is removed first, as is the last output.
    ASSERT_EQ(Shell(std::string("rm -rf a.zip deep; cd src; ") + command), 0);
    EXPECT_TRUE(zips.UnzipFile(archive, out, password, nullptr)) << command;
    EXPECT_TRUE(FilesIn(out) == FilesIn(Data("src"))) << command;
  }
  EXPECT_FALSE(zips.UnzipFile(archive, out, "wrong", nullptr));

  // With -y zip stores the link itself; it must not come out as a link.
  ASSERT_EQ(Shell("ln -s /etc link; zip -qy links.zip link"), 0);
  EXPECT_TRUE(zips.UnzipFile(Data("links.zip"), out, "", nullptr));
  EXPECT_FALSE(std::filesystem::is_symlink(out + "/link"));
}

TEST_F(Zips, OurArchivesListFoldersFirstAndPassTheUnzipTool) {
  WriteFile(Data("Data/a.txt"), std::string(5000, 'a'));
  WriteFile(Data("Data/s/英.txt"), "b");
  WriteFile(Data("Data/skipped/c.txt"), "c");

  EXPECT_TRUE(zips.Zip(Data("Data/"), archive, true, 9, "", follower));
  // With true the names start with the folder itself, with false inside it. A folder is listed
  // before what it holds, as unpacking refuses a file whose folder has no entry.
  EXPECT_THAT(EntryNames(), ElementsAre("Data/", "Data/a.txt", "Data/s/", "Data/s/英.txt"));
  EXPECT_EQ(Shell("unzip -t a.zip"), 0);

  EXPECT_TRUE(zips.Zip(Data("Data"), archive, false, 0, "secret", follower));
  EXPECT_THAT(EntryNames(), ElementsAre("s/", "s/英.txt", "a.txt"));
  // Passes only if the right password is accepted and the wrong one is not.
  EXPECT_EQ(Shell("unzip -t -P secret a.zip && ! unzip -t -P wrong a.zip"), 0);
  EXPECT_THAT(follower->results, ElementsAre(true, true));
}

TEST_F(Zips, AnItemThatCannotBeAddedFailsTheArchive) {
  WriteFile(Data("Data/a.txt"), "a");
  // The link leads nowhere, so there is no content to read, and no partial archive may be left
  // behind.
  std::filesystem::create_symlink("nowhere", Data("Data/dangling"));
  EXPECT_FALSE(zips.Zip(Data("Data"), archive, true, 6, "", follower));
  EXPECT_FALSE(zips.Zip(std::vector{Data("absent")}, archive, 6, "", follower));
  EXPECT_THAT(follower->results, ElementsAre(false, false));
  EXPECT_FALSE(platform::FileExists(archive));
}

}  // namespace
}  // namespace ZR
