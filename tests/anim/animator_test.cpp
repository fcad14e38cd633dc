/*
 * Checks the animator as a whole: lookups by path, the order of updating and drawing, switching,
 * stopping and finishing animations, and changes to the model list. Most of it turns on two lists,
 * the ordered models and the running functions, and on the name of the current animation. Small
 * model classes defined here record calls or report fixed numbers so that order and counts can be
 * compared. Two tests work without an animator's list: one sorts a plain vector of handles, the
 * other calls the model factory directly and owns what it returns.
 */
#include <gtest/gtest.h>

#include "anim/core/model_factory.h"
#include "anim/models/common_handle.h"
#include "anim/models/sprite_transform_model.h"
#include "anim/particles/particle_system.h"
#include "tests/anim/anim_fixtures.h"
#include "tests/support/test_support.h"

namespace {

using anim_test::AddEvent;
using anim_test::AddFloat;
using anim_test::AddLine;
using anim_test::JournalModel;

TEST(Animator, PathsStartAtModelsThenRunningFunctions) {
  CAnimator animator;
  CVectorAnimModel* cam = anim_test::AddVector(animator, "camera");
  CFloatAnimModel* f = AddFloat(animator, "f");
  // The function shares its name with the float model to test which of them wins.
  AddLine(*animator.AddAnimation("go"), "f", "camera.x", {{0, 0}, {1, 1}});
  animator.SetAnimation("go");
  EXPECT_EQ(animator.GetHandle("camera"), cam);
  EXPECT_EQ(animator.GetHandle("camera.x"), cam->FindChild("x"));
  EXPECT_EQ(animator.GetModel("camera"), nullptr);  // a plain handle is not a drawable model
  EXPECT_EQ(animator.GetHandle("f"), f);            // the model wins over the function
  // The first part of the path is settled by the model "f", which has no such child. The lookup
  // does not go back to try the function of the same name.
  EXPECT_EQ(animator.GetHandle("f.speed_k"), nullptr);
  EXPECT_EQ(animator.GetHandle("nothing.x"), nullptr);
  f->SetValue(2.5f);
  EXPECT_EQ(animator.GetHandleFloat("f"), 2.5f);
  // A typed read of the wrong kind gives zero instead of failing.
  EXPECT_EQ(animator.GetHandleFloat("camera"), 0);
  cam->SetValue(TVec2(1, 2));
  EXPECT_EQ(animator.GetHandleVector("camera"), TVec2(1, 2));
  EXPECT_EQ(animator.GetHandleVector("f"), TVec2(0, 0));
}

// Lookups by name go through an index kept beside the ordered list; the first model of
// a name is found however the list changed since the last lookup.
TEST(Animator, NameLookupsFollowEveryChangeOfTheModelList) {
  CAnimator animator;
  CFloatAnimModel* a = AddFloat(animator, "a");
  CFloatAnimModel* b = AddFloat(animator, "b");
  CFloatAnimModel* secondA = AddFloat(animator, "a");
  EXPECT_EQ(animator.GetHandle("a"), a);
  EXPECT_EQ(animator.GetHandle("b"), b);
  // The list goes from a, b, secondA to b, secondA, a. Moving "a" to the front then picks secondA,
  // the first of that name, and gives secondA, b, a.
  animator.MoveModelToBack("a");  // the first "a" goes behind the second
  EXPECT_EQ(animator.GetHandle("a"), secondA);
  animator.MoveModelToFront("a");
  EXPECT_EQ(animator.GetHandle("a"), secondA);
  animator.RemoveModel("b", true);
  EXPECT_EQ(animator.GetHandle("b"), nullptr);
  auto* front = new CFloatAnimModel("a");
  // This changes the list directly, not through a method of the animator, and the next lookup by
  // name must still notice it.
  animator.Models().insert(animator.Models().begin(), front);  // an owner's own model
  EXPECT_EQ(animator.GetHandle("a"), front);
  // Each call removes only the first "a": front goes, then secondA, which leaves the original one.
  animator.RemoveModel("a", true);
  animator.RemoveModel("a", true);
  EXPECT_EQ(animator.GetHandle("a"), a);
  animator.Clear();
  EXPECT_EQ(animator.GetHandle("a"), nullptr);
}

// A model that notes, at its update, the value its animator's handle "value" holds.
class ValueReader : public CAnimModel {
 public:
  ValueReader(CAnimator* owner, std::vector<std::string>* journal) : CAnimModel(owner, "reader"), journal_(journal) {}
  void Load(TXmlNode&) override {}
  void Draw() override {}
  void Update(float) override {
    // The cast to int keeps the journal text short and exact: "reads 0" and not "reads 0.000000".
    journal_->push_back("reads " + std::to_string(static_cast<int>(GetOwner()->GetHandleFloat("value"))));
  }

