// XML animation files and their binary twins: the writer, and the two loading alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "anim/core/animation.h"
#include "anim/models/text_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/binary/binary.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/audio/audio.h"
#include "tests/anim/sprite_fixtures.h"
#include "tests/support/audio_probe.h"
#include "tests/support/test_support.h"
#include "tools/ban_writer/ban_writer.h"

namespace {

// The repository's own assets, with an asset manager made for the test.
class RepositoryAssets : public ::testing::Test {
 protected:
  // The tests use paths relative to the repository root, such as "assets/...", so the working
  // directory has to change before the asset manager is made. The old one is remembered first,
  // because it belongs to the whole process and later tests may depend on it.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(testing_support::SourceDir());
    CreateAssetManager();
  }
  // Undoes SetUp in reverse, so the manager is shut down while its relative paths still lead to
  // the repository.
  void TearDown() override {
    ShutdownAssetManager();
    std::filesystem::current_path(previous_);
  }

 private:
  // As a member it is built before SetUp and destroyed after TearDown, so it spans the asset
  // manager's whole life.
  testing_support::ManualMixing manualMixing_;
  std::filesystem::path previous_;
};

// Checks what the function kinds share, then the curve of a 1D or 2D function. Another kind would
// get just the four shared checks, so a new one needs its own line at the end.
void ExpectSameFunction(CAnimFunction& a, CAnimFunction& b) {
  EXPECT_EQ(a.GetKind(), b.GetKind());
  EXPECT_EQ(a.GetName(), b.GetName());
  EXPECT_EQ(a.GetTargetPath(), b.GetTargetPath());
  EXPECT_EQ(a.SpeedK().GetValue(), b.SpeedK().GetValue());
  // Generic because the 1D and 2D classes are separate types whose members have the same names;
  // their key values differ in type.
  auto compare = [](auto& x, auto& y) {
    EXPECT_EQ(x.linear, y.linear);
    EXPECT_EQ(x.cycle, y.cycle);
    EXPECT_EQ(x.timeshift, y.timeshift);
    // Guards the indexing below. A failed ASSERT here leaves the lambda alone, and the calling
    // test carries on.
    ASSERT_EQ(x.spline.Keys().size(), y.spline.Keys().size());
    for (size_t i = 0; i < x.spline.Keys().size(); ++i) {
      EXPECT_EQ(x.spline.Keys()[i].t, y.spline.Keys()[i].t);
      EXPECT_EQ(x.spline.Keys()[i].val, y.spline.Keys()[i].val);
      EXPECT_EQ(x.spline.Keys()[i].k, y.spline.Keys()[i].k);
    }
  };
  if (auto* x = CastByTag<CAnimFunction1D>(&a)) compare(*x, *CastByTag<CAnimFunction1D>(&b));
  if (auto* x = CastByTag<CAnimFunction2D>(&a)) compare(*x, *CastByTag<CAnimFunction2D>(&b));
}

// Compares two events item by item, in order. The type of a's item picks the branch, and b's item
// must then cast to the same type before its fields are read. A failed ASSERT returns from this
// helper but does not stop the calling test.
void ExpectSameEvent(const CAnimEvent& a, const CAnimEvent& b) {
  EXPECT_EQ(a.t, b.t);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.cycle, b.cycle);
  ASSERT_EQ(a.items.size(), b.items.size());
  for (size_t i = 0; i < a.items.size(); ++i) {
    const auto* x = a.items[i].get();
    const auto* y = b.items[i].get();
    EXPECT_EQ(x->name, y->name);
    if (auto* v = CastByTag<CAnimEvent::CSetValue>(x)) {
      auto* w = CastByTag<CAnimEvent::CSetValue>(y);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(v->path, w->path);
      EXPECT_EQ(v->value, w->value);
    } else if (auto* v2 = CastByTag<CAnimEvent::CSetValue2d>(x)) {
      auto* w2 = CastByTag<CAnimEvent::CSetValue2d>(y);
      ASSERT_NE(w2, nullptr);
      EXPECT_EQ(v2->path, w2->path);
      EXPECT_EQ(v2->x, w2->x);
      EXPECT_EQ(v2->y, w2->y);
    } else if (auto* s = CastByTag<CAnimEvent::CSetAnimation>(x)) {
      auto* t = CastByTag<CAnimEvent::CSetAnimation>(y);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(s->animation, t->animation);
      EXPECT_EQ(s->no_set, t->no_set);
    } else {
      // The last branch accepts nothing but CUnhandle. An item type added later without a branch
      // of its own fails here instead of passing uncompared.
      auto* u = dynamic_cast<const CAnimEvent::CUnhandle*>(x);
      auto* w = dynamic_cast<const CAnimEvent::CUnhandle*>(y);
      ASSERT_NE(u, nullptr);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(u->path, w->path);
    }
  }
}

