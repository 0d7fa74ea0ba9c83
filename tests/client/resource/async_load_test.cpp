/*
 * Checks the order, sharing and bookkeeping of asynchronous resource loads. Ask queues a request
 * whose callback notes its name and the loaded text, and AnswersAfter steps some frames and takes
 * the notes. Callbacks may ask, release, throw or restart the manager while answers are being
 * given. RecordsOut must return to zero once all work is done, since request and callback records
 * come from pools.
 */
#include "tests/client/resource/resource_fixture.h"

namespace {

using enum ELoadRequestPrior;
using testing::ElementsAre;
using testing::IsEmpty;

class AsyncLoads : public ResourceFixture {
 protected:
  using Then = std::function<void(const Item&)>;

  AsyncLoads() { Start({{"letters.ab", {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}}}}); }

  /// The callback notes "NAME:TEXT", then does what `then` says.
  void Ask(const std::string& name, const std::string& path, Then then = {},
           ELoadRequestPrior prior = High) {
    const auto callback = [this, then](const Item& item, const std::any& param) {
      // Noted before `then` runs, so a nested request that is answered at once appears after its
      // parent.
      answers_.push_back(std::any_cast<std::string>(param) + ":" + TextOf(item));
      if (then) then(item);
    };
    resources.LoadResourceAsync(path, {}, prior, callback, name, EUnloadResType::None);
  }

  support::Lines AnswersAfter(int frames) {
    Step(frames);
    return std::exchange(answers_, {});
  }

  int RecordsOut() {
    return resources.GetClassObjectPool<AsyncLoadResItem>(0)->NoRecycleCount() +
           resources.GetClassObjectPool<AsyncLoadCallback>(0)->NoRecycleCount();
  }

 private:
  support::Lines answers_;
};

TEST_F(AsyncLoads, RequestsForOnePathShareALoadInTheFirstOnesQueue) {
  // Request 3 is High but joins the load of "a" already waiting in the Low queue, so it is
  // answered after 4 and 2. "late" is High as well, yet is only asked for while b is answered, and
  // a still goes first.
  Ask("1", "a", {}, Low);
  Ask(
      "2", "b", [&](auto&) { Ask("late", "d", {}, High); }, Middle);
  Ask(
      "3", "a", [&](auto&) { EXPECT_TRUE(resources.IsExistInAsyncLoadQueue("a")); }, High);
  Ask("4", "c", {}, High);
  EXPECT_THAT(AnswersAfter(30), ElementsAre("4:c", "2:b", "1:a", "3:a", "late:d"));
  EXPECT_FALSE(resources.IsExistInAsyncLoadQueue("a"));
  // One reference for each of the four loaded assets; the two requests for "a" share one.
  EXPECT_EQ(References("letters.ab"), 4);
  EXPECT_EQ(RecordsOut(), 0);

  // Requests 1 and 3 hold the two references seen here. The third is added only after the callback
  // returns.
  Ask("cached", "a", [](const Item& item) { EXPECT_EQ(item->ReferenceCount, 2); });
  // Zero frames: a loaded asset is answered inside Ask.
  EXPECT_THAT(AnswersAfter(0), ElementsAre("cached:a"));
  EXPECT_EQ(resources.GetResourceItemFromPool("a")->ReferenceCount, 3);
  // Max is no queue of its own and is rejected even though "a" is already loaded.
  EXPECT_THROW(Ask("", "a", {}, Max), std::out_of_range);
}

TEST_F(AsyncLoads, ACallbackMayAskForItsOwnPath) {
  Ask("1", "a", [&](auto&) { Ask("again", "a"); });
  // A failed load is not remembered, so asking again from the callback starts a second load, with
  // its own error line.
  Ask("2", "absent", [&](auto&) { Ask("again", "absent"); });
  EXPECT_THAT(AnswersAfter(30), ElementsAre("1:a", "again:a", "2:no asset", "again:no asset"));
  EXPECT_EQ(resources.GetResourceItemFromPool("a")->ReferenceCount, 2);
  EXPECT_EQ(LinesWith("[ERROR]:资源异步加载失败，当前路径资源不存在: absent").size(), 2);
  EXPECT_EQ(RecordsOut(), 0);
}