 private:
  std::vector<std::string>* journal_;
};

// The models update before the running functions: a model reads the value a function
// wrote in the frame before, never the one of this frame.
TEST(Animator, UpdatesModelsThenFunctionsAndDrawsInListOrder) {
  CAnimator animator;
  std::vector<std::string> journal;
  animator.Models().push_back(new JournalModel(&animator, "a", &journal));
  AddFloat(animator, "value");
  animator.Models().push_back(new JournalModel(&animator, "b", &journal));
  animator.Models().push_back(new ValueReader(&animator, &journal));
  AddLine(*animator.AddAnimation("go"), "rise", "value", {{0, 0}, {1, 10}});
  animator.SetAnimation("go");
  // The reader runs while the handle still holds 0; the function then raises it to 5, which the
  // check below sees after the update.
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("value"), 5);
  animator.Draw();
  animator.DrawModel("b");
  // A plain float handle is not drawable, so this call leaves no entry in the journal.
  animator.DrawModel("value");
  EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "reads 0", "draw a", "draw b", "draw b"}));
}

// Switching replaces a function only where the new animation drives the same handle. Here "hide"
// takes over pos and holds it at -5, while show_alpha keeps its handle, reads 0.5, then passes its
// end at 1.1, writes 1 and leaves the running list.
TEST(Animator, NewAnimationTakesHandlesOverAndLeavesTheRestRunning) {
  CAnimator animator;
  CFloatAnimModel* pos = AddFloat(animator, "pos");
  CFloatAnimModel* alpha = AddFloat(animator, "alpha");
  CAnimator::CAnim* show = animator.AddAnimation("show");
  AddLine(*show, "show_pos", "pos", {{0, 0}, {1, 10}});
  AddLine(*show, "show_alpha", "alpha", {{0, 0}, {1, 1}});
  AddLine(*animator.AddAnimation("hide"), "hide_pos", "pos", {{0, -5}, {1, -5}});
  animator.SetAnimation("show");
  animator.SetAnimation("hide");
  EXPECT_FALSE(show->IsPlaying());
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(pos->GetValue(), -5);
  EXPECT_FLOAT_EQ(alpha->GetValue(), 0.5f);  // untouched by "hide": runs to its end
  animator.Update(0.6f);
  EXPECT_FLOAT_EQ(alpha->GetValue(), 1);
  EXPECT_EQ(animator.GetRunningFunction("show_alpha"), nullptr);
}

TEST(Animator, StopRewindsToTheStartPose) {
  CAnimator animator;
  CFloatAnimModel* pos = AddFloat(animator, "pos");
  CAnimFunction1D* f = AddLine(*animator.AddAnimation("show"), "f", "pos", {{0, 0}, {1, 10}});
  // The start pose lies at the timeshift: 0.2 on a line from 0 to 10 gives 2. Stopping must return
  // there and not to the first key's 0.
  f->timeshift = 0.2f;
  animator.SetAnimation("show");
  animator.Update(0.5f);
  animator.StopAnimation();
  EXPECT_FLOAT_EQ(pos->GetValue(), 2);
  EXPECT_EQ(animator.GetCurrentAnimationName(), "");
  EXPECT_TRUE(animator.RunningFunctions().empty());
  // No function is left running, so this update must not move the model.
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(pos->GetValue(), 2);
}

