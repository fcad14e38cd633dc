// A saved build whose task list was written before the room's file changed its list is
// mended on loading: the file's groups and tasks, the player's progress on them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/tasks/stale_task_list.h"
#include "tests/support/test_support.h"

namespace {

// An element "file" holding the elements of the text, as the loaders give it.
void Parse(const std::string& text, TXmlNode& document) {
  // The folder lives until the end of the function, long enough for the file to be read back. A
  // failed ASSERT ends only this helper, not the test that called it.
  testing_support::TempDir folder;
  ASSERT_TRUE(TXmlNode::ConvertXmlFile(folder.Write("tree.xml", text).string(), document));
}

// Gives null when there is no such element, which Outline and Scripts check before they go on.
TXmlNode* Child(TXmlNode& parent, const char* name) { return FirstChild(parent, name); }

// The task list of the first build view, read as a player's progress:
// "cur=<group>/<task> | group[task, task:gone, task:gone-] … | cash: group[…]", where
// ":gone" marks a task found finished and "-" one without placement work. "panel" ends it
// when the view keeps its panel's saved content.
std::string Outline(TXmlNode& document) {
  // A missing part is returned as words instead of being dereferenced, so a failed comparison
  // shows what the document lacked.
  TXmlNode* root = FirstChild(document);
  TXmlNode* view = root ? Child(*root, "BUILD") : nullptr;
  if (!view) return "no build view";
  std::string panel;
  for (TXmlNode& child : ChildElements(*view))
    if (child.IsName("CURRENT_PANEL")) panel = " panel";
  TXmlNode* list = Child(*view, "TASKLIST");
  if (!list) return "no task list";
  // An empty current task leaves nothing after the slash, as in "cur=tidy/ |".
  std::string text = "cur=" + list->GetAttribute("curGroup") + "/" + list->GetAttribute("curTask") + " |";
  // TASK and MAJORTASK are printed alike, and scripts are skipped here because Scripts() compares
  // them separately.
  auto group = [](TXmlNode& element) {
    std::string tasks;
    for (TXmlNode& task : ChildElements(element)) {
      if (task.IsName("SCRIPT")) continue;
      if (!tasks.empty()) tasks += ", ";
      tasks += task.GetAttribute("id");
      // Only "true" counts. A task with gone="false" prints the same as one without the attribute,
      // so older and newer ways of writing an open task compare equal.
      if (task.GetAttribute("gone") == "true") tasks += ":gone";
      // Any child but a script is work. The file's stain with its ACTION prints "stain", while a
      // bare element with gone="true" prints "stain:gone-".
      bool work = false;
      for (TXmlNode& part : ChildElements(task)) work = work || !part.IsName("SCRIPT");
      if (!work) tasks += "-";
    }
    return " " + element.GetAttribute("id") + "[" + tasks + "]";
  };
  // Groups kept back are gathered apart, so they come last in the text wherever CASH stands in the
  // list.
  std::string cash;
  for (TXmlNode& child : ChildElements(*list)) {
    if (child.IsName("TASKGROUP")) text += group(child);
    if (!child.IsName("CASH")) continue;
    for (TXmlNode& kept : ChildElements(child, "TASKGROUP")) cash += group(kept);
  }
  return text + " | cash:" + cash + panel;
}

// "group: script" for each group of the first build view's task list that has one.
std::vector<std::string> Scripts(TXmlNode& document) {
  // Groups inside CASH are left out, as only the list's own groups are walked. A document without
  // a view or a list gives an empty result.
  std::vector<std::string> scripts;
  TXmlNode* root = FirstChild(document);
  TXmlNode* view = root ? Child(*root, "BUILD") : nullptr;
  TXmlNode* list = view ? Child(*view, "TASKLIST") : nullptr;
  if (!list) return scripts;
  for (TXmlNode& group : ChildElements(*list, "TASKGROUP"))
    for (TXmlNode& script : ChildElements(group, "SCRIPT"))
      scripts.push_back(group.GetAttribute("id") + ": " + script.GetAttribute("content"));
  return scripts;
}

// A room's file: tidying up (the floor, then the stain), the furniture (a task in
// stages), and the garden kept back.
constexpr char kRoomFile[] = R"(<QUEST><BUILD name="room" type="base">
  <BUY id="sofa" task="cosy"/>
  <TASKLIST>
    <TASKGROUP id="tidy" auto="true">
      <TASK id="floor" label="l_floor"><TRASH id="rubbish"/></TASK>
      <TASK id="stain" label="l_stain"><ACTION id="scrub"/></TASK>
    </TASKGROUP>
    <TASKGROUP id="furniture" auto="true">
      <SCRIPT content="function OnActivate() ShowEffect('sofa', 'glow') end"/>
      <MAJORTASK id="cosy" label="l_cosy" stages="2"><ITEM entity="sofa"/></MAJORTASK>
    </TASKGROUP>
    <CASH><TASKGROUP id="garden"><TASK id="plant" label="l_plant"><ACTION id="water"/></TASK></TASKGROUP></CASH>
  </TASKLIST>
</BUILD></QUEST>)";

