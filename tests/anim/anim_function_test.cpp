/*
 * Checks how functions advance, drive their target handle and end. A test adds a model, binds a
 * function to it by path, starts the animation and compares the model after fixed steps. Besides
 * the handle, the tests look at the function's own time, value, guard and running state, since a
 * function can go on running after it has lost its target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/anim/anim_fixtures.h"

namespace {

using anim_test::AddFloat;
using anim_test::AddLine;

// Steps of 0.4 read 4 and 8; the third reaches 1.2, past the last key, so it writes the end value
// 10 and stops the function. Stopping also takes it off the list searched by name.
TEST(AnimFunction, OneShotWritesEachStepAndStopsPastItsLastKey) {
  CAnimator animator;
  CFloatAnimModel* v = AddFloat(animator, "v");
  CAnimFunction1D* f = AddLine(*animator.AddAnimation("go"), "f", "v", {{0, 0}, {1, 10}});
  animator.SetAnimation("go");
  const float expected[] = {4, 8, 10};
  for (float e : expected) {
    ASSERT_TRUE(f->IsRunning());
    animator.Update(0.4f);
    EXPECT_FLOAT_EQ(v->GetValue(), e);
  }
  EXPECT_FALSE(f->IsRunning());
  EXPECT_EQ(animator.GetRunningFunction("f"), nullptr);
}

TEST(AnimFunction, ATimeThatIsNoNumberIsNeverPastTheEnd) {
  CAnimator animator;
  CFloatAnimModel* v = AddFloat(animator, "v");
  CAnimFunction1D* f = AddLine(*animator.AddAnimation("go"), "f", "v", {{0, 0}, {1, 10}});
  animator.SetAnimation("go");
  // Comparisons with NaN are false, so a check for being past the end never succeeds and the
  // function keeps running, while the spline answers with its last key's value.
  f->time = NAN;
  animator.Update(0.4f);
  EXPECT_FLOAT_EQ(v->GetValue(), 10);
  EXPECT_TRUE(f->IsRunning());
}

// The third step overshoots to 1.2 and writes 10, then the time goes back to 0 and not to 0.2. The
// next step therefore reads 4; carrying the overshoot over would give 6.
TEST(AnimFunction, CyclicRestartsFromZeroDroppingTheOvershoot) {
  CAnimator animator;
  CFloatAnimModel* v = AddFloat(animator, "v");
  CAnimFunction1D* f = AddLine(*animator.AddAnimation("go"), "f", "v", {{0, 0}, {1, 10}});
  f->cycle = true;
  animator.SetAnimation("go");
  const float expected[] = {4, 8, 10, 4, 8};
  for (float e : expected) {
    animator.Update(0.4f);
    EXPECT_FLOAT_EQ(v->GetValue(), e);
  }
  EXPECT_TRUE(f->IsRunning());
}

TEST(AnimFunction, TheFunctionBoundLastDrivesTheHandle) {
  CAnimator animator;
  CFloatAnimModel* v = AddFloat(animator, "v");
  CAnimFunction1D* first = AddLine(*animator.AddAnimation("a"), "first", "v", {{0, 0}, {1, 10}});
  CAnimFunction1D* second = AddLine(*animator.AddAnimation("b"), "second", "v", {{0, 100}, {2, 100}});
  animator.RunAnimation("a");
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(v->GetValue(), 5);
  animator.RunAnimation("b");
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(v->GetValue(), 100);
  EXPECT_TRUE(first->IsRunning());  // runs on silently until its end
  // The first function now stands exactly at its last key, time 1. It ends only once past that
  // key, so it needs the next update to stop.
  EXPECT_FLOAT_EQ(first->value, 10);
  animator.Update(0.5f);
  EXPECT_FALSE(first->IsRunning());
  EXPECT_TRUE(second->IsRunning());
}

TEST(AnimFunction, DestroyedTargetIsNoLongerWritten) {
  CAnimator animator;
  AddFloat(animator, "v");
  CAnimFunction1D* f = AddLine(*animator.AddAnimation("go"), "f", "v", {{0, 0}, {1, 10}});
  animator.SetAnimation("go");
  animator.Update(0.25f);
  animator.RemoveModel("v", true);
  EXPECT_TRUE(f->guard.IsNull());
  animator.Update(0.25f);  // must not write into the dead handle
  EXPECT_TRUE(f->IsRunning());
}

// A one-dimensional function cannot drive a vector, and a path that names nothing cannot be bound.
// Neither function may enter the running list.
TEST(AnimFunction, WrongKindOrMissingTargetDoesNotRun) {
  CAnimator animator;
  anim_test::AddVector(animator, "vec");
  CAnimator::CAnim* go = animator.AddAnimation("go");
  CAnimFunction1D* wrong = AddLine(*go, "wrong", "vec", {{0, 0}, {1, 1}});
  CAnimFunction1D* missing = AddLine(*go, "missing", "nothing", {{0, 0}, {1, 1}});
  animator.SetAnimation("go");
  EXPECT_FALSE(wrong->IsRunning());
  EXPECT_TRUE(wrong->guard.IsSet());  // the guard is attached all the same
  EXPECT_FALSE(missing->IsRunning());
  animator.Update(0.1f);
  EXPECT_TRUE(animator.RunningFunctions().empty());
}

TEST(AnimFunction, SpeedIsReachableThroughTheRunningFunctionsName) {
  CAnimator animator;
  CFloatAnimModel* v = AddFloat(animator, "v");
  CAnimFunction1D* f = AddLine(*animator.AddAnimation("go"), "f", "v", {{0, 0}, {1, 10}});
  EXPECT_EQ(animator.GetHandle("f.speed_k"), nullptr);  // not running yet
  animator.SetAnimation("go");
  CFloatHandle* speed = AsFloatHandle(animator.GetHandle("f.speed_k"));
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->GetValue(), 1);
  animator.Update(0.5f);
  // The speed scales the time step, so 0 holds the function at 0.5 and the value at 5. At -1 the
  // twenty steps below take the time from 0.5 down to about -9.5.
  speed->SetValue(0);
  animator.Update(0.5f);
  EXPECT_FLOAT_EQ(v->GetValue(), 5);  // frozen
  speed->SetValue(-1);
  for (int i = 0; i < 20; ++i) animator.Update(0.5f);
  EXPECT_TRUE(f->IsRunning());  // backwards never reaches the end
  EXPECT_LT(f->time, 0);
}

// The function keeps two results. Halfway between (0, 0) and (10, 20) its value field holds the
// straight-line point (5, 10), while the handle receives the curved spline's point, which differs.
TEST(AnimFunction, TwoDimensionalValueFieldIsTheLinearPosition) {
  CAnimator animator;
  CVectorAnimModel* p = anim_test::AddVector(animator, "p");
  auto* f = static_cast<CAnimFunction2D*>(animator.AddAnimation("go")->AddFunction("2d", "move"));
  f->SetTargetPath("p");
  f->spline.AddPoint(0, 0.5f, 0, 0);
  f->spline.AddPoint(1, 0.5f, 10, 20);
  f->spline.AddPoint(2, 0.5f, 20, 40);
  f->timeshift = 0.5f;
  animator.SetAnimation("go");
  EXPECT_EQ(f->time, 0.5f);  // Reset rewinds to 0, Bind to the timeshift
  animator.Update(0);
  EXPECT_EQ(f->value, TVec2(5, 10));
  EXPECT_EQ(p->GetValue(), f->spline.GetValue(0.5f));  // Hermite into the handle
  EXPECT_NE(p->GetValue(), f->value);
}

}  // namespace