TEST(Animator, StopLeavesAnAnimationItsStartPoseBeganPlaying) {
  CAnimator animator;
  CAnimator::CAnim* show = animator.AddAnimation("show");
  CAnimator::CAnim* other = animator.AddAnimation("other");
  animator.SetAnimation("show");
  // Heard only by the restart the stop makes: it makes "other" current.
  AddEvent(*show, 0)->AddItem(std::make_unique<CAnimEvent::CSetAnimation>("", "other", false));
  // The stop restarts "show" to reach its start pose, which fires the new event and starts
  // "other". Only then is the current name cleared and "show" ended, so "other" goes on playing
  // without being current.
  animator.StopAnimation();
  EXPECT_EQ(animator.GetCurrentAnimationName(), "");
  EXPECT_FALSE(show->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
}

// The first two keys both lie at time 0, so the curve between them has no length and its position
// would be 0 divided by 0. At time 0 the later of the two keys must win, which gives 1.
TEST(Animator, StopNeverWritesNaNFromKeysThatShareTheirFirstTime) {
  CAnimator animator;
  CFloatAnimModel* trans = AddFloat(animator, "trans");
  AddLine(*animator.AddAnimation("show"), "f", "trans", {{0, 0}, {0, 1}, {1, 0}})->linear = false;
  animator.SetAnimation("show");
  animator.StopAnimation();
  EXPECT_EQ(trans->GetValue(), 1);
}

// The last key is at 0.45, so four steps of 0.1 fall short and the fifth passes it; the journal
// holds one entry for each update.
TEST(Animator, FinishPlaysToTheEndInTenthsOfASecond) {
  CAnimator animator;
  std::vector<std::string> journal;
  animator.Models().push_back(new JournalModel(&animator, "m", &journal));
  CFloatAnimModel* v = AddFloat(animator, "v");
  CAnimator::CAnim* show = animator.AddAnimation("show");
  AddLine(*show, "f", "v", {{0, 0}, {0.45f, 9}});
  // Finishing relies on this: the animation stops playing when its active function ends.
  show->SetActiveFunctionName("f");
  animator.SetAnimation("show");
  animator.FinishAnimation();
  EXPECT_EQ(journal.size(), 5u);
  EXPECT_EQ(v->GetValue(), 9);
  EXPECT_FALSE(show->IsPlaying());

  // Without an active function the animation plays until stopped: 101 steps at most.
  journal.clear();
  animator.AddAnimation("idle");
  animator.SetAnimation("idle");
  animator.FinishAnimation();
  EXPECT_EQ(journal.size(), 101u);
  EXPECT_TRUE(animator.GetAnimation("idle")->IsPlaying());
}

// An animation marked this way runs its functions but does not become the current one. Its
// function reaches 10 with "main" still current, and its event at 0.5 stays silent.
TEST(Animator, NoSetCurrAnimationsRunBesideTheCurrentOne) {
  CAnimator animator;
  CFloatAnimModel* v = AddFloat(animator, "v");
  animator.AddAnimation("main");
  CAnimator::CAnim* side = animator.AddAnimation("side");
  side->SetNoSetCurr(true);
  AddLine(*side, "f", "v", {{0, 0}, {1, 10}});
  int count = 0;
  anim_test::AddEvent(*side, 0.5f)->AddItem(std::make_unique<anim_test::CountingItem>(&count));
  animator.SetAnimation("main");
  animator.SetAnimation("side");
  EXPECT_EQ(animator.GetCurrentAnimationName(), "main");
  animator.Update(1);
  EXPECT_FLOAT_EQ(v->GetValue(), 10);
  EXPECT_EQ(count, 0);  // only the current animation's clock fires events
  // A name that is already taken is refused with null, and the existing animation stays.
  EXPECT_EQ(animator.AddAnimation("side"), nullptr);
  EXPECT_EQ(animator.GetAnimation("none"), nullptr);
  animator.SetAnimation("none");
  EXPECT_EQ(animator.GetCurrentAnimationName(), "main");
}

TEST(Animator, ListOperations) {
  CAnimator animator;
  for (const char* name : {"a", "b", "c", "b"}) AddFloat(animator, name);
  animator.MoveModelToFront("c");
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"c", "a", "b", "b"}));
  // The first "b" moves behind the second. The names look the same as before because both models
  // share one.
  animator.MoveModelToBack("b");
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"c", "a", "b", "b"}));
  animator.MoveModelToBack("a");
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"c", "b", "b", "a"}));
  animator.MoveModelToFront("none");

  CHandle* kept = animator.Models()[0];
  // With false the model is only taken off the list, so the pointer saved above stays valid and
  // must be deleted by the test.
  animator.RemoveModel("c", false);
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"b", "b", "a"}));
  delete kept;  // handed back to the caller
  animator.RemoveModel("b", true);
  animator.RemoveModel("none", true);
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"b", "a"}));
}

// The animator recognises the camera by its model name "camera". Clear still takes it off the
// list, but does not delete it, and ownership passes to the caller; the other model and the
// animation are gone.
TEST(Animator, ClearKeepsTheCameraAliveWhenAsked) {
  CAnimator animator;
  std::vector<std::string> journal;
  auto* camera = new JournalModel(&animator, "camera", &journal);
  animator.Models().push_back(camera);
  AddFloat(animator, "v");
  animator.AddAnimation("go");
  animator.SetAnimation("go");
  animator.SetKeepCamera(true);
  animator.Clear();
  EXPECT_TRUE(animator.Models().empty());
  EXPECT_EQ(animator.GetAnimation("go"), nullptr);
  EXPECT_EQ(animator.GetCurrentAnimationName(), "");
  camera->Draw();  // still a live object, now the caller's
  delete camera;
}

