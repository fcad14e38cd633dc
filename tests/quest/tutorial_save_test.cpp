// The saved state of the current tutorial stage: the regenerated Init, areas and their
// ids, pending delays, and what comes back when it is loaded again.

#include "game/quest/tutorial/saved_init.h"
#include "tests/quest/tutorial_fixture.h"

namespace tutorial_test {
namespace {

// Mends: cutting the script at "Init" mangled "function InitX" and dropped the script's head.
TEST_F(TutorialTest, AnArrowSavesTheCallThatMakesItAgain) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") +
                                Script("function Init() CreateArrow('up', '90', '300.7', '200') "
                                       "CreateAnim('gone', 'tutorial/blink.xml') end"));
  stage->Update(0.02f);
  stage->DeleteVisual("gone");
  const std::string script = SavedScript(*Saved(*stage));
  EXPECT_EQ(script.substr(script.find(kSavedInitMarker)),
            std::string(kSavedInitMarker) + "\nfunction Init() CreateArrow('up','90.000000','300','200');  end;");
  EXPECT_EQ(SavedScript(*Saved(*stage)), script);
}

TEST_F(TutorialTest, TheScriptsOwnFunctionsSurviveSaveAndLoad) {
  const std::string own =
      "function Helper() return 'true' end\n"
      "function Init() CreateArrow('first', '0', '1', '2') end\n"
      "function InitX() SetAreaValue('a', 'x', 'ran') end";
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") + Script(own));
  stage->Update(0.02f);
  stage->CreateArrow("second", "45", "3", "4");
  std::unique_ptr<TXmlNode> saved = Saved(*stage);
  for (int cycle = 0; cycle < 2; ++cycle) {
    ITutorial* reloaded = RestartFrom(*saved);
    reloaded->Update(0.02f);
    EXPECT_EQ(reloaded->RunTutorGlobal("Helper", "", ""), "1");
    reloaded->RunTutorGlobal("InitX", "", "");
    EXPECT_EQ(reloaded->GetAreaValue("a", "x"), "ran");
    ASSERT_EQ(reloaded->Visuals().size(), 2u);
    EXPECT_EQ(reloaded->Visuals()[0]->GetId(), "first");
    EXPECT_EQ(reloaded->Visuals()[1]->GetId(), "second");
    saved = Saved(*reloaded);
    const std::string script = SavedScript(*saved);
    EXPECT_EQ(ScriptBeforeSavedInit(script), own);
  }
}

TEST_F(TutorialTest, HostileIdsComeBackAsTheyWereAndRunNothing) {
  const std::string ids[] = {"it's", "back\\slash", "a]]b", "two\nlines", "x'); SetAreaValue('a', 'hit', 'yes'); --",
                             "nul\x01" "7"};
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")"));
  for (const std::string& id : ids) {
    stage->CreateArrow(id, "0", "1", "1");
    stage->CreateText("t", id, "5", "5");
  }
  stage->CreateAnim("f", "x'); SetAreaValue('a', 'hit', 'yes'); --");
  std::unique_ptr<TXmlNode> saved = Saved(*stage);
  ITutorial* reloaded = RestartFrom(*saved);
  reloaded->Update(0.0f);
  EXPECT_EQ(reloaded->GetAreaValue("a", "hit"), "");
  std::vector<std::string> back;
  for (const auto& visual : reloaded->Visuals())
    if (CastByTag<TArrow>(visual.get())) back.push_back(visual->GetId());
  EXPECT_EQ(back, std::vector<std::string>(std::begin(ids), std::end(ids)));
  EXPECT_EQ(reloaded->Visuals().size(), 2 * std::size(ids) + 1);
  EXPECT_EQ(SavedScript(*Saved(*reloaded)), SavedScript(*saved));
}

