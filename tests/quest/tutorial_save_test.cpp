// The saved state of the current tutorial stage: the regenerated Init, areas and their
// ids, pending delays, and what comes back when it is loaded again.

#include "game/quest/tutorial/saved_init.h"
#include "tests/quest/tutorial_fixture.h"

namespace tutorial_test {
namespace {

TEST_F(TutorialTest, AnArrowSavesTheCallThatMakesItAgain) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") +
                                Script("function Init() CreateArrow('up', '90', '300.7', '200') "
                                       "CreateAnim('gone', 'tutorial/blink.xml') end"));
  stage->Update(0.02f);
  stage->DeleteVisual("gone");
  const std::string script = SavedScript(*Saved(*stage));
  EXPECT_EQ(script, "function Init() CreateArrow('up','90.000000','300','200');  end;");
  EXPECT_EQ(stage->GetScriptText(), "");  // nothing but Init: the live text is emptied
  EXPECT_EQ(SavedScript(*Saved(*stage)), script);
}

// The saved script is the generated Init followed by the script's other functions, cut
// from the live text; saving again gives the same script, and it loads and runs.
TEST_F(TutorialTest, TheScriptsOtherFunctionsFollowTheSavedInit) {
  const std::string own =
      "function Init() CreateArrow('first', '0', '1', '2') end\n"
      "function Helper() return 'true' end\n"
      "function Mark() SetAreaValue('a', 'x', 'ran') end";
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") + Script(own));
  stage->Update(0.02f);
  stage->CreateArrow("second", "45", "3", "4");
  std::unique_ptr<TXmlNode> saved = Saved(*stage);
  const std::string others = "function Helper() return 'true' end\nfunction Mark() SetAreaValue('a', 'x', 'ran') end";
  const std::string expected =
      "function Init() CreateArrow('first','0.000000','1','2'); CreateArrow('second','45.000000','3','4'); end;" +
      others;
  EXPECT_EQ(SavedScript(*saved), expected);
  EXPECT_EQ(stage->GetScriptText(), others);
  EXPECT_EQ(SavedScript(*Saved(*stage)), expected);
  for (int cycle = 0; cycle < 2; ++cycle) {
    ITutorial* reloaded = RestartFrom(*saved);
    reloaded->Update(0.02f);
    EXPECT_EQ(reloaded->RunTutorGlobal("Helper", "", ""), "1");
    reloaded->RunTutorGlobal("Mark", "", "");
    EXPECT_EQ(reloaded->GetAreaValue("a", "x"), "ran");
    ASSERT_EQ(reloaded->Visuals().size(), 2u);
    EXPECT_EQ(reloaded->Visuals()[0]->GetId(), "first");
    EXPECT_EQ(reloaded->Visuals()[1]->GetId(), "second");
    saved = Saved(*reloaded);
    EXPECT_EQ(SavedScript(*saved), expected);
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

// An area's script begins by naming the area, "myId='<id>';", with the id escaped: an id
// holding a quote, "]]", a line break or "--" stays a string and runs nothing. The save
// writes the whole text; reading it back names the area once more.
TEST_F(TutorialTest, AnAreaNamesItselfFirstInItsScriptWithItsIdEscaped) {
  const std::string script =
      "function OnUpdate() SetAreaValue(myId, 'me', myId) if hit then SetAreaValue('victim', 'hit', hit) end end";
  const std::string rect = R"(right="10" bottom="10")";
  const std::string ids[] = {"it's \"odd\"", "a]]b", "two\nlines", "--[[", "x';hit='yes';myId='x"};
  std::string body = Area("victim", rect);
  for (const std::string& id : ids) body += Area(id, rect, script);
  ITutorial* stage = StartStage(body + "<CASH>" + Area("later", rect, script) + "</CASH>");
  const std::string prefix = "myId='it\\'s \\\"odd\\\"';";
  EXPECT_EQ(stage->FindArea(ids[0])->GetScriptText(), prefix + script);
  EXPECT_EQ(stage->FindArea("victim")->GetScriptText(), "");
  stage->Update(0.02f);
  for (const std::string& id : ids) EXPECT_EQ(stage->GetAreaValue(id, "me"), id);
  EXPECT_EQ(stage->GetAreaValue("victim", "hit"), "");

  std::unique_ptr<TXmlNode> saved = Saved(*stage);
  std::vector<std::string> contents;
  for (TXmlNode& area : ChildElements(*saved, "AREA"))
    for (TXmlNode& child : ChildElements(area, "SCRIPT")) contents.push_back(child.GetContent());
  saved->ResetChildren();
  ASSERT_EQ(contents.size(), 1u + std::size(ids));
  EXPECT_EQ(contents[0], "");  // an area without a script saves an empty one
  EXPECT_EQ(contents[1], prefix + script);

  ITutorial* reloaded = RestartFrom(*saved);
  ASSERT_EQ(reloaded->ActiveAreas().size(), 1u + std::size(ids));
  ASSERT_EQ(reloaded->StashedAreas().size(), 1u);
  EXPECT_EQ(reloaded->FindArea(ids[0])->GetScriptText(), prefix + prefix + script);
  reloaded->PopArea("later");
  reloaded->Update(0.02f);
  reloaded->Update(0.02f);
  for (const std::string& id : ids) EXPECT_EQ(reloaded->GetAreaValue(id, "me"), id);
  EXPECT_EQ(reloaded->GetAreaValue("later", "me"), "later");
  EXPECT_EQ(reloaded->GetAreaValue("victim", "hit"), "");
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
  EXPECT_EQ(LuaQuote("a'b\\c\nd\r\x01"
                     "2"),
            "'a\\'b\\\\c\\nd\\r\\0012'");
  EXPECT_EQ(LuaCall("F", {"x", ""}), "F('x','');");
}

}  // namespace
}  // namespace tutorial_test