TEST_F(AsyncLoads, ACallbackThatReleasesOrThrowsTakesNothingFromTheOthers) {
  const Then release = [&](const Item& item) { resources.ReleaseResource(item); };
  Ask("1", "a", release);
  Ask("2", "a", [](auto&) { throw std::runtime_error("boom"); });
  Ask("3", "b", release);
  resources.LoadResourceLocalAsync("c", {}, High, nullptr);
  EXPECT_THAT(AnswersAfter(30), ElementsAre("1:a", "2:a", "3:b"));
  EXPECT_THAT(Errors(), ElementsAre("boom"));
  Ask("4", "a", release);
  EXPECT_EQ(TextOf(resources.GetResourceItemFromPool("a")), "a");
  // Request 2 threw before releasing anything, so "a" stays loaded. b was released, and c, loaded
  // without a callback, holds nothing.
  EXPECT_EQ(References("letters.ab"), 1);
}

TEST_F(AsyncLoads, ALoadAcrossAnUpdateLeavesTheNewerRequestAlone) {
  Ask("old", "a");
  Ask("dropped", "b");
  Step(2);
  // The load of "a" has begun by now and ends with no asset, while the waiting "b" is never
  // answered.
  resources.ReInitialize();
  Ask("new", "a");
  EXPECT_THAT(AnswersAfter(1), ElementsAre("old:no asset"));
  EXPECT_EQ(LinesWith("[ERROR]:assetbundle不存在: a").size(), 1);
  // The old load's end must not remove the entry that the new request made under the same path.
  EXPECT_TRUE(resources.IsExistInAsyncLoadQueue("a"));
  EXPECT_THAT(AnswersAfter(30), ElementsAre("new:a"));
  EXPECT_EQ(TextOf(resources.GetResourceItemFromPool("a")), "a");
}

TEST_F(AsyncLoads, ClearingSparesTheLoadInProgressAndFreesTheOtherPaths) {
  Ask("running", "a");
  Ask("dropped", "b");
  Step();
  resources.ClearupAsyncRequest();
  // Clearing must also forget that "b" was queued, or this request would join a load that never
  // runs.
  Ask("again", "b");
  EXPECT_THAT(AnswersAfter(30), ElementsAre("running:a", "again:b"));
  EXPECT_EQ(RecordsOut(), 0);
}

TEST_F(AsyncLoads, ACallbackMayRestartTheManager) {
  Ask("1", "a", [&](auto&) {
    resources.Terminate();
    EXPECT_THROW(Ask("too early", "c"), std::logic_error);
    resources.Initialize();
    Ask("after", "c");
  });
  // Shares the load of request 1, so the restart drops it while the answers for "a" are being
  // handed out.
  Ask("dropped", "a");
  Ask("dropped", "b");
  EXPECT_THAT(AnswersAfter(30), ElementsAre("1:a", "after:c"));
  // The asset was loaded for the manager's earlier run and must not enter the pool of the new one.
  EXPECT_FALSE(resources.GetResourceItemFromPool("a"));
  EXPECT_EQ(References("letters.ab"), 1);
  EXPECT_EQ(RecordsOut(), 0);
}

TEST_F(AsyncLoads, AFinishedDownloadBecomesALocalLoadAndGivesItsRecordsBack) {
  Item answer;
  const auto request = resources.GetClassObjectPool<AsyncLoadResItem>(0)->Spawn();
  *request = {{resources.GetClassObjectPool<AsyncLoadCallback>(0)->Spawn()}, "a"};
  request->CallbackList[0]->OnAsyncLoadFinish = [&](const Item& item, auto&) { answer = item; };
  resources.OnFinishedDownloadResourceAsync("a", true, request);
  Step(30);
  EXPECT_EQ(TextOf(answer), "a");
  EXPECT_EQ(RecordsOut(), 0);
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
