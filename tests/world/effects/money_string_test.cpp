// The flying money label: one glyph model per character laid out right to left from
// half the widest line, kept on the screen, travelling with its anchor for a while and
// ending when its animation sets "state".

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anim/core/handle.h"
#include "anim/models/sprite_animated_model.h"
#include "game/world/effects/money_string.h"
#include "tests/anim/readback_fixture.h"

namespace {

// Has to agree with the h="20" written by FontFrames; the line spacing is worked out from it.
constexpr float kFrameHeight = 20.0f;

// Frame i is 10 + i wide and 20 high, so every glyph has a width of its own.
std::string FontFrames() {
  // The frames lie side by side: frame 0 starts at 0, frame 1 at 10, frame 2 at 21. All 19 take
  // 361 pixels, which fits the 400-pixel picture.
  std::string frames;
  int x = 0;
  for (int i = 0; i < 19; ++i) {
    frames += "<frame x=\"" + std::to_string(x) + "\" y=\"0\" w=\"" + std::to_string(10 + i) + "\" h=\"20\"/>";
    x += 10 + i;
  }
  return "<sequence><img savedname=\"font\"/><framelist>" + frames + "</framelist></sequence>";
}

// Unscaled width of a character's frame: '+' is frame 11, so 21, and '^' is frame 18, so 28.
float Width(char c) { return 10.0f + static_cast<float>(CMoneyString::GlyphIndex(c)); }

class MoneyStringTest : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    Assets().Write("assets/font.xml", FontFrames());
    Assets().Png("assets/font.png", 400, 20, [](int, int) { return 0xFFFFFFFFu; });
    // The animation supplies what the label relies on: "pos" and "trans" for the glyphs to follow,
    // and an event at 1.5 s that sets "state" and so ends the label.
    Assets().Write("assets/amount.xml", R"(<ANIMATOR>
  <MODEL type="v2_sh_comm_handle" id="pos"/>
  <MODEL type="f_comm_handle" id="trans"/>
  <MODEL type="float" id="state" value="0"/>
  <ANIMATION name="start">
    <FUNC type="1d" name="fade" handle="trans.h"><POINT t="0" val="1"/><POINT t="2" val="1"/></FUNC>
    <EVENT t="1.5"><SET_VALUE handler="state" value="1"/></EVENT>
  </ANIMATION>
</ANIMATOR>)");
  }

  // Models are named by the character's index in the text and the character itself, such as "0_$".
  static CSpriteAnimatedModel* Glyph(CMoneyString& label, const std::string& name) {
    return CastByTag<CSpriteAnimatedModel>(label.GetAnimator().GetModel(name));
  }
  static TVec2 Shown(CMoneyString& label) { return label.GetAnimator().GetHandleVector("pos.h"); }
};

// Tests move the anchor by writing to "at"; the label sees it through GetPos.
struct TAnchor : IMoneyAnchor {
  TVec2 at;
  TVec2 GetPos() const override { return at; }
};

TEST(MoneyGlyphs, CharactersPickTheirFontFrames) {
  const std::string text = "0123456789$+- *@#^";
  const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18};
  for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(CMoneyString::GlyphIndex(text[i]), expected[i]) << text[i];
  // A character without a frame of its own falls back to its distance from '0', here 65 - 48 = 17.
  EXPECT_EQ(CMoneyString::GlyphIndex('A'), 'A' - '0');
}

TEST_F(MoneyStringTest, OneGlyphPerCharacterNamedByIndexAndCharacter) {
  CMoneyString label(nullptr, "$10", nullptr, 1.0f, 0.5f, "font.xml", 100, 100);
  ASSERT_NE(Glyph(label, "0_$"), nullptr);
  ASSERT_NE(Glyph(label, "1_1"), nullptr);
  ASSERT_NE(Glyph(label, "2_0"), nullptr);
  EXPECT_EQ(Glyph(label, "0_$")->curr_frame.GetValue(), 10.0f);
  EXPECT_EQ(Glyph(label, "2_0")->curr_frame.GetValue(), 0.0f);
  // The requested scale of 0.5 is enlarged by 1.4.
  EXPECT_FLOAT_EQ(Glyph(label, "1_1")->scale.GetValue(), 0.7f);
  // Every glyph rides the shared position.
  EXPECT_EQ(Glyph(label, "2_0")->pos.GetValue(), TVec2(100, 80));
  // The combinators run before the glyphs they drive.
  const auto& models = label.GetAnimator().Models();
  // Either combinator may come first, but both must stand ahead of the glyphs.
  EXPECT_TRUE(models[0]->GetName() == "pos" || models[0]->GetName() == "trans");
  EXPECT_TRUE(models[1]->GetName() == "pos" || models[1]->GetName() == "trans");
}