// Every model's handles and drawn state, in list order.
std::vector<std::string> Poses(const CAnimator& animator) {
  // Poses are text so that two animators can be compared with one EXPECT_EQ and a mismatch prints
  // readable values. Numbers go through %g, which keeps six significant digits: 12.34567 and
  // 12.34568 both become 12.3457, so smaller differences go unnoticed.
  std::vector<std::string> poses;
  for (CHandle* handle : animator.Models()) {
    auto* m = CastByTag<CSpriteTransformModel>(handle);
    if (m == nullptr) {
      // Still adds an entry, so the lists of two animators stay aligned and a model of the wrong
      // class shows up as a difference.
      poses.push_back(handle->GetName() + " (not positioned)");
      continue;
    }
    std::string pose = FormatString("%s pos %g,%g centre %g,%g scale %g,%g angle %g trans %g", m->GetName().c_str(),
                                    m->pos.GetValue().x, m->pos.GetValue().y, m->center.GetValue().x,
                                    m->center.GetValue().y, m->scale.GetVector().x, m->scale.GetVector().y,
                                    m->angle.GetValue(), m->trans.GetValue());
    // Size and source rectangle show which part of the picture is drawn, which the shared
    // transform values cannot tell.
    if (auto* sprite = CastByTag<CSpriteAnimModel>(handle)) {
      const TRect r = sprite->sprite->GetSourceRect();
      pose += FormatString(" size %dx%d rect %d,%d,%d,%d", sprite->GetWidth(), sprite->GetHeight(), r.left, r.top,
                           r.right, r.bottom);
    } else if (auto* text = dynamic_cast<CText*>(handle)) {
      const TTextStyle& style = text->Style();
      pose += FormatString(" text '%s' box %dx%d size %d bold %d colour %08x", text->GetText().c_str(), style.boxWidth,
                           style.boxHeight, style.size, style.bold, style.colour);
    }
    poses.push_back(pose);
  }
  return poses;
}

// The path is written as the list file has it, relative to the assets folder, and the names are in
// document order, which is also the order in which they are played.
struct Twin {
  std::string xml;
  std::vector<std::string> animations;
};

// Every file the content lists as having a binary twin (content/*/ban_twins.txt), with
// the names of its animations.
std::vector<Twin> ListedTwins() {
  std::vector<Twin> twins;
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() / "content")) {
    std::istringstream list(testing_support::ReadFile(entry.path() / "ban_twins.txt"));
    std::string line;
    while (std::getline(list, line)) {
      if (line.empty() || line[0] == '#') continue;
      Twin twin{line, {}};
      TXmlNode document;
      // The result is not checked here. A file that fails to load ends up without animation names,
      // and the playing test asserts that there are some.
      TXmlNode::LoadXml(line, document);
      for (TXmlNode& animator : ChildElements(document)) {
        for (TXmlNode& child : ChildElements(animator, "ANIMATION")) {
          twin.animations.push_back(child.GetAttribute("name"));
        }
      }
      twins.push_back(twin);
    }
  }
  return twins;
}

// Swaps a four-character extension: "ui/a.xml" becomes "ui/a.ban". The path must really end in
// one, because the last four characters are cut whatever they are.
std::string BanOf(const std::string& xml) { return xml.substr(0, xml.size() - 4) + ".ban"; }

}  // namespace