// The empty CURRENT_PANEL is there as a marker: Outline ends with "panel" only if mending left it
// in the view.
std::string SavedBuild(const std::string& taskList) {
  return "<BUILDQUEST><BUILD name=\"room\" type=\"base\">" + taskList + "<CURRENT_PANEL/></BUILD></BUILDQUEST>";
}

TEST(StaleTaskList, ASaveOfAnOlderListIsMendedOnTheFilesGroupsWithTheProgressKept) {
  // Fewer groups or tasks than in the file do not make a save old: finished ones may have left it,
  // as in the row with the garden released. A different script is enough to have it mended. In the
  // last row the current task has moved away, so the current task becomes empty, "tidy" keeps just
  // its last task, finished and without work, and the panel's content goes. The garden, which that
  // save does not list, is not added.
  struct {
    const char* what;
    const char* savedList;
    const char* mended;  // empty: the save is left as it is
  } const rows[] = {
      {.what = "a save of this list, midway",
       .savedList = R"(<TASKLIST curGroup="tidy" curTask="stain">
         <TASKGROUP id="tidy" activated="true" auto="true"><TASK id="stain" gone="true"/></TASKGROUP>
         <TASKGROUP id="furniture" auto="true"><MAJORTASK id="cosy"/>
           <SCRIPT content="function OnActivate() ShowEffect('sofa', 'glow') end"/></TASKGROUP>
         <CASH><TASKGROUP id="garden"><TASK id="plant"/></TASKGROUP></CASH></TASKLIST>)",
       .mended = ""},
      {.what = "a save of this list whose furniture group kept an older script",
       .savedList = R"(<TASKLIST curGroup="tidy" curTask="stain">
         <TASKGROUP id="tidy"><TASK id="stain" gone="true"/></TASKGROUP>
         <TASKGROUP id="furniture"><MAJORTASK id="cosy"/><SCRIPT content="function OnActivate() end"/></TASKGROUP>
         <CASH><TASKGROUP id="garden"><TASK id="plant"/></TASKGROUP></CASH></TASKLIST>)",
       .mended = "cur=tidy/stain | tidy[stain:gone] furniture[cosy] | cash: garden[plant] panel"},
      {.what = "a save of this list with the garden released",
       .savedList = R"(<TASKLIST curGroup="garden" curTask="plant">
         <TASKGROUP id="garden" activated="true"><TASK id="plant"/></TASKGROUP><CASH/></TASKLIST>)",
       .mended = ""},
      {.what = "an older list before anything was done: a task moved to another group, one renamed",
       .savedList = R"(<TASKLIST curGroup="tidy" curTask="floor">
         <TASKGROUP id="tidy" activated="true" auto="true">
           <TASK id="floor" gone="false"><TRASH id="rubbish"/></TASK><TASK id="stain" gone="false"/>
           <MAJORTASK id="cosy" gone="false"/></TASKGROUP>
         <TASKGROUP id="furniture" auto="true"><TASK id="buy_sofa" gone="false"/></TASKGROUP>
         <CASH><TASKGROUP id="garden"><TASK id="plant"/></TASKGROUP></CASH></TASKLIST>)",
       .mended = "cur=tidy/floor | tidy[floor, stain] furniture[cosy] | cash: garden[plant] panel"},
      {.what = "an older list stuck on a task of the first group that moved, with a group since removed",
       .savedList = R"(<TASKLIST curGroup="tidy" curTask="cosy">
         <TASKGROUP id="tidy" activated="true" auto="true"><MAJORTASK id="cosy" gone="false"/></TASKGROUP>
         <TASKGROUP id="furniture" auto="true"><TASK id="buy_sofa" gone="true"/></TASKGROUP>
         <CASH><TASKGROUP id="shed"><TASK id="paint"/></TASKGROUP></CASH></TASKLIST>)",
       .mended = "cur=tidy/ | tidy[stain:gone-] furniture[cosy] | cash:"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Mending changes the document in place, so each row parses its own pair.
    TXmlNode file, document;
    Parse(kRoomFile, file);
    Parse(SavedBuild(row.savedList), document);
    // Taken before the call, as this is what a save that needs no mending is compared with
    // afterwards.
    const std::string before = Outline(document);
    // A new capture for each row, so that a line logged for an earlier row cannot satisfy this
    // one.
    testing_support::LogCapture log;
    const bool mended = MendStaleTaskLists(document, file, "room");
    EXPECT_EQ(mended, *row.mended != '\0');
    EXPECT_EQ(Outline(document), mended ? std::string(row.mended) : before);
    // The log line and the return value go together: a save left alone must not be reported as
    // old.
    EXPECT_EQ(log.Contains("the saved task list is older than the room's file"), mended);
    // Checked only for mended saves, since one left alone may have lost a group together with its
    // script, as the released garden's row has.
    if (mended) EXPECT_EQ(Scripts(document), Scripts(file)) << "each group takes the file's script";
  }
}

