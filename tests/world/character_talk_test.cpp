// The location's character: the bubble's timing, a line of no time, a missing text id,
// and QuestTalk speaking only through its own quest's character.

#include <gtest/gtest.h>

#include "anim/models/text_model.h"
#include "game/world/effects/character_effect.h"
#include "tests/anim/localised.h"
#include "tests/world/scene_fixture.h"

using world_test::SceneTest;

namespace {

const char* kCharacterFile = R"(<ANIMATOR>
  <MODEL type="sprite" id="bubble"/>
  <MODEL type="text" id="bubble_text" width="300" height="100" size="20" texture_id="auto"/>
  <MODEL type="v2_comm_handle" id="bubble_pivot" x="700" y="60"><HNDLE name="bubble.pos"/><HNDLE name="bubble_text.pos"/></MODEL>
</ANIMATOR>)";

float Alpha(CCharacterEffect& character) { return character.Animator().GetHandleFloat("bubble.trans"); }

// Runs the character for that many seconds in frames of 0.01 s.
void Talk(CCharacterEffect& character, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / 0.01f + 0.5f); ++i) character.Update(0.01f);
}

class CharacterTalk : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    Assets().Write("assets/effects/character.xml", kCharacterFile);
  }
};

}  // namespace

TEST_F(CharacterTalk, AFourSecondLineFadesInStaysAndFadesOutThenNothingIsDrawn) {
  anim_test::Localised strings(Assets(), "hello", "Good morning!");
  CCharacterEffect character("effects/character.xml", 0, 0);
  EXPECT_EQ(character.Animator().GetHandleVector("bubble_pivot.h"), TVec2(700, 60));
  EXPECT_FALSE(character.IsDrawn());  // silent from the start
  character.Say("hello", 4.0f);
  EXPECT_EQ(character.Bubble().GetText()->GetText(), "Good morning!");
  const float h = character.Bubble().GetText()->Style().measuredHeight;
  EXPECT_EQ(character.Animator().GetHandleVector("bubble_pivot.h"), TVec2(700, 60 + h * 0.5f));

  Talk(character, 0.3f);
  EXPECT_LT(Alpha(character), 1.0f);
  EXPECT_GT(Alpha(character), 0.5f);
  Talk(character, 0.1f);  // 0.4 s
  EXPECT_FLOAT_EQ(Alpha(character), 1.0f);
  Talk(character, 3.9f);  // 4.3 s: silent since 4 s, the bubble still shown
  EXPECT_TRUE(character.IsSilent());
  EXPECT_FLOAT_EQ(Alpha(character), 1.0f);
  Talk(character, 0.15f);  // 4.45 s
  EXPECT_LT(Alpha(character), 1.0f);
  EXPECT_TRUE(character.IsDrawn());
  Talk(character, 0.2f);  // 4.65 s
  EXPECT_TRUE(character.IsDrawn());
  Talk(character, 0.1f);  // 4.75 s
  EXPECT_FLOAT_EQ(Alpha(character), 0.0f);
  EXPECT_FALSE(character.IsDrawn());
}

TEST_F(CharacterTalk, ALineOfNoTimeStaysShownAndAMissingIdShowsTheId) {
  CCharacterEffect character("effects/character.xml", 300, 200);
  EXPECT_EQ(character.Animator().GetHandleVector("bubble_pivot.h"), TVec2(300, 200));
  character.Say("no_such_line", 0.0f);
  EXPECT_EQ(character.Bubble().GetText()->GetText(), "no_such_line");
  Talk(character, 10.0f);
  EXPECT_TRUE(character.IsSilent());
  EXPECT_EQ(character.Bubble().GetPhase(), CCharacterEffect::CBubble::kShown);
  EXPECT_TRUE(character.IsDrawn());
}

TEST_F(CharacterTalk, QuestTalkSpeaksThroughItsOwnQuestsCharacterOnly) {
  auto& quest = Load("");
  quest.QuestTalk("hello", "", "");  // no character: nothing
  quest.CreateCharacter();
  CCharacterEffect* character = quest.GetCharacter();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(CCharacterEffect::GetCurrent(), character);

  quest.SetTestFlag(true);
  quest.QuestTalk("hello", "", "2");
  EXPECT_TRUE(character->IsSilent());
  quest.SetTestFlag(false);
  quest.RunScriptChunk("QuestTalk('hello', '', '1.5')");
  EXPECT_FALSE(character->IsSilent());
  Talk(*character, 1.45f);
  EXPECT_FALSE(character->IsSilent());  // 1.5 s read from the text
  Talk(*character, 0.1f);
  EXPECT_TRUE(character->IsSilent());
  quest.QuestTalk("hello", "", "");  // no seconds: 4
  Talk(*character, 3.9f);
  EXPECT_FALSE(character->IsSilent());

  quest.FinishEffects();  // the character stays
  EXPECT_EQ(quest.GetCharacter(), character);

  // Once its quest is gone the character is no current one, and another quest's talk
  // does not reach it.
  quest_.reset();
  EXPECT_EQ(CCharacterEffect::GetCurrent(), nullptr);
  world_test::FakeQuest other("test");
  other.QuestTalk("hello", "", "");
  EXPECT_EQ(other.GetCharacter(), nullptr);
}