TEST_F(RepositoryAssets, CommittedBinaryTwinsAreWhatTheWriterMakes) {
  const std::vector<Twin> twins = ListedTwins();
  // Without a minimum, an empty or misplaced list would let the loop below pass without comparing
  // anything.
  EXPECT_GE(twins.size(), 2u);
  for (const Twin& twin : twins) {
    TXmlNode document;
    ASSERT_TRUE(TXmlNode::LoadXml(twin.xml, document)) << twin.xml;
    SBinary written;
    std::string error;
    ASSERT_TRUE(WriteBinaryAnimation(document, written, error)) << twin.xml << ": " << error;
    SBinary committed;
    // LoadFromFile needs the "assets/" prefix that LoadXml above does without.
    ASSERT_TRUE(committed.LoadFromFile("assets/" + BanOf(twin.xml))) << "run tools/regenerate.sh";
    // The comparison is byte for byte, so any change to the writer's output or to a listed XML
    // file requires regenerating the committed twins.
    EXPECT_EQ(written.CopyOut(), committed.CopyOut()) << BanOf(twin.xml) << " is stale: run tools/regenerate.sh";
  }
}

TEST_F(RepositoryAssets, TwinsLoadToTheSameModelsAndAnimationsAndPlayAlike) {
  for (const Twin& twin : ListedTwins()) {
    SCOPED_TRACE(twin.xml);
    ASSERT_FALSE(twin.animations.empty());
    CAnimator fromXml, fromBan;
    fromXml.Load(twin.xml, false);
    fromBan.Load(BanOf(twin.xml), false);
    fromBan.Update(0);  // the binary loader leaves the first update to the owner
    // Two empty pose lists would compare equal, so there must be models before the comparison
    // means anything.
    ASSERT_FALSE(fromXml.Models().empty());
    EXPECT_EQ(Poses(fromXml), Poses(fromBan));
    // Compares the loaded data before anything plays, so a difference is reported at its source
    // and not as a drifting pose later.
    for (const std::string& name : twin.animations) {
      CAnimator::CAnim* a = fromXml.GetAnimation(name);
      CAnimator::CAnim* b = fromBan.GetAnimation(name);
      ASSERT_NE(a, nullptr) << name;
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(a->GetActiveFunctionName(), b->GetActiveFunctionName());
      EXPECT_EQ(a->GetNoSetCurr(), b->GetNoSetCurr());
      ASSERT_EQ(a->Functions().size(), b->Functions().size()) << name;
      for (size_t i = 0; i < a->Functions().size(); ++i) ExpectSameFunction(*a->Functions()[i], *b->Functions()[i]);
      ASSERT_EQ(a->Events().size(), b->Events().size()) << name;
      for (size_t i = 0; i < a->Events().size(); ++i) ExpectSameEvent(*a->Events()[i], *b->Events()[i]);
    }
    // Plays the animations one after another on the same two animators without reloading. Each
    // starts from the pose the previous one left, so leftovers of an earlier animation must agree
    // as well.
    for (const std::string& name : twin.animations) {
      fromXml.SetAnimation(name);
      fromBan.SetAnimation(name);
      // Thirty steps of 0.05 cover a play time of 1.5 per animation. Events or keys later than
      // that are compared as data above but not reached here.
      for (int step = 0; step < 30; ++step) {
        fromXml.Update(0.05f);
        fromBan.Update(0.05f);
        // Stops at the first differing step, which is the useful one, since later steps would
        // mostly repeat the same difference.
        ASSERT_EQ(Poses(fromXml), Poses(fromBan)) << name << " step " << step;
      }
    }
  }
}

TEST(BanWriter, RefusesWhatTheBinaryFormCannotCarry) {
  // The reason is a fragment that the error text must contain. It ties a refusal to its intended
  // cause, so a case cannot pass because the writer rejected something else in the XML.
  struct Case {
    const char* xml;
    const char* reason;
  };
  const Case cases[] = {
      {R"(<ANIMATOR><MODEL type="sprite" id="s" rend_type="add"/></ANIMATOR>)", "additive"},
      {R"(<ANIMATOR><MODEL type="sprite_anim" id="s"/></ANIMATOR>)", "sprite_anim"},
      {R"(<ANIMATOR><MODEL type="text" id="t" label="greeting"/></ANIMATOR>)", "label"},
      {R"(<ANIMATOR><ANIMATION name="a"><EVENT t="1" cycle="true"/></ANIMATION></ANIMATOR>)", "cyclic"},
      {R"(<ANIMATOR><ANIMATION name="a"><EVENT><PUSH_MODEL model="m"/></EVENT></ANIMATION></ANIMATOR>)", "PUSH_MODEL"},
      {R"(<ANIMATOR><ANIMATION name="a"><EVENT><DEACTIVATE_ANIM/></EVENT></ANIMATION></ANIMATOR>)", "DEACTIVATE_ANIM"},
      {R"(<ANIMATOR><ANIMATION name="a"><FUNC type="1d" timeshift="0.5"/></ANIMATION></ANIMATOR>)", "timeshift"},
      {R"(<ANIMATOR><ANIMATION name="a"><FUNC type="1d" speed_k="2"/></ANIMATION></ANIMATOR>)", "speed_k"},
      {R"(<ANIMATOR><ANIMATION name="a"><FUNC type="2d" cycle="true"/></ANIMATION></ANIMATOR>)", "closes"},
      {R"(<ANIMATOR/><ANIMATOR/>)", "more than one"},
      {R"(<OTHER/>)", "no ANIMATOR"},
  };
  for (const Case& c : cases) {
    TXmlNode document;
    testing_support::TempDir dir;
    const auto path = dir.Write("a.xml", c.xml);
    // The XML itself has to load, even the text with two root elements, so that the refusal comes
    // from the writer.
    ASSERT_TRUE(TXmlNode::LoadXmlFile(path.string(), document)) << c.xml;
    SBinary out;
    std::string error;
    EXPECT_FALSE(WriteBinaryAnimation(document, out, error)) << c.xml;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.xml << " gave: " << error;
  }
}