// Mends: a save written before Joe's room moved the room made cosy to the furniture
// group kept it in the first group, waiting for a lamp nothing offered, for ever.
TEST(StaleTaskList, JoesSaveOfTheOldListFinishesTheTidyingAndFurnishesWithTheLamp) {
  // This runs on the room's real file, so a change to the tasks in joe.xml can change the results
  // expected below.
  TXmlNode file, document;
  ASSERT_TRUE(
      TXmlNode::ConvertXmlFile((testing_support::SourceDir() / "assets/quests/build_joe/joe.xml").string(), file));
  ASSERT_TRUE(TXmlNode::ConvertXmlFile(
      (testing_support::SourceDir() / "tests/data/joe_save_of_the_old_task_list.xml").string(), document));
  testing_support::LogCapture log;
  ASSERT_TRUE(MendStaleTaskLists(document, file, "joe"));

  // The same outcome as in the table's last row: the tidying is left with one finished task, and
  // make_cosy waits in the furniture group with its work still to do.
  EXPECT_EQ(Outline(document), "cur=tidy/ | tidy[scrub_stain:gone-] furniture[make_cosy] | cash:");
  // The quotes are part of the text looked for, so an id that merely contains one of these does
  // not match.
  for (const char* dropped : {"'buy_sofa'", "'buy_lamp'", "'water_plant'", "group 'garden'"})
    EXPECT_TRUE(log.Contains(dropped)) << dropped << " is dropped with a line in the log";
  TXmlNode* view = Child(*FirstChild(document), "BUILD");
  ASSERT_NE(view, nullptr);
  // The task each thing for sale counts for is kept in its own FLAGS element, outside the task
  // list, so mending has to bring it into line as well.
  std::vector<std::string> counted, offeredBy;
  for (TXmlNode& entity : ChildElements(*view, "BUY"))
    for (TXmlNode& flags : ChildElements(entity, "FLAGS"))
      counted.push_back(entity.GetAttribute("id") + ":" + flags.GetAttribute("task"));
  // The inner parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(counted, (std::vector<std::string>{"sofa:make_cosy", "lamp:make_cosy"}))
      << "a purchase checks the task it now counts for";
  TXmlNode* list = Child(*view, "TASKLIST");
  // These scripts are read as the element's text, not from a content attribute as in Scripts().
  for (TXmlNode& group : ChildElements(*list, "TASKGROUP"))
    for (TXmlNode& script : ChildElements(group, "SCRIPT"))
      if (script.GetContent().find("ShowEffect('lamp', 'glow')") != std::string::npos)
        offeredBy.push_back(group.GetAttribute("id"));
  // Exactly one entry is expected, so the test also fails if another group offers the lamp too.
  EXPECT_EQ(offeredBy, std::vector<std::string>{"furniture"}) << "the furniture group offers the lamp";
}

}  // namespace
