/*
 * Checks how a download group changes status around a file in flight. A change asked while
 * downloading is only noted, and FinishTransition makes it once the file ends; in a pending group
 * it is made at once. Stop overrides a Pause or Failure without losing it: ResumeGroup takes the
 * stop back and the held change returns. The tables run such sequences and compare the resulting
 * status.
 */
#include "client/download/download_group.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using enum QVLib::EDownloadStatus;

TEST(DownloadGroup, AChangeWaitsForTheEndOfTheFileOnlyWhileDownloading) {
  // An empty entry in a case's list stands for a call of ResumeGroup.
  const std::optional<QVLib::EDownloadStatus> resume;
  const struct {
    QVLib::EDownloadStatus from;
    std::vector<std::optional<QVLib::EDownloadStatus>> asked;
    QVLib::EDownloadStatus to;
  } cases[] = {
      {Downloading, {Pause}, Pause},
      {Downloading, {Pause, Failure}, Failure},
      {Downloading, {Stop, Pause}, Stop},
      // A stop undone before the file ends leaves what it held back.
      {Downloading, {Stop, resume}, Downloading},
      {Downloading, {Pause, Stop, resume}, Pause},
      {Downloading, {Failure, Stop, resume}, Failure},
      {Downloading, {Stop, Pause, resume}, Pause},
      {Downloading, {Stop, resume, Stop}, Stop},
      {Downloading, {Pause, Stop, resume, Stop, resume}, Pause},
      {Downloading, {Pause, resume}, Pause},
      {Downloading, {resume}, Downloading},
      {Pending, {Failure}, Failure},
      {Pending, {Stop, resume}, Pending},
      {Pause, {resume}, Pause},
      {Failure, {resume}, Failure},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    QVLib::DownloadGroup group;
    group.Status = each.from;
    // As an earlier, finished transition leaves it.
    group.SetNextTransitionStatus(Stop);
    const bool waits = each.from == Downloading;
    for (const auto& status : each.asked) {
      if (status) {
        EXPECT_EQ(group.TransitionGroupStatus(*status), waits);
      } else {
        group.ResumeGroup();
      }
    }
    // For {Pause, Stop, resume}, the stop sets Pause aside, the resume brings it back, and the
    // status stays Downloading until FinishTransition turns it into Pause.
    EXPECT_EQ(group.Status, waits ? Downloading : each.to);
    group.FinishTransition();
    EXPECT_EQ(group.Status, each.to);
    EXPECT_FALSE(group.IsInStatusTransition());
  }
}

TEST(DownloadGroup, AnEndedPassKeepsItsResultAndAMadeStopGivesBackWhatItHeld) {
  for (const QVLib::EDownloadStatus ended : {Success, Failure}) {
    QVLib::DownloadGroup group;
    group.Status = ended;
    EXPECT_TRUE(group.TransitionGroupStatus(Stop));
    // Both requests wait because the pass has its result. The stop keeps its place, and the resume
    // drops both, where a failure asked during a download would return.
    EXPECT_TRUE(group.TransitionGroupStatus(Failure));
    EXPECT_EQ(group.Status, ended);
    EXPECT_EQ(group.NextTransitionStatus(), Stop);
    group.ResumeGroup();
    EXPECT_FALSE(group.IsInStatusTransition());
    EXPECT_EQ(group.Status, ended);
  }

  // Asked while downloading; the file ends; held once more, and resumed.
  const struct {
    std::vector<QVLib::EDownloadStatus> asked;
    QVLib::EDownloadStatus resumed;
  } cases[] = {
      {{Failure, Stop}, Failure},
      {{Stop, Failure}, Failure},
      {{Pause, Stop}, Pause},
      {{Stop}, Pending},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    QVLib::DownloadGroup group;
    group.Status = Downloading;
    for (const auto status : each.asked) group.TransitionGroupStatus(status);
    group.FinishTransition();
    EXPECT_EQ(group.Status, Stop);
    // The stop is already made, so there is nothing to wait for, and asking again must not
    // overwrite the held status.
    EXPECT_FALSE(group.TransitionGroupStatus(Stop));
    group.ResumeGroup();
    EXPECT_EQ(group.Status, each.resumed);
    group.ResumeGroup();
    EXPECT_EQ(group.Status, each.resumed);
  }

  // A failure asked while a made stop holds waits for the resume, however the stop was made.
  for (const QVLib::EDownloadStatus from : {Pending, Pause, Downloading}) {
    SCOPED_TRACE(static_cast<int>(from));
    QVLib::DownloadGroup group;
    group.Status = from;
    group.TransitionGroupStatus(Stop);
    // Changes nothing where the stop was made at once; for Downloading it makes the stop.
    group.FinishTransition();
    EXPECT_TRUE(group.TransitionGroupStatus(Failure));
    EXPECT_EQ(group.Status, Stop);
    group.ResumeGroup();
    EXPECT_EQ(group.Status, Failure);
  }
}

}  // namespace
