// The visual tasks' completion check: every listed id tested in order through the
// quest, at once true with none, ignored while hiding; ids are data, never script.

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
    for (TXmlNode& child : ChildElements(element)) ListEntity(child.GetAttribute("id"));
    element.ResetChildren();
  }
  bool IsItemPending(const std::string& id) const override {
    return FlagFromText(static_cast<CQuest*>(quest_)->Exist(id), false);
  }
  std::vector<std::string> tested;

 protected:
  bool IsEntityDone(const std::string& id) override {
    tested.push_back(id);
    return !FlagFromText(static_cast<CQuest*>(quest_)->Exist(id), false);
  }
};

TEST_F(PanelTest, TheCheckTestsEveryIdInOrderAndHidesOnlyWhenAllPass) {
  CQuest& quest = LoadPanelLocation(quest_test::SmallEntity("can") + quest_test::SmallEntity("peel"), "");
  const std::vector<std::string> awkward = {"it's", "a]]b", "line\nbreak", "x'); os.exit(1); --"};
  TXmlNode element("TRASH");
  element.SetAttribute("id", "litter");
  for (const char* id : {"peel", "can"}) element.AddChild("ITEM")->SetAttribute("id", id);
  for (const std::string& id : awkward) element.AddChild("ITEM")->SetAttribute("id", id);
  element.FlushChildren();
  CGoneTask task(quest, element);
  task.Load(element);

  std::vector<std::string> first, second;
  task.CollectDone(&first, &second, nullptr);
  EXPECT_EQ(first, (std::vector<std::string>{"can", "peel"}));  // pending ones, in id order
  EXPECT_TRUE(second.empty());

  task.CheckDone();
  EXPECT_EQ(task.tested, std::vector<std::string>{"peel"});  // stops at the first that fails
  EXPECT_FALSE(task.IsHideRequested());
  quest.DeleteObj("peel");
  quest.DeleteObj("can");
  task.tested.clear();
  task.CheckDone();
  std::vector<std::string> all = {"peel", "can"};
  all.insert(all.end(), awkward.begin(), awkward.end());
  EXPECT_EQ(task.tested, all);
  EXPECT_TRUE(task.IsHideRequested());
  EXPECT_EQ(task.GetAnimator().GetCurrentAnimationName(), "hide");
  // Saved exactly as loaded, awkward ids and all.
  TXmlNode saved("TRASH");
  task.SaveState(saved);
  EXPECT_NE(quest_test::XmlText(saved).find("x'); os.exit(1); --"), std::string::npos);
  // Saved as the panel saves it, a new child of its element: the task stays in the tree.
  TXmlNode panel("CURRENT_PANEL");
  task.SaveState(*panel.AddChild("TRASH"));
  panel.FlushChildren();
  EXPECT_NE(quest_test::XmlText(panel).find("x'); os.exit(1); --"), std::string::npos) << quest_test::XmlText(panel);
  // A hiding task checks nothing more.
  task.tested.clear();
  task.CheckDone();
  EXPECT_TRUE(task.tested.empty());

  TXmlNode empty("TRASH");
  CGoneTask none(quest, empty);
  none.Load(empty);
  none.CheckDone();
  EXPECT_TRUE(none.IsHideRequested());
}

}  // namespace
