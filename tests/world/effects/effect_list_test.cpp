// Effect lists: the quest's and the cooking day's update rules, drawing, the modal
// pointer, appends and removals during a pass, and finish-all.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/world/effects/effect_list.h"

namespace {

// An effect that finishes on a chosen update (0: never) and logs what happens to it.
class FakeEffect : public CBaseEffect {
 public:
  // The log is held by reference and written to even by the destructor, so it must outlive the
  // effect. The tests declare it before the list for that reason.
  FakeEffect(std::string name, int finishOn, std::vector<std::string>& log, bool kept = false)
      : name_(std::move(name)), finishOn_(finishOn), log_(log), kept_(kept) {}
  ~FakeEffect() override { log_.push_back("delete " + name_); }
  void Update(float) override {
    log_.push_back("update " + name_);
    // The hook runs after the log entry and before the count, so whatever it causes is logged
    // behind this update. An empty std::function throws when called, hence the test.
    if (onUpdate) onUpdate();
    // The count is raised before the comparison: 1 finishes on the first update, 2 on the second,
    // and 0 never matches.
    if (++updates_ == finishOn_) finished_ = true;
  }
  void Draw() override { log_.push_back("draw " + name_); }
  void OnFinish() override {
    log_.push_back("finish " + name_);
    if (onFinish) onFinish();
  }
  bool IsKeptByFinishAll() const override { return kept_; }

  std::function<void()> onUpdate, onFinish;

 private:
  std::string name_;
  int finishOn_;
  std::vector<std::string>& log_;
  bool kept_;
  int updates_ = 0;
};

using Log = std::vector<std::string>;

}  // namespace

// The pass stops at the first effect it finds finished. With a and b both finishing on their first
// update, a goes in frame one and b in frame two, and c gets its first update only in frame three.
TEST(EffectList, QuestRuleDeletesOneFinishedEffectPerFrame) {
  Log log;
  CEffectList list(CEffectList::kFirstFinishedPerFrame);
  list.Add(new FakeEffect("a", 1, log));
  list.Add(new FakeEffect("b", 1, log));
  list.Add(new FakeEffect("c", 0, log));
  list.Update(0.1f);
  EXPECT_EQ(log, (Log{"update a", "delete a"}));  // b and c skip this frame
  log.clear();
  list.Update(0.1f);
  EXPECT_EQ(log, (Log{"update b", "delete b"}));
  log.clear();
  list.Update(0.1f);
  EXPECT_EQ(log, (Log{"update c"}));
  list.DeleteAll();
}

TEST(EffectList, DayRuleDeletesEveryFinishedEffectAndNeverDrawsOne) {
  Log log;
  CEffectList list(CEffectList::kAllFinishedPerFrame);
  list.Add(new FakeEffect("a", 1, log));
  list.Add(new FakeEffect("b", 1, log));
  list.Add(new FakeEffect("c", 0, log));
  // All three are updated before either deletion, and the deletions follow list order.
  list.Update(0.1f);
  EXPECT_EQ(log, (Log{"update a", "update b", "update c", "delete a", "delete b"}));
  log.clear();
  auto* done = new FakeEffect("d", 0, log);
  // Marked finished after the pass, so d is still listed when drawing starts: Draw(true) leaves it
  // out and Draw(false) includes it.
  done->SetFinished();
  list.Add(done);
  list.Draw(true);
  EXPECT_EQ(log, (Log{"draw c"}));
  log.clear();
  list.Draw(false);
  EXPECT_EQ(log, (Log{"draw c", "draw d"}));
  log.clear();
  list.DeleteAll();
  EXPECT_EQ(log, (Log{"delete c", "delete d"}));  // no OnFinish
}

// Being finished beforehand does not spare an effect its update; the list looks at the flag only
// afterwards.
TEST(EffectList, AnEffectFinishedAtConstructionGoesAfterItsFirstUpdate) {
  Log log;
  CEffectList list(CEffectList::kFirstFinishedPerFrame);
  auto* early = new FakeEffect("a", 0, log);
  early->SetFinished();
  list.Add(early);
  list.Update(0.1f);
  EXPECT_EQ(log, (Log{"update a", "delete a"}));
}

TEST(EffectList, TheModalEffectIsForgottenWhenItGoes) {
  Log log;
  CEffectList list(CEffectList::kFirstFinishedPerFrame);
  // Finishes on its second update, so the pointer is checked once while the effect lives and once
  // after its deletion, when keeping it would leave it dangling.
  auto* modal = new FakeEffect("m", 2, log);
  list.Add(modal);
  list.SetModal(modal);
  list.Update(0.1f);
  EXPECT_EQ(list.GetModal(), modal);
  list.Update(0.1f);
  EXPECT_EQ(list.GetModal(), nullptr);
}

