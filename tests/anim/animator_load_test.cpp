/*
 * Checks what the animator builds from XML: which elements and attributes count, what a missing
 * attribute defaults to, and what happens to the content already there. A test writes files into a
 * temporary asset tree, loads them by their path below "assets/" and inspects the resulting
 * models, functions and events. The asset manager and the working folder are shared by the whole
 * process, so AssetFolder sets both up and puts them back. The skip-first test needs no file and
 * builds its node in code.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "tests/anim/anim_fixtures.h"
#include "tests/support/test_support.h"
#include "engine/xml/xml_node.h"

namespace {

// A temporary working folder with an "assets/" tree and the asset manager.
class AssetFolder {
 public:
  // The old folder is remembered before the switch, and the asset manager is created after it, so
  // that it starts out in the temporary tree.
  AssetFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    CreateAssetManager();
  }
  ~AssetFolder() {
    ShutdownAssetManager();
    // Members are destroyed after this body, so the process has left the temporary folder before
    // dir_ goes; some systems refuse to remove a folder that is in use.
    std::filesystem::current_path(previous_);
  }
  void Write(const std::string& relative, const std::string& content) const { dir_.Write("assets/" + relative, content); }

 private:
  testing_support::TempDir dir_;
  std::filesystem::path previous_;
};

// Two ANIMATOR roots with an unrelated element between them. The first mixes valid entries with
// odd ones: unknown model and function types, missing attributes, "yes" where "true" is expected,
// a stray NOTE among the points and a lower-case set_value. The second repeats the name "show" to
// test duplicates.
const char* kTwoAnimators = R"(<?xml version="1.0"?>
<ANIMATOR>
  <MODEL type="float" id="a" value="1.5"/>
  <MODEL type="vector" id="p" x="2" y="3"/>
  <MODEL type="float" id="bare"/>
  <MODEL type="vector" id="origin"/>
  <MODEL type="mystery" id="m"/>
  <ANIMATION name="show" active_func="fade">
    <FUNC type="1d" name="fade" handle="a" linear="true" cycle="yes">
      <POINT t="0" val="0"/><POINT t="1" val="10" k="0"/>
    </FUNC>
    <FUNC type="2d" name="move" handle="p" linear="false" cycle="true" timeshift="0.5" speed_k="2">
      <POINT t="0" x="0" y="0"/><NOTE/><POINT t="1" x="10" y="20" k=""/>
    </FUNC>
    <FUNC type="3d" name="odd" handle="a"/>
    <EVENT t="0.5" id="late"><SET_VALUE handler="a" value="7" id="v"/></EVENT>
    <EVENT t="0.2" id="early" cycle="true" cycle_time="1">
      <SET_VALUE h="p" type="2d" x="1" y="2" id="v"/>
      <SET_ANIMATION anim="side" no_set="false" id="s"/>
      <UNHANDLE handler="a"/>
      <DEACTIVATE_ANIM/>
      <PUSH_MODEL model="p" front="true"/>
      <set_value h="a" value="9"/>
    </EVENT>
  </ANIMATION>
  <ANIMATION name="side" no_set_curr="false"/>
</ANIMATOR>
<OTHER/>
<ANIMATOR>
  <MODEL type="float" id="b" value="4"/>
  <ANIMATION name="show" active_func="second"/>
  <ANIMATION name="later"/>
</ANIMATOR>
)";

TEST(AnimatorLoad, ReadsModelsFunctionsAndEvents) {
  AssetFolder assets;
  assets.Write("anim/two.xml", kTwoAnimators);
  CAnimator animator;
  // With true the old content is kept, so the second ANIMATOR adds its "b" to the models of the
  // first. The model "m" is missing from the list because its type is unknown.
  animator.Load("anim/two.xml", true);
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"a", "p", "bare", "origin", "b"}));
  EXPECT_EQ(animator.GetHandleFloat("a"), 1.5f);
  EXPECT_EQ(animator.GetHandleVector("p"), TVec2(2, 3));
  EXPECT_EQ(animator.GetHandleFloat("bare"), 0);
  EXPECT_EQ(animator.GetHandleVector("origin"), TVec2(0, 0));

  CAnimator::CAnim* show = animator.GetAnimation("show");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->GetActiveFunctionName(), "fade");  // the first "show" stays
  EXPECT_FALSE(show->GetNoSetCurr());
  EXPECT_TRUE(animator.GetAnimation("side")->GetNoSetCurr());  // any text, "false" too
  // The function of type "3d" is dropped, leaving two of the three.
  ASSERT_EQ(show->Functions().size(), 2u);

  auto* fade = CastByTag<CAnimFunction1D>(show->GetFunction("fade"));
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->GetTargetPath(), "a");
  EXPECT_TRUE(fade->linear);
  EXPECT_FALSE(fade->cycle);  // only "true" counts
  ASSERT_EQ(fade->spline.Keys().size(), 2u);
  // The first point gives no k and gets 0.5; the second gives 0 explicitly, which must not be
  // taken for missing.
  EXPECT_EQ(fade->spline.Keys()[0].k, 0.5f);
  EXPECT_EQ(fade->spline.Keys()[1].k, 0.0f);
  EXPECT_EQ(fade->SpeedK().GetValue(), 1);

  auto* move = CastByTag<CAnimFunction2D>(show->GetFunction("move"));
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->linear);  // any text, "false" too
  EXPECT_TRUE(move->cycle);
  // In a two-dimensional function the cycle attribute also closes the spline.
  EXPECT_TRUE(move->spline.IsClosed());
  EXPECT_EQ(move->timeshift, 0.5f);
  // Loading already places the function at its timeshift, before any animation starts.
  EXPECT_EQ(move->time, 0.5f);
  EXPECT_EQ(move->SpeedK().GetValue(), 2);
  ASSERT_EQ(move->spline.Keys().size(), 2u);
  EXPECT_EQ(move->spline.Keys()[1].val, TVec2(10, 20));
  EXPECT_EQ(move->spline.Keys()[1].k, 0.5f);

  // The file lists "late" at 0.5 before "early" at 0.2; loading sorts them by time.
  ASSERT_EQ(show->Events().size(), 2u);
  CAnimEvent* early = show->Events()[0];
  EXPECT_EQ(early->GetId(), "early");
  EXPECT_EQ(show->GetEvent("late"), show->Events()[1]);
  EXPECT_TRUE(early->cycle);
  EXPECT_EQ(early->cycle_time, 1);
  // Six child elements give five items, because the lower-case set_value is not recognised.
  ASSERT_EQ(early->items.size(), 5u);
  // The attribute type="2d" turns SET_VALUE into the two-dimensional item, and its h attribute
  // becomes the path.
  ASSERT_NE(early->GetSetValue2d("v"), nullptr);
  EXPECT_EQ(early->GetSetValue2d("v")->path, "p");
  ASSERT_NE(early->GetSetAnimation("s"), nullptr);
  // The file says no_set="false", but here too the presence of the attribute is what counts.
  EXPECT_TRUE(early->GetSetAnimation("s")->no_set);
  EXPECT_NE(dynamic_cast<CAnimEvent::CUnhandle*>(early->items[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<CAnimEvent::CDeactivate_Anim*>(early->items[3].get()), nullptr);
  auto* push = dynamic_cast<CAnimEvent::CPushFrontBackModel*>(early->items[4].get());
  ASSERT_NE(push, nullptr);
  EXPECT_TRUE(push->front);
  ASSERT_NE(show->GetEvent("late")->GetSetValue("v"), nullptr);
  EXPECT_EQ(show->GetEvent("late")->GetSetValue("v")->value, 7);
}

// With false each ANIMATOR element clears what was there before it. The first removes "mine", the
// second removes everything the first one loaded, and only "b" and the second "show" remain.
TEST(AnimatorLoad, KeepFalseLeavesOnlyTheLastAnimatorElement) {
  AssetFolder assets;
  assets.Write("anim/two.xml", kTwoAnimators);
  CAnimator animator;
  anim_test::AddFloat(animator, "mine");
  animator.Load("anim/two.xml", false);
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"b"}));
  EXPECT_EQ(animator.GetAnimation("show")->GetActiveFunctionName(), "second");
  EXPECT_EQ(animator.GetAnimation("side"), nullptr);
  EXPECT_EQ(animator.GetFileName(), "anim/two.xml");
}

TEST(AnimatorLoad, NamesThatLoadNothingLeaveTheAnimatorAlone) {
  AssetFolder assets;
  assets.Write("anim/two.xml", kTwoAnimators);
  assets.Write("anim/none.xml", "<OTHER/>");
  assets.Write("anim.d/two", kTwoAnimators);
  // In order: no such file, a file without an ANIMATOR element, a name without an extension, a
  // name whose only dot is in the folder, and a wrong extension. The file "anim.d/two" exists with
  // valid content and is still not loaded. Although keep is false, "mine" must survive, so nothing
  // may be cleared before there is something to load.
  for (const char* name : {"anim/missing.xml", "anim/none.xml", "anim/two", "anim.d/two", "anim/two.txt"}) {
    CAnimator animator;
    anim_test::AddFloat(animator, "mine");
    animator.Load(name, false);
    EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"mine"})) << name;
  }
}

TEST(AnimatorLoad, UnknownModelTypesAreSkippedAndLoggedOnce) {
  testing_support::LogCapture log;
  AssetFolder assets;
  assets.Write("anim/odd.xml", R"(<ANIMATOR>
    <MODEL type="never_heard_of" id="x"/><MODEL type="never_heard_of" id="y"/><MODEL type="input_text" id="t"/>
    <MODEL type="float" id="z"/></ANIMATOR>)");
  CAnimator animator;
  animator.Load("anim/odd.xml", false);
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"z"}));
  // The repeated unknown type accounts for the single error; "input_text" creates no model either
  // but is skipped without one.
  EXPECT_EQ(log.errors().size(), 1u);
}

// The first MODEL is a valid float, so only its position can explain its absence. The model "mine"
// stays, since this way of loading adds to the animator instead of replacing its content.
TEST(AnimatorLoad, SkipFirstIgnoresTheFirstChildAndNeverEmpties) {
  TXmlNode root("ANIMATOR");
  root.AddChild("MODEL")->SetAttribute("type", "float");
  TXmlNode* second = root.AddChild("MODEL");
  second->SetAttribute("type", "float");
  second->SetAttribute("id", "kept");
  root.FlushChildren();
  CAnimator animator;
  anim_test::AddFloat(animator, "mine");
  animator.LoadAnimatorNodeSkipFirst(root);
  EXPECT_EQ(anim_test::ModelNames(animator), (std::vector<std::string>{"mine", "kept"}));
}

TEST(AnimatorLoad, ModelsFallBackToTheGlobalTexturePool) {
  CAnimator animator;
  EXPECT_EQ(animator.GetTexturePool(), nullptr);  // no engine yet: nothing to fall back on
  // Created in mid-test so that the check above runs without an asset manager. The pool is looked
  // up at each call, and the same animator therefore finds it afterwards.
  AssetFolder assets;
  ASSERT_NE(GetAssetManager()->GetGlobalPool(), nullptr);
  EXPECT_EQ(animator.GetTexturePool(), GetAssetManager()->GetGlobalPool());
  TTexturePool own;
  animator.SetTexturePool(&own);
  EXPECT_EQ(animator.GetTexturePool(), &own);
  // The pool is declared after the animator and is destroyed before it, so the pointer is cleared
  // first.
  animator.SetTexturePool(nullptr);
}

}  // namespace