TEST(BanWriter, PivotAndFlagsFollowTheXmlReadings) {
  testing_support::TempDir dir;
  const auto path = dir.Write("a.xml", R"(<ANIMATOR>
    <MODEL type="sprite" id="a" texture="t" cent_x="12.9"/>
    <MODEL type="sprite" id="b" texture="t" cent_y="4"/>
    <MODEL type="sprite" id="c" cent_x="3" cent_y="4"/>
    <MODEL id="untyped"/>
    <ANIMATION name="n" no_set_curr="false">
      <FUNC type="2d" name="f" handle="a.pos" linear="false"><POINT t="0"/></FUNC>
      <FUNC type="1d" name="g" handle="a.trans" linear="yes"><POINT t="0" k=""/></FUNC>
      <FUNC type="3d" name="skipped"/>
      <EVENT><SET_ANIMATION anim="n" no_set="false"/></EVENT>
    </ANIMATION>
    <ANIMATION name="n"/>
  </ANIMATOR>)");
  TXmlNode document;
  ASSERT_TRUE(TXmlNode::LoadXmlFile(path.string(), document));
  SBinary out;
  std::string error;
  ASSERT_TRUE(WriteBinaryAnimation(document, out, error)) << error;
  CAnimator animator;
  SBinary in;
  // Kept in a named vector because Attach is given a pointer into it; it must outlive the
  // LoadBinary call below.
  const auto bytes = out.CopyOut();
  in.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_TRUE(animator.LoadBinary(in));
  // Four MODEL elements were written, but the one without a type is left out and does not make the
  // writer fail.
  ASSERT_EQ(animator.Models().size(), 3u);
  // The pivot is cut to a whole number, 12.9 to 12, and cent_x without cent_y counts, with 0 for
  // the missing half.
  EXPECT_EQ(sprite_test::ModelOf(animator, "a")->center.GetValue(), TVec2(12, 0));
  EXPECT_EQ(sprite_test::ModelOf(animator, "b")->center.GetValue(), TVec2(0, 0));  // XML ignores cent_y alone
  EXPECT_EQ(sprite_test::ModelOf(animator, "c")->center.GetValue(), TVec2(0, 0));  // and any pivot without texture
  CAnimator::CAnim* n = animator.GetAnimation("n");
  ASSERT_NE(n, nullptr);
  // no_set_curr="false" still turns the flag on, and so do linear="false" on the 2d function and
  // no_set="false" on the event item below.
  EXPECT_TRUE(n->GetNoSetCurr());
  // The "3d" function is dropped, leaving two of three. The count also shows that the empty second
  // "n" did not replace the first.
  ASSERT_EQ(n->Functions().size(), 2u);
  EXPECT_TRUE(CastByTag<CAnimFunction2D>(n->Functions()[0].get())->linear);
  // A 1d function reads this attribute differently from a 2d one: "yes" does not turn it on.
  EXPECT_FALSE(CastByTag<CAnimFunction1D>(n->Functions()[1].get())->linear);
  EXPECT_TRUE(n->Events()[0]->GetSetAnimation("")->no_set);
}
