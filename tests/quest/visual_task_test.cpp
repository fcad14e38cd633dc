// The visual tasks' completion check: the generated OnCheck, one line per listed id, true
// at once with none, ignored while hiding; an id is only ever a Lua string in it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/panel/visual_task.h"
#include "tests/quest/panel_fixture.h"

namespace {

using quest_test::PanelTest;

// A visual task whose listed entities are done once they no longer exist.
class CGoneTask : public IVisualTask {
 public:
  CGoneTask(CQuest& quest, TXmlNode& element) : IVisualTask(nullptr, &quest, element, "TRASH", 100.0f, 50.0f) {
    animator_->AddAnimation("hide");
  }
  void Load(TXmlNode& element) override {
    for (TXmlNode& child : ChildElements(element))
      BuildCheckScript(child.GetAttribute("id"), "if((Exist('", "')=='true')) then return 'false' end;");
    element.ResetChildren();
    FinishCheckScript();
  }
  bool IsItemPending(const std::string& id) const override {
    return FlagFromText(static_cast<CQuest*>(quest_)->Exist(id), false);
  }
  void Hide() override {
    ++hides;
    IVisualTask::Hide();
  }
  int hides = 0;
};

TEST_F(PanelTest, TheCheckHidesTheTaskOnlyOnceEveryListedEntityIsDone) {
  CQuest& quest = LoadPanelLocation(quest_test::SmallEntity("can") + quest_test::SmallEntity("peel"), "");
  TXmlNode element("TRASH");
  element.SetAttribute("id", "litter");
  for (const char* id : {"peel", "can", "never_there"}) element.AddChild("ITEM")->SetAttribute("id", id);
  element.FlushChildren();
  CGoneTask task(quest, element);
  task.Load(element);
  EXPECT_EQ(task.GetCheckText(),
            "function OnCheck()if((Exist('peel')=='true')) then return 'false' end;"
            "if((Exist('can')=='true')) then return 'false' end;"
            "if((Exist('never_there')=='true')) then return 'false' end;return 'true';end;");

  std::vector<std::string> first, second;
  task.CollectDone(&first, &second, nullptr);
  EXPECT_EQ(first, (std::vector<std::string>{"can", "peel"}));  // pending ones, in id order
  EXPECT_TRUE(second.empty());

  task.CheckDone();
  EXPECT_FALSE(task.IsHideRequested());
  quest.DeleteObj("peel");
  task.CheckDone();
  EXPECT_FALSE(task.IsHideRequested());  // "can" is still there
  quest.DeleteObj("can");
  task.CheckDone();
  EXPECT_TRUE(task.IsHideRequested());
  EXPECT_EQ(task.GetAnimator().GetCurrentAnimationName(), "hide");
  // A hiding task checks nothing more: the hide is not started again.
  task.CheckDone();
  EXPECT_EQ(task.hides, 1);

  TXmlNode empty("TRASH");
  CGoneTask none(quest, empty);
  none.Load(empty);
  EXPECT_EQ(none.GetCheckText(), "function OnCheck()return 'true';end;");
  none.CheckDone();
  EXPECT_TRUE(none.IsHideRequested());
}

// Ids come from build files and saves: each must be tested as itself and run nothing.
TEST_F(PanelTest, AnIdInTheCheckIsOnlyEverItsOwnLuaString) {
  struct Case {
    std::string id;
    std::string inXml;  // the same id written in the location file
  };
  const std::vector<Case> cases = {
      {"it's", "it&apos;s"},
      {"a]]b", "a]]b"},
      {"line\nbreak", "line&#10;break"},
      {"--[[x", "--[[x"},
      {"back\\'slash", "back\\&apos;slash"},
      {"x')=='true')) then return 'false' end; DeleteObj('can') --",
       "x&apos;)==&apos;true&apos;)) then return &apos;false&apos; end; DeleteObj(&apos;can&apos;) --"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CQuest& quest = LoadPanelLocation(quest_test::SmallEntity(c.inXml) + quest_test::SmallEntity("can"), "");
    ASSERT_NE(quest.FindEntity(c.id), nullptr);
    TXmlNode element("TRASH");
    element.SetAttribute("id", "litter");
    element.AddChild("ITEM")->SetAttribute("id", c.id);
    // Each of these, pasted as it stands, would end the string and delete "can".
    element.AddChild("ITEM")->SetAttribute("id", "'); DeleteObj('can') --");
    element.AddChild("ITEM")->SetAttribute("id", "']] DeleteObj('can') --");
    element.FlushChildren();
    CGoneTask task(quest, element);
    task.Load(element);
    task.CheckDone();
    EXPECT_FALSE(task.IsHideRequested());  // the entity of that very id still exists
    EXPECT_NE(quest.FindEntity("can"), nullptr);
    quest.DeleteObj(c.id);
    task.CheckDone();
    EXPECT_TRUE(task.IsHideRequested());
    EXPECT_NE(quest.FindEntity("can"), nullptr);
  }
}

TEST_F(PanelTest, AVisualTaskSavesItselfExactlyAsLoaded) {
  CQuest& quest = LoadPanelLocation("", "");
  TXmlNode element("TRASH");
  element.SetAttribute("id", "litter");
  element.AddChild("ITEM")->SetAttribute("id", "x'); os.exit(1); --");
  element.FlushChildren();
  CGoneTask task(quest, element);
  task.Load(element);
  // Saved as the panel saves it, a new child of its element: the task stays in the tree.
  TXmlNode panel("CURRENT_PANEL");
  task.SaveState(*panel.AddChild("TRASH"));
  panel.FlushChildren();
  const std::string saved = quest_test::XmlText(panel);
  EXPECT_NE(saved.find("TRASH id=\"litter\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("ITEM id=\"x'); os.exit(1); --\""), std::string::npos) << saved;
}

}  // namespace