TEST(EffectList, EffectsAppendedDuringAPassAreReachedByIt) {
  Log log;
  CEffectList list(CEffectList::kAllFinishedPerFrame);
  auto* first = new FakeEffect("a", 0, log);
  first->onUpdate = [&] {
    // The hook runs on every update of a, so the size check keeps it to a single addition. The
    // list grows from 1 to 2 in mid-pass, and the pass must notice that.
    if (list.Size() < 2) list.Add(new FakeEffect("new", 0, log));
  };
  list.Add(first);
  list.Update(0.1f);
  EXPECT_EQ(log, (Log{"update a", "update new"}));
}

TEST(EffectList, RemovalsDuringAPassAreSkippedAndDeletedAfterIt) {
  Log log;
  CEffectList list(CEffectList::kAllFinishedPerFrame);
  auto* a = new FakeEffect("a", 0, log);
  auto* b = new FakeEffect("b", 0, log);
  // b is still waiting for its turn when a removes it, so the pass has to step over it; b's own
  // hook fails the test if it is updated.
  a->onUpdate = [&] { list.Remove(b); };
  b->onUpdate = [&] { ADD_FAILURE() << "b was removed before its turn"; };
  list.Add(a);
  list.Add(b);
  list.Update(0.1f);
  EXPECT_EQ(log, (Log{"update a", "delete b"}));
  EXPECT_EQ(list.Size(), 1u);
}

// Mends: an effect already finished ran its finishing side effects a second time.
TEST(EffectList, FinishAllCallsOnFinishInOrderBeforeAnyDeletionAndKeepsTheKeptKinds) {
  Log log;
  CEffectList list(CEffectList::kFirstFinishedPerFrame);
  list.Add(new FakeEffect("confirm", 0, log, true));
  list.Add(new FakeEffect("a", 0, log));
  list.Add(new FakeEffect("price", 0, log, true));
  auto* done = new FakeEffect("done", 0, log);
  // Already finished, so the walk deletes it without calling OnFinish. The two kept effects get
  // neither call.
  done->SetFinished();
  list.Add(done);
  list.Add(new FakeEffect("b", 0, log));
  list.FinishAll();
  EXPECT_EQ(log, (Log{"finish a", "finish b", "delete a", "delete done", "delete b"}));
  log.clear();
  // Draw(false) shows finished effects too, so this proves that just the two kept ones are left,
  // in their old order.
  list.Draw(false);
  EXPECT_EQ(log, (Log{"draw confirm", "draw price"}));
  list.DeleteAll();
}

// Effects that an OnFinish starts are reached by the same walk: they end and go too.
// Mends: a finish-all re-entered from an OnFinish or an update finished an effect twice.
TEST(EffectList, FinishAllReachedFromOnFinishOrFromAnUpdateIsSafe) {
  Log log;
  CEffectList list(CEffectList::kFirstFinishedPerFrame);
  auto* a = new FakeEffect("a", 0, log);
  a->onFinish = [&] {
    // The nested call must delete nothing, since a is still inside its own OnFinish. The log bears
    // this out: "delete a" comes after "finish added", an effect created only once the nested call
    // had returned.
    list.FinishAll();  // re-entered: a is not finished twice
    list.Add(new FakeEffect("added", 0, log));
    list.Add(new FakeEffect("kept", 0, log, true));
  };
  list.Add(a);
  list.Add(new FakeEffect("b", 0, log));
  list.FinishAll();
  EXPECT_EQ(log, (Log{"finish a", "finish b", "finish added", "delete a", "delete b", "delete added"}));
  EXPECT_EQ(list.Size(), 1u);  // the kept kind started during the walk stays

  log.clear();
  list.Add(new FakeEffect("c", 0, log));
  auto* runner = new FakeEffect("runner", 0, log);
  // Update still counts in updates_ after this hook returns, so runner must not be deleted inside
  // the call.
  runner->onUpdate = [&] { list.FinishAll(); };
  list.Add(runner);
  list.Update(0.1f);
  EXPECT_EQ(
      log, (Log{"update kept", "update c", "update runner", "finish c", "finish runner", "delete c", "delete runner"}));
  EXPECT_EQ(list.Size(), 1u);
  list.DeleteAll();
}