TEST_F(TutorialTest, AnAreaKnowsItsIdAndItsScriptStaysTheSameOverSaves) {
  const std::string script = "function OnUpdate() SetAreaValue(myId, 'me', myId) end";
  ITutorial* stage = StartStage(Area("it's \"odd\"", R"(right="10" bottom="10")", script) +
                                "<CASH>" + Area("later", R"(right="10" bottom="10")", script) + "</CASH>");
  stage->Update(0.02f);
  EXPECT_EQ(stage->GetAreaValue("it's \"odd\"", "me"), "it's \"odd\"");
  std::unique_ptr<TXmlNode> saved = Saved(*stage);
  for (int cycle = 0; cycle < 2; ++cycle) {
    ITutorial* reloaded = RestartFrom(*saved);
    ASSERT_EQ(reloaded->ActiveAreas().size(), 1u);
    ASSERT_EQ(reloaded->StashedAreas().size(), 1u);
    EXPECT_EQ(reloaded->ActiveAreas()[0]->GetScriptText(), script);
    EXPECT_EQ(reloaded->StashedAreas()[0]->GetScriptText(), script);
    reloaded->PopArea("later");
    reloaded->Update(0.02f);
    reloaded->Update(0.02f);
    EXPECT_EQ(reloaded->GetAreaValue("later", "me"), "later");
    reloaded->PushArea("later");
    saved = Saved(*reloaded);
  }
}

// Saving runs a waiting delay's text at once; the delay stays and runs it again when its
// time comes.
TEST_F(TutorialTest, ADelayRunsItsTextAtSaveTimeAndAgainWhenItsTimeComes) {
  ITutorial* stage = StartStage(
      Area("a", R"(right="10" bottom="10")") + "<CASH>" + Area("s", R"(right="10" bottom="10")") + "</CASH>" +
      Script("function Init() CreateDelay('d', '5', \"PopArea('s') SetAreaValue('a', 'runs', "
             "GetAreaValue('a', 'runs') .. 'x')\") CreateDelay('now', '0', \"CreateArrow('late', '0', '1', '1') "
             "CreateArrow('later', '0', '1', '1')\") end"));
  stage->Update(0.02f);  // the zero delay runs inside the visual pass and adds arrows
  EXPECT_NE(stage->FindVisual("late"), nullptr);
  std::unique_ptr<TXmlNode> saved = Saved(*stage);
  EXPECT_EQ(stage->GetAreaValue("a", "runs"), "x");
  EXPECT_NE(stage->FindArea("s"), nullptr);
  EXPECT_NE(stage->FindVisual("d"), nullptr);
  for (int frame = 0; frame < 5; ++frame) stage->Update(2.0f);
  EXPECT_EQ(stage->GetAreaValue("a", "runs"), "xx");
  EXPECT_EQ(stage->FindVisual("d"), nullptr);
  // What the delay did is part of the save.
  ITutorial* reloaded = Reload(*saved);
  queue_.Push(reloaded);
  EXPECT_EQ(reloaded->StashedAreas().size(), 0u);
  EXPECT_EQ(reloaded->ActiveAreas().size(), 2u);
}

// Mends: a visual whose animation file has no "end" never finished, so its stage, and
// every stage queued behind it, never ended.
TEST_F(TutorialTest, AVisualWithoutAnEndingFinishesWhenTold) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")"));
  stage->CreateAnim("e", "tutorial/endless.xml");
  stage->CreateAnim("missing", "tutorial/no_such_file.xml");
  stage->DeleteVisual("e");
  stage->DeleteVisual("missing");
  stage->Update(0.02f);
  stage->Update(0.02f);
  EXPECT_TRUE(stage->Visuals().empty());
  stage->DeleteArea("a");
  stage->Update(0.02f);
  stage->Update(0.02f);
  EXPECT_TRUE(stage->IsDone());
}

// Mends: a quote in a saved argument broke the whole saved script.
TEST(LuaQuote, ReadsBackAsTheSameText) {
  EXPECT_EQ(LuaQuote("a'b\\c\nd\r\x01" "2"), "'a\\'b\\\\c\\nd\\r\\0012'");
  EXPECT_EQ(LuaCall("F", {"x", ""}), "F('x','');");
}

}  // namespace
}  // namespace tutorial_test
