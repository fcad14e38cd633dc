/*
 * Checks the combinators: models that compute a float or vector from their own child handles (h,
 * shift, mult, angle) and write it to target handles during the animator's Update. Targets are
 * bound by path, either from HNDLE elements while the animator loads or by BindHandle from code. A
 * target receives its value only at the next Update, so the tests read the children straight after
 * loading and the targets after updating. The order of the model list decides whether a chain of
 * combinators settles within one frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anim/models/common_handle.h"
#include "tests/anim/anim_fixtures.h"
#include "tests/anim/xml_text.h"

using anim_test::LoadAnimatorText;
using anim_test::ModelNames;

namespace {

// A model with a sprite-like "scale": a float handle that sets both axes.
class ScaledModel : public CAnimModel {
 public:
  // Registering the handle as a child is what lets a path such as "spr.scale" reach it through the
  // animator.
  explicit ScaledModel(const std::string& name) : CAnimModel(nullptr, name) { AddChild(&scale); }
  void Load(TXmlNode&) override {}
  void Draw() override {}
  void Update(float) override {}
  CFloatVectorHandle scale{"scale"};
};

TEST(Combinators, LoadDefaultsAndWrittenValues) {
  CAnimator animator;
  // Each combinator drives a target of its own, so a wrong result points at a single kind. The
  // targets come first in the text because a name is looked up while its combinator loads.
  LoadAnimatorText(animator, R"(<ANIMATOR>
    <MODEL type="float" id="f1"/><MODEL type="float" id="f2"/><MODEL type="float" id="f3"/>
    <MODEL type="float" id="f4"/><MODEL type="float" id="f5"/>
    <MODEL type="vector" id="v1"/><MODEL type="vector" id="v2"/><MODEL type="vector" id="v3"/>
    <MODEL type="vector" id="v4"/><MODEL type="vector" id="v5"/>
    <MODEL type="f_comm_handle" id="def" def_val="0.5" val="2"><HNDLE name="f1"/></MODEL>
    <MODEL type="f_comm_handle" id="val" def_val="" val="2"><HNDLE name="f2"/></MODEL>
    <MODEL type="f_sh_comm_handle" id="fsh" val="9" shift="2.5"><HNDLE name="f3"/></MODEL>
    <MODEL type="f_mul_comm_handle" id="fmul" mult="3"><HNDLE name="f4"/></MODEL>
    <MODEL type="f_mul_comm_handle" id="fmul0"><HNDLE name="f5"/></MODEL>
    <MODEL type="v2_comm_handle" id="vh" x="5" y="6"><HNDLE name="v1"/></MODEL>
    <MODEL type="v2_sh_comm_handle" id="vsh" x="1" y="2" shift_x="3" shift_y="4"><HNDLE name="v2"/></MODEL>
    <MODEL type="v2_sh_mul_comm_handle" id="vshm" x="1" y="2" shift_x="3" shift_y="4"><HNDLE name="v3"/></MODEL>
    <MODEL type="v2_trans_comm_handle" id="vtr" x="100" y="100" shift_x="10" shift_y="0" angle="1.5707963"><HNDLE name="v4"/></MODEL>
    <MODEL type="v2_mul_comm_handle" id="vmul" x="7" y="8"><HNDLE name="v5"/></MODEL>
  </ANIMATOR>)");
  // Initial child values as loaded.
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("def.h"), 0.5f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("val.h"), 2.0f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("fsh.h"), 0.0f);  // "val" is not read
  // No "val" is given here, and h of a multiplying kind starts at 1, so the written value is the
  // multiplier itself. The shifting kind above starts h at 0, which makes its output the bare
  // shift.
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("fmul.h"), 1.0f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("fmul0.mult"), 0.0f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("vshm.mult"), 1.0f);  // absent mult reads as 1
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("vmul.mult"), 0.0f);  // no substitution here
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("vtr.angle"), 1.5707963f);

  animator.Update(0.016f);
  struct FloatCase { const char* path; float value; };
  // f3 is 0 + 2.5 and f4 is 1 x 3. f5 gets 0 because an absent mult of the float kind loads as 0.
  for (const FloatCase& c : {FloatCase{"f1", 0.5f}, {"f2", 2.0f}, {"f3", 2.5f}, {"f4", 3.0f}, {"f5", 0.0f}}) {
    EXPECT_FLOAT_EQ(animator.GetHandleFloat(c.path), c.value) << c.path;
  }
  struct VectorCase { const char* path; TVec2 value; };
  // v2 and v3 are (1 + 3, 2 + 4). For v4 the angle is a quarter turn, which takes the shift (10,
  // 0) to (0, 10) before it is added to (100, 100). v5 is (7, 8) x 0.
  for (const VectorCase& c : {VectorCase{"v1", {5, 6}}, {"v2", {4, 6}}, {"v3", {4, 6}}, {"v4", {100, 110}},
                              {"v5", {0, 0}}}) {
    const TVec2 v = animator.GetHandleVector(c.path);
    // Compared with a tolerance because the angle is a rounded quarter turn, so the rotated shift
    // is not exact.
    EXPECT_NEAR(v.x, c.value.x, 1e-4) << c.path;
    EXPECT_NEAR(v.y, c.value.y, 1e-4) << c.path;
  }

  // Driving the children through their paths changes what is written.
  static_cast<CFloatHandle*>(animator.GetHandle("vmul.mult"))->SetValue(2.0f);
  static_cast<CFloatHandle*>(animator.GetHandle("vshm.mult"))->SetValue(-1.0f);
  static_cast<CFloatHandle*>(animator.GetHandle("fmul.h"))->SetValue(0.5f);
  animator.Update(0.016f);
  EXPECT_EQ(animator.GetHandleVector("v5"), TVec2(14, 16));
  // The multiplier scales the shift alone, not the sum: (1 - 3, 2 - 4) = (-2, -2). Scaling the sum
  // would give (-4, -6).
  EXPECT_EQ(animator.GetHandleVector("v3"), TVec2(-2, -2));
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("f4"), 1.5f);
}

TEST(Combinators, MovedKindsUpdateFirstInReverseFileOrder) {
  std::vector<std::string> journal;
  CAnimator animator;
  // In the list before the load, to show that the moved kinds go ahead of models that were already
  // there.
  animator.Models().push_back(new anim_test::JournalModel(&animator, "early", &journal));
  LoadAnimatorText(animator, R"(<ANIMATOR>
    <MODEL type="vector" id="target"/>
    <MODEL type="v2_sh_comm_handle" id="B" x="1" y="1"><HNDLE name="target"/></MODEL>
    <MODEL type="v2_sh_comm_handle" id="A" x="10" y="20" shift_x="1"><HNDLE name="B.h"/></MODEL>
    <MODEL type="f_sh_comm_handle" id="stays"/>
    <MODEL type="f_comm_handle" id="F"/>
  </ANIMATOR>)");
  // Each moved kind is put at the front as it is read, so B, A, F in the text become F, A, B. The
  // float shift kind is not moved and keeps its place after "target".
  EXPECT_EQ(ModelNames(animator), (std::vector<std::string>{"F", "A", "B", "early", "target", "stays"}));
  // A runs before B, so B passes A's output on within the same frame.
  animator.Update(0.0f);
  // A writes (10 + 1, 20 + 0) into B.h, and B adds no shift. Had B run first, the target would
  // have received B's loaded (1, 1) in this frame.
  EXPECT_EQ(animator.GetHandleVector("target"), TVec2(11, 20));
}

TEST(Combinators, TargetsThatDoNotResolveAreKeptAndSkipped) {
  CAnimator animator;
  // Added before the load so that "spr.scale" can already be found when the combinators bind their
  // targets.
  animator.Models().push_back(new ScaledModel("spr"));
  LoadAnimatorText(animator, R"(<ANIMATOR>
    <MODEL type="float" id="f"/>
    <MODEL type="f_comm_handle" id="fc" val="3">
      <HNDLE name="later"/><HNDLE name="f"/><HNDLE name="spr.scale"/><HNDLE name="vc"/><OTHER name="f"/>
    </MODEL>
    <MODEL type="v2_comm_handle" id="vc" x="4" y="5"><HNDLE name="spr.scale"/><HNDLE name="fc"/><HNDLE/></MODEL>
    <MODEL type="float" id="later"/>
  </ANIMATOR>)");
  auto* fc = CastByTag<CCommonFloatHandle>(animator.GetModel("fc"));
  auto* vc = CastByTag<CCommonVectorHandle>(animator.GetModel("vc"));
  ASSERT_NE(fc, nullptr);
  ASSERT_NE(vc, nullptr);
  std::vector<std::pair<std::string, bool>> fcTargets, vcTargets;
  for (const auto& b : fc->Targets()) fcTargets.emplace_back(b.path, b.target != nullptr);
  for (const auto& b : vc->Targets()) vcTargets.emplace_back(b.path, b.target != nullptr);
  // A later model, a combinator's bare name and a float-vector "scale" for a vector kind
  // give null targets; they stay in the list.
  EXPECT_EQ(fcTargets, (std::vector<std::pair<std::string, bool>>{
                           {"later", false}, {"f", true}, {"spr.scale", true}, {"vc", false}}));
  // An HNDLE without a name still takes an entry, with an empty path, whereas the OTHER element in
  // "fc" adds none.
  EXPECT_EQ(vcTargets, (std::vector<std::pair<std::string, bool>>{{"spr.scale", false}, {"fc", false}, {"", false}}));

  animator.Update(0.0f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("f"), 3.0f);
  // The model exists by now, but its binding was made null during the load and Update does not
  // look the path up again, so it keeps 0.
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("later"), 0.0f);
  // The float combinator sets both axes of the scale.
  auto* spr = static_cast<ScaledModel*>(animator.GetModel("spr"));
  EXPECT_EQ(spr->scale.GetVector(), TVec2(3, 3));
}

TEST(Combinators, BoundByCodeAndDeadTargetsAreSkipped) {
  CAnimator animator;
  anim_test::AddFloat(animator, "a");
  anim_test::AddVector(animator, "p");
  anim_test::AddVector(animator, "q");
  auto* mover = new CCommonVectorTransformModel(&animator, "mover");
  // Before it is in the list, its own children do not resolve through the animator.
  EXPECT_EQ(animator.GetHandle("mover.h"), nullptr);
  animator.Models().push_back(mover);
  // BindHandle looks its path up at the time of the call, so "p", "a" and "q" have to be in the
  // animator already.
  mover->BindHandle("p");
  mover->BindHandle("a");  // a float for a vector kind: kept with a null target
  mover->BindHandle("q");
  mover->h.SetValue(TVec2(1, 2));
  mover->shift.SetValue(TVec2(0, 3));
  // The same kind of path that gave null above resolves now that the model is in the list.
  ASSERT_NE(animator.GetHandle("mover.angle"), nullptr);
  EXPECT_EQ(mover->Targets().size(), 3u);

  animator.RemoveModel("p", true);  // the binding's guard clears
  animator.Update(0.0f);
  // The angle is still 0, so the shift is added unturned: (1 + 0, 2 + 3). "q" is bound after a
  // cleared target and a null one, which shows that the loop passes over them rather than
  // stopping.
  EXPECT_EQ(animator.GetHandleVector("q"), TVec2(1, 5));

  auto* scaler = new CCommonFloatMultipleModel(&animator, "scaler");
  animator.Models().push_back(scaler);
  scaler->BindHandle("a");
  scaler->mult.SetValue(4.0f);
  animator.Update(0.0f);
  // h was never set and starts at 1, so the target gets 1 x 4.
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("a"), 4.0f);
  // A combinator without targets just computes.
  animator.Models().push_back(new CCommonFloatShiftModel(&animator, "idle"));
  animator.Update(0.0f);
}

}  // namespace
