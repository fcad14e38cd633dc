/*
 * Checks when animation events fire and what their items do to models, functions and other
 * animations. Apart from the item-lookup test, which needs only a lone event, a test builds an
 * animator, adds models and animations, attaches events, starts an animation by name and steps the
 * clock by hand with Update. Items find their targets by name through the animator, so the outcome
 * is read back from the raw pointers kept at setup or from a counter in the test.
 */
#include <gtest/gtest.h>

#include "tests/anim/anim_fixtures.h"
#include "tests/support/test_support.h"

namespace {

using anim_test::AddEvent;
using anim_test::AddFloat;
using anim_test::CountingItem;

// Events at time 0 run inside SetAnimation, before any Update. The update that follows covers time
// 0 again in its window, and the fired mark is what keeps the count at 1.
TEST(AnimEvent, TimeZeroEventsAreVisibleAsSoonAsTheAnimationIsSet) {
  CAnimator animator;
  CFloatAnimModel* trans = AddFloat(animator, "trans");
  CAnimator::CAnim* show = animator.AddAnimation("show");
  AddEvent(*show, 0)->AddSetValue("trans", 1, "");
  int count = 0;
  AddEvent(*show, 0)->AddItem(std::make_unique<CountingItem>(&count));
  animator.SetAnimation("show");
  EXPECT_EQ(trans->GetValue(), 1);
  EXPECT_EQ(count, 1);
  animator.Update(0.1f);
  EXPECT_EQ(count, 1);  // not again
}

// The events are added out of order on purpose. The animation keeps them sorted by time, so the
// one at 0.2 writes 1 first and the one at 0.5 overwrites it with 2; in the order of adding, v
// would end at 1.
TEST(AnimEvent, EventsFireInTimeOrderWithinOneUpdate) {
  CAnimator animator;
  CFloatAnimModel* v = AddFloat(animator, "v");
  CAnimator::CAnim* go = animator.AddAnimation("go");
  AddEvent(*go, 0.5f)->AddSetValue("v", 2, "");
  AddEvent(*go, 0.2f)->AddSetValue("v", 1, "");
  ASSERT_EQ(go->Events()[0]->t, 0.2f);
  animator.SetAnimation("go");
  animator.Update(1);
  EXPECT_EQ(v->GetValue(), 2);
  EXPECT_TRUE(go->Events()[0]->fired && go->Events()[1]->fired);
}

// The first update ends exactly at 0.5 and must fire the event there. The second window starts at
// that same 0.5, so with both ends inclusive only the fired mark stops a second run.
TEST(AnimEvent, WindowBoundsAreInclusiveAndEachEventFiresOnce) {
  CAnimator animator;
  CAnimator::CAnim* go = animator.AddAnimation("go");
  int count = 0;
  AddEvent(*go, 0.5f)->AddItem(std::make_unique<CountingItem>(&count));
  AddEvent(*go, -1)->AddItem(std::make_unique<CountingItem>(&count));  // never fires
  animator.SetAnimation("go");
  animator.Update(0.5f);
  EXPECT_EQ(count, 1);
  animator.Update(0.5f);
  EXPECT_EQ(count, 1);
}

// With a period of 1, the event at 0.5 fires at 0.5, 1.5 and 2.5 within the one update. Each
// firing moves its time on by a period, which leaves it at 3.5 and not marked as fired, ready for
// a later window.
TEST(AnimEvent, CyclicEventFiresForEachPeriodInsideTheWindow) {
  CAnimator animator;
  CAnimator::CAnim* go = animator.AddAnimation("go");
  int count = 0;
  CAnimEvent* e = AddEvent(*go, 0.5f);
  e->cycle = true;
  e->cycle_time = 1;
  e->AddItem(std::make_unique<CountingItem>(&count));
  animator.SetAnimation("go");
  animator.Update(2.5f);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(e->t, 3.5f);
  EXPECT_FALSE(e->fired);
  // A restart returns the event to its own time.
  animator.SetAnimation("go");
  // The moved time must not leak into the next run: starting again at 3.5 would leave the update
  // below without a firing.
  EXPECT_EQ(e->t, 0.5f);
  animator.Update(0.5f);
  EXPECT_EQ(count, 4);
}

// Mends: a period of 0 or below, or one too small to move the event's time, kept the
// firing loop going for ever.
TEST(AnimEvent, CyclicEventThatCannotMoveOnFiresOnce) {
  // Floats near 0.5 lie about 6e-8 apart, so 0.5 + 1e-9 rounds back to 0.5, just as a period of 0
  // does, while -1 would move the event backwards.
  for (float period : {0.0f, -1.0f, 1e-9f}) {  // the last is below the time's precision
    CAnimator animator;
    CAnimator::CAnim* go = animator.AddAnimation("go");
    int count = 0;
    CAnimEvent* e = AddEvent(*go, 0.5f);
    e->cycle = true;
    e->cycle_time = period;
    e->AddItem(std::make_unique<CountingItem>(&count));
    animator.SetAnimation("go");
    animator.Update(1);
    animator.Update(1);
    EXPECT_EQ(count, 1) << period;
  }
}

// One update of 1 covers both events of "a". The one at 0.2 switches to "b", whose time-zero event
// sets started to 5 at once; the loop over "a" must then end, so the event at 0.3 never writes
// late.
TEST(AnimEvent, SetAnimationItemEndsTheOldAnimationsFiring) {
  CAnimator animator;
  CFloatAnimModel* late = AddFloat(animator, "late");
  CFloatAnimModel* started = AddFloat(animator, "started");
  CAnimator::CAnim* a = animator.AddAnimation("a");
  CAnimator::CAnim* b = animator.AddAnimation("b");
  AddEvent(*a, 0.2f)->AddItem(std::make_unique<CAnimEvent::CSetAnimation>("", "b", false));
  AddEvent(*a, 0.3f)->AddSetValue("late", 1, "");
  AddEvent(*b, 0)->AddSetValue("started", 5, "");
  animator.SetAnimation("a");
  animator.Update(1);
  EXPECT_EQ(animator.GetCurrentAnimationName(), "b");
  EXPECT_EQ(started->GetValue(), 5);
  EXPECT_EQ(late->GetValue(), 0);
  EXPECT_FALSE(a->IsPlaying());
}

// Playing and running are separate states. The event at 0.2 ends the playing, yet the function
// stays bound and goes on to 0.3 + 0.2 = 0.5, where the line from 0 to 10 gives 5.
TEST(AnimEvent, DeactivateStopsPlayingButNotTheFunctions) {
  CAnimator animator;
  CFloatAnimModel* v = AddFloat(animator, "v");
  CAnimator::CAnim* go = animator.AddAnimation("go");
  anim_test::AddLine(*go, "f", "v", {{0, 0}, {1, 10}});
  go->SetActiveFunctionName("f");
  AddEvent(*go, 0.2f)->AddItem(std::make_unique<CAnimEvent::CDeactivate_Anim>(""));
  animator.SetAnimation("go");
  EXPECT_TRUE(go->IsPlaying());
  animator.Update(0.3f);
  EXPECT_FALSE(go->IsPlaying());
  animator.Update(0.2f);
  EXPECT_FLOAT_EQ(v->GetValue(), 5);
}

// An event is marked fired after its items ran: one that restarts its own animation
// stays fired for the new run, until the animation is started from outside again.
TEST(AnimEvent, AnEventThatRestartsItsOwnAnimationStaysFired) {
  CAnimator animator;
  CAnimator::CAnim* loop = animator.AddAnimation("loop");
  int count = 0;
  CAnimEvent* e = AddEvent(*loop, 1);
  e->AddItem(std::make_unique<CountingItem>(&count));
  e->AddItem(std::make_unique<CAnimEvent::CSetAnimation>("", "loop", false));
  animator.SetAnimation("loop");
  for (int i = 0; i < 4; ++i) animator.Update(1);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(e->fired);
  // The first update ends with the restart at time 0, and the other three add 1 each.
  EXPECT_EQ(loop->GetTime(), 3.0f);
  animator.SetAnimation("loop");
  animator.Update(1);
  EXPECT_EQ(count, 2);
}

// Mends: an animation that restarts itself at time 0 recursed without end.
TEST(AnimEvent, TimeZeroRestartsCannotRecurse) {
  testing_support::LogCapture log;
  CAnimator animator;
  CAnimator::CAnim* self = animator.AddAnimation("self");
  CAnimator::CAnim* ping = animator.AddAnimation("ping");
  CAnimator::CAnim* pong = animator.AddAnimation("pong");
  int count = 0;
  CAnimEvent* e = AddEvent(*self, 0);
  e->AddItem(std::make_unique<CountingItem>(&count));
  e->AddItem(std::make_unique<CAnimEvent::CSetAnimation>("", "self", false));
  AddEvent(*ping, 0)->AddItem(std::make_unique<CAnimEvent::CSetAnimation>("", "pong", false));
  AddEvent(*pong, 0)->AddItem(std::make_unique<CAnimEvent::CSetAnimation>("", "ping", true));

  // The first start fires the event, whose second item starts "self" again from within. That inner
  // start must not fire the event anew, or the count would pass 1.
  animator.SetAnimation("self");
  EXPECT_EQ(count, 1);
  animator.Update(0.1f);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(animator.GetCurrentAnimationName(), "self");

  // Here the loop runs through two animations: "ping" starts "pong", whose own item asks for
  // "ping" again. The chain has to end there, with "pong" current.
  animator.SetAnimation("ping");
  EXPECT_EQ(animator.GetCurrentAnimationName(), "pong");
  EXPECT_TRUE(log.Contains("restarts itself"));
  (void)pong;
}

// Two items share the name "x", an animation switch and then a value. The lookup stops at the
// first item of that name and answers null when its kind is wrong, rather than searching on for
// the value behind it.
TEST(AnimEvent, ItemLookupsAnswerOnlyForTheFirstItemOfAName) {
  CAnimEvent e;
  e.AddItem(std::make_unique<CAnimEvent::CSetAnimation>("x", "other", false));
  e.AddSetValue("v", 1, "x");
  e.AddSetValue2d("p", "y", 1, 2);
  EXPECT_EQ(e.GetSetValue("x"), nullptr);
  EXPECT_NE(e.GetSetAnimation("x"), nullptr);
  ASSERT_NE(e.GetSetValue2d("y"), nullptr);
  EXPECT_EQ(e.GetSetValue2d("y")->y, 2);
  EXPECT_EQ(e.GetSetValue("none"), nullptr);
}

TEST(AnimEvent, ItemsReachTheirHandlesThroughTheAnimator) {
  CAnimator animator;
  CFloatAnimModel* f = AddFloat(animator, "f");
  CVectorAnimModel* p = anim_test::AddVector(animator, "p");
  std::vector<std::string> journal;
  animator.Models().push_back(new anim_test::JournalModel(&animator, "m", &journal));
  CAnimator::CAnim* go = animator.AddAnimation("go");
  CAnimEvent* e = AddEvent(*go, 0);
  e->AddSetValue("p", 1, "");       // wrong kind: nothing
  e->AddSetValue2d("f", "", 1, 1);  // wrong kind: nothing
  e->AddSetValue2d("p", "", 3, 4);
  // The order of the items matters: the pair (3, 4) is written first and its x is then replaced,
  // giving (9, 4).
  e->AddSetValue("p.x", 9, "");
  e->AddItem(std::make_unique<CAnimEvent::CPushFrontBackModel>("", "m", true));
  animator.SetAnimation("go");
  EXPECT_EQ(f->GetValue(), 0);
  EXPECT_EQ(p->GetValue(), TVec2(9, 4));
  EXPECT_EQ(animator.Models().front()->GetName(), "m");

  // UNHANDLE releases the handle from the function that drives it.
  CAnimator::CAnim* drive = animator.AddAnimation("drive");
  CAnimFunction1D* fn = anim_test::AddLine(*drive, "fn", "f", {{0, 0}, {1, 10}});
  AddEvent(*drive, 0.5f)->AddItem(std::make_unique<CAnimEvent::CUnhandle>("", "f"));
  animator.SetAnimation("drive");
  // The function writes 5 at time 0.5 before the event releases the handle. The later update would
  // have written 7.5, so a value still at 5 shows that the link is cut.
  animator.Update(0.5f);
  EXPECT_TRUE(fn->guard.IsNull());
  animator.Update(0.25f);
  EXPECT_FLOAT_EQ(f->GetValue(), 5);
}

}  // namespace