// A sprite model with empty overrides and no owner, used only for its type in the sorting test
// below.
class PlainSprite : public CSpriteTransformModel {
 public:
  explicit PlainSprite(const std::string& name) : CSpriteTransformModel(nullptr, name) {}
  void Load(TXmlNode&) override {}
  void Draw() override {}
  void Update(float) override {}
};

TEST(Animator, CombinatorsGoToTheFrontAndSpritesToTheBack) {
  std::vector<CHandle*> models = {
      new CFloatAnimModel("plain"),
      new CCommonFloatHandle(nullptr, "f1"),
      new PlainSprite("sprite"),
      new CCommonVectorHandle(nullptr, "v2"),
      new CCommonShiftModel<TVec2, CVectorHandle>(nullptr, "shift"),
      new CCommonShiftModel<float, CFloatHandle>(nullptr, "fshift"),
  };
  // Captures the vector by reference, so each call shows its present order.
  auto names = [&] {
    std::vector<std::string> out;
    for (CHandle* m : models) out.push_back(m->GetName());
    return out;
  };
  // Each match goes to the very front in turn, so f1, v2 and shift come out reversed as shift, v2,
  // f1. The float shift model does not count as one of these and keeps its place, as do the plain
  // handle and the sprite.
  CAnimator::MoveCommonHandlesToFront(models);
  EXPECT_EQ(names(), (std::vector<std::string>{"shift", "v2", "f1", "plain", "sprite", "fshift"}));
  CAnimator::MoveSpriteModelsToBack(models);
  EXPECT_EQ(names(), (std::vector<std::string>{"shift", "v2", "f1", "plain", "fshift", "sprite"}));
  // No animator ever owned these models, so the test frees them itself.
  for (CHandle* m : models) delete m;
}

// Reports a fixed number of particles without simulating any.
class CountedParticles : public IParticleSystem {
 public:
  CountedParticles(int count) : IParticleSystem(nullptr, "p"), count_(count) {}
  int GetParticleCount() const override { return count_; }
  void SetTexture(const std::string&) override {}
  TSafePointer<TTexture*> GetTexture() const override { return {}; }
  void Load(TXmlNode&) override {}
  void Draw() override {}
  void Update(float) override {}

 private:
  int count_;
};

// A plain handle and a particle system with no particles both leave the answer false; a later
// system with 3 turns it true although the first still has none.
TEST(Animator, LiveParticlesAreSummedOverParticleSystems) {
  CAnimator animator;
  AddFloat(animator, "v");
  EXPECT_FALSE(animator.HasLiveParticles());
  animator.Models().push_back(new CountedParticles(0));
  EXPECT_FALSE(animator.HasLiveParticles());
  animator.Models().push_back(new CountedParticles(3));
  EXPECT_TRUE(animator.HasLiveParticles());
}

TEST(ModelFactory, CreatesRegisteredKeywordsAndLogsUnknownOnesOnce) {
  testing_support::LogCapture log;
  CAnimator animator;
  // The factory returns a bare pointer that belongs to the caller and does not add the model to
  // the animator.
  std::unique_ptr<CHandle> f(CreateModel(&animator, "float", "v"));
  ASSERT_NE(AsFloatHandle(f.get()), nullptr);
  EXPECT_EQ(f->GetName(), "v");
  EXPECT_EQ(AsFloatHandle(f.get())->GetValue(), 0);
  std::unique_ptr<CHandle> v(CreateModel(&animator, "vector", "p"));
  ASSERT_NE(AsVectorHandle(v.get()), nullptr);
  // This keyword gives no model but is known to the factory, so it must not log an error.
  EXPECT_EQ(CreateModel(&animator, "input_text", "t"), nullptr);
  EXPECT_TRUE(log.errors().empty());
  EXPECT_EQ(CreateModel(&animator, "no_such_kind", "x"), nullptr);
  EXPECT_EQ(CreateModel(&animator, "no_such_kind", "y"), nullptr);
  EXPECT_EQ(CreateModel(&animator, "Float", "z"), nullptr);  // case-sensitive
  // One error is for "no_such_kind", whose second use is silent, and one for "Float", which counts
  // as a different unknown keyword.
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_EQ(CreateModelFromBinary(&animator, 200, "b"), nullptr);
}

}  // namespace
