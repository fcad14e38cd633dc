/*
 * Checks that handles share one value between their views, answer for their own kind and its
 * bases, and resolve dotted names. The value tests write through one view and read through
 * another, so a component keeping a stale copy would fail. The kind and path-splitting tests walk
 * tables of cases and print the handle name or path on failure.
 */
#include <gtest/gtest.h>

#include "anim/core/handle.h"

namespace {

TEST(Handle, VectorComponentsAreChildHandlesOfTheSameValue) {
  CVectorHandle v("pos");
  EXPECT_EQ(v.GetValue(), TVec2(0, 0));
  auto* x = AsFloatHandle(v.FindChild("x"));
  auto* y = AsFloatHandle(v.FindChild("y"));
  ASSERT_TRUE(x && y);
  x->SetValue(3);
  EXPECT_EQ(v.GetValue(), TVec2(3, 0));
  v.SetY(7);
  EXPECT_EQ(y->GetValue(), 7);
  v.SetValue(TVec2(-1, -2));
  EXPECT_EQ(x->GetValue(), -1);
}

// The scalar write fills both axes, while the scalar read gives x alone: after (3, 5) it returns
// 3. Writing the y child then leaves x untouched, giving (3, 9).
TEST(Handle, FloatVectorIsAFloatThatScalesBothAxes) {
  CFloatVectorHandle s("scale");
  s.SetValue(2);
  EXPECT_EQ(s.GetVector(), TVec2(2, 2));
  EXPECT_EQ(s.GetValue(), 2);
  s.SetVector(TVec2(3, 5));
  EXPECT_EQ(s.GetValue(), 3);
  AsFloatHandle(s.FindChild("y"))->SetValue(9);
  EXPECT_EQ(s.GetVector(), TVec2(3, 9));
  EXPECT_NE(AsFloatHandle(&s), nullptr);
  EXPECT_EQ(AsVectorHandle(&s), nullptr);
}

TEST(Handle, BoundFloatReadsAndWritesTheOutsideValue) {
  CFloatHandle h("h");
  EXPECT_EQ(h.GetValue(), 0);  // own storage starts at 0
  float a = 4, b = 8;
  h.Bind(&a);
  EXPECT_EQ(h.GetValue(), 4);
  h.SetValue(5);
  EXPECT_EQ(a, 5);
  // Binding again redirects later writes without touching the old target: 6 lands in b and a keeps
  // 5.
  h.Bind(&b);
  h.SetValue(6);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
}

TEST(Handle, KindsAnswerForTheirBasesOnly) {
  CHandle plain("p");
  CFloatHandle f("f");
  CVectorHandle v("v");
  CFloatVectorHandle fv("fv");
  CFloatAnimModel fm("fm");
  CVectorAnimModel vm("vm");
  struct Row {
    CHandle* h;
    bool isFloat, isVector, isFloatVector;
  };
  // fv counts as a float and not as a vector although it holds two axes, so code asking for a
  // vector handle gets null for it.
  const Row rows[] = {{&plain, false, false, false}, {&f, true, false, false},  {&v, false, true, false},
                      {&fv, true, false, true},      {&fm, true, false, false}, {&vm, false, true, false}};
  for (const Row& r : rows) {
    EXPECT_TRUE(r.h->IsKindOf(CHandle::ClassTag())) << r.h->GetName();
    EXPECT_EQ(r.h->IsKindOf(CFloatHandle::ClassTag()), r.isFloat) << r.h->GetName();
    EXPECT_EQ(r.h->IsKindOf(CVectorHandle::ClassTag()), r.isVector) << r.h->GetName();
    EXPECT_EQ(r.h->IsKindOf(CFloatVectorHandle::ClassTag()), r.isFloatVector) << r.h->GetName();
  }
  EXPECT_EQ(AsFloatHandle(nullptr), nullptr);
}

TEST(Handle, PathsResolveChildByChild) {
  CHandle root("root");
  CVectorHandle pos("pos");
  CFloatHandle first("a"), second("a");
  CHandle unnamed("");
  root.AddChild(&pos);
  root.AddChild(&first);
  root.AddChild(&second);  // the first registration of a name stays
  root.AddChild(nullptr);
  root.AddChild(&unnamed);
  EXPECT_EQ(root.FindChild("a"), &first);
  EXPECT_EQ(root.FindChild("pos"), &pos);
  EXPECT_EQ(root.FindChild("pos.x"), pos.FindChild("x"));
  EXPECT_EQ(root.FindChild("pos."), &pos);
  EXPECT_EQ(root.FindChild("pos.z"), nullptr);  // not the parent
  EXPECT_EQ(root.FindChild("x"), nullptr);
  EXPECT_EQ(root.FindChild(""), &unnamed);
  EXPECT_EQ(CHandle().GetName(), "unnamed");
}

TEST(Handle, SplitPathAtTheFirstDot) {
  struct Row {
    const char *path, *head, *rest;
  };
  // Only the first dot splits, so the rest may still hold dots for the next child to resolve:
  // "camera.pos.x" leaves "pos.x".
  const Row rows[] = {{"camera.pos.x", "camera", "pos.x"}, {"trans", "trans", ""}, {"pos.", "pos", ""}, {".x", "", "x"}};
  for (const Row& r : rows) {
    std::string head, rest;
    SplitHandlePath(r.path, head, rest);
    EXPECT_EQ(head, r.head) << r.path;
    EXPECT_EQ(rest, r.rest) << r.path;
  }
}

}  // namespace