TEST_F(MoneyStringTest, ASecondLineStartsAtHalfTheWidestLineAndLiesLower) {
  const float s = 0.5f * 1.4f;
  CMoneyString label(nullptr, "+^\n@", nullptr, 1.0f, 0.5f, "font.xml", 100, 100);
  // The break takes index 2 although it makes no model, so '@' is number 3.
  ASSERT_NE(Glyph(label, "3_@"), nullptr);
  EXPECT_EQ(label.GetAnimator().GetModel("2_\n"), nullptr);  // the break makes no model
  // (21 + 28) × 0.7 = 34.3, so the first glyph is centred at 17.15 and the second at 17.15 - 19 ×
  // 0.7 = 3.85. The lone '@' is narrower, so the first line sets the width.
  const float widest = (Width('+') + Width('^')) * s;
  EXPECT_FLOAT_EQ(Glyph(label, "0_+")->center.GetValue().x, widest / 2);
  EXPECT_FLOAT_EQ(Glyph(label, "1_^")->center.GetValue().x, widest / 2 - (Width('+') - 2) * s);
  const TVec2 second = Glyph(label, "3_@")->center.GetValue();
  EXPECT_FLOAT_EQ(second.x, widest / 2 - 1);
  // -20 × 0.49 × 0.6 = -5.88: the scale counts twice here.
  EXPECT_FLOAT_EQ(second.y, -kFrameHeight * s * s * 0.6f);
}

TEST_F(MoneyStringTest, TheLabelIsLiftedAndKeptOnTheScreen) {
  const struct {
    float x, y;
    TVec2 shown;
  } cases[] = {{1030, 10, {1024, 0}}, {-5, 400, {0, 380}}, {500, 800, {500, 768}}, {500, 300, {500, 280}}};
  // The lift of 20 comes before the clamp: 800 becomes 780 and is held to 768, where clamping
  // first would give 748. In the first case 10 becomes -10 and is held to 0.
  for (const auto& c : cases) {
    CMoneyString label(nullptr, "5", nullptr, 1.0f, 0.8f, "font.xml", c.x, c.y);
    EXPECT_EQ(Shown(label), c.shown) << c.x << "," << c.y;
  }
}

TEST_F(MoneyStringTest, TravelsWithItsAnchorForTheFollowTimeAndEndsOnState) {
  auto anchor = std::make_unique<TAnchor>();
  anchor->at = TVec2(300, 200);
  CMoneyString label(nullptr, "7", anchor.get(), 1.0f, 0.8f, "font.xml", 10, 40);
  // With an anchor, x and y are offsets from it: 300 + 10, and 200 + 40 less the lift of 20.
  EXPECT_EQ(Shown(label), TVec2(310, 220));
  anchor->at = TVec2(320, 200);
  label.Update(0.5f);
  EXPECT_EQ(Shown(label), TVec2(330, 220));
  label.Update(0.6f);  // past the follow time: the label stays
  anchor->at = TVec2(400, 400);
  label.Update(0.1f);
  EXPECT_EQ(Shown(label), TVec2(330, 220));
  EXPECT_FALSE(label.IsFinished());
  // The updates now add up to 1.7 s, past the event at 1.5 s; the check before stood at 1.2 s.
  label.Update(0.5f);
  EXPECT_TRUE(label.IsFinished());
}

TEST_F(MoneyStringTest, AnAnchorThatGoesLeavesTheLabelWhereItWas) {
  auto anchor = std::make_unique<TAnchor>();
  anchor->at = TVec2(300, 200);
  CMoneyString label(nullptr, "7", anchor.get(), 1.0f, 0.8f, "font.xml", 10, 40);
  // Gone before the first update and well within the follow time of 1 s, when the label would
  // otherwise still ask the anchor for its position.
  anchor.reset();
  label.Update(0.2f);
  EXPECT_EQ(Shown(label), TVec2(310, 220));
}

}  // namespace
