// Views: rectangles, flags, the background, the level order, saving and drawing.

#include <gtest/gtest.h>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/world_keywords.h"
#include "tests/anim/xml_text.h"
#include "tests/world/scene_fixture.h"

using world_test::FakeQuest;
using world_test::SceneTest;

namespace {

// An entity kind that counts its drawings.
class CDrawCounter : public CEntity {
 public:
  using CEntity::CEntity;
  // Counts the call and draws nothing, so a test can tell whether the view reached the entity.
  void Draw() override { ++draws; }
  // Shared by all instances and kept between tests, so a test sets it to 0 before it counts.
  static inline int draws = 0;
};

// The saved quest element as bytes.
std::vector<uint8_t> SavedQuest(CQuestHost& quest) {
  // The whole quest is written under one root and returned as bytes, so comparing two results also
  // catches a changed order of elements or attributes.
  TXmlNode root("QUEST");
  quest.SaveQuest(root);
  return root.CopyOut();
}

}  // namespace

TEST_F(SceneTest, TheViewTypeGivesTheRectangle) {
  struct Case {
    const char* type;
    TRect rect;
  } cases[] = {{"base", TRect(0, 0, 1024, 768)}, {"child", TRect(112, 84, 912, 684)}, {"odd", TRect(0, 0, 1024, 768)}};
  for (const Case& c : cases) {
    // The view keeps to this quest for one pass; it is a local of the loop body, so it is gone
    // before the next pass replaces the quest.
    quest_ = std::make_unique<world_test::FakeQuest>("test");
    TXmlNode document;
    anim_test::ParseXmlText(std::string("<VIEW name=\"room\" type=\"") + c.type + "\"/>", document);
    TXmlNode* element = FirstChild(document);
    ASSERT_NE(element, nullptr);
    CView view(*element, quest_.get());
    EXPECT_EQ(view.GetRect(), c.rect) << c.type;
    // The flag holds the type as written, even for "odd", whose rectangle is the fallback.
    EXPECT_EQ(view.GetFlag("type"), c.type);
    EXPECT_EQ(view.GetFlag("missing"), "");
  }
}

TEST_F(SceneTest, AMissingBackgroundLayerGivesTheGreyDefault) {
  Load("", "tex=\"nothing\"");
  const TBatchImage* back = Room().GetBackground();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->name, "images/back_grey.png");
  EXPECT_TRUE(back->textured);
  EXPECT_EQ(back->width, 800);
  EXPECT_EQ(back->height, 600);
}

// The background and the back picture are named by the view element itself; a FLAGS
// child that repeats "tex" or "back" (as every saved view does) sets only the flags.
TEST_F(SceneTest, EveryViewKindTakesItsPicturesFromItsElementNotItsFlags) {
  for (const std::string kind : {"VIEW", "DARK", "AQUA", "BUILD"}) {
    SCOPED_TRACE(kind);
    Assets().Write("assets/quests/quest_test/test.xml",
                   "<QUEST><" + kind +
                       R"( name="room" type="base" tex="back" back="box"><FLAGS tex="wide" back="wide"/></)" + kind +
                       "></QUEST>");
    quest_ = std::make_unique<FakeQuest>("test");
    ASSERT_TRUE(quest_->LoadQuest());
    ASSERT_NE(Room().GetBackground(), nullptr);
    // The element says "back" and its FLAGS child says "wide"; the picture must follow the
    // element.
    EXPECT_EQ(Room().GetBackground()->name, "back");
    ASSERT_NE(Room().GetBackPicture(), nullptr);
    EXPECT_EQ(Room().GetBackPicture()->name, "box");
    // For the flag itself the FLAGS child wins over the attribute of the same name.
    EXPECT_EQ(Room().GetFlag("tex"), "wide");
  }
}

TEST_F(SceneTest, EqualLevelsKeepTheirOrder) {
  // "box" and "box_shine" share no layer index; the two defModel "box" entities share one.
  Load(R"(<ENTITY id="w" defModel="wide"/><ENTITY id="a" defModel="box"/><DRAW id="s" defModel="box_shine"/>
          <ENTITY id="b" defModel="box"/>)");
  // The list is sorted by level, not by place in the file: "w" is listed first and ends last,
  // while "a" and "b", on one level, stay in file order ahead of "s".
  std::string order;
  for (CBaseEntity* entity : Room().Entities()) order += entity->GetId();
  EXPECT_EQ(order, "absw");
}

TEST_F(SceneTest, AllowExitFlagIsReadFromFlags) {
  Load(R"(<FLAGS allow_exit="false" mood="calm"/>)");
  EXPECT_EQ(Room().GetFlag("allow_exit"), "false");
  EXPECT_EQ(Room().GetFlag("mood"), "calm");
  EXPECT_EQ(Room().GetFlag("name"), "room");  // the element's attributes are flags too
}

TEST_F(SceneTest, SaveViewWritesWhatReloadsTheSame) {
  FakeQuest& quest = Load(R"(<ENTITY id="box" mood="calm"><SCRIPT>local prefix = 1
function Pick() return 'true' end</SCRIPT></ENTITY>
      <ENTITY id="gone" defModel="wide" save="false"/>
      <DRAW id="kept" defModel="wide" save="false"/>
      <SCRIPT>local v = 1
function OnOpen() end</SCRIPT>
      <FLAGS zeta="1" alpha="2"/>)");
  // Declared before the node attached to it, so the bytes outlive that node.
  const std::vector<uint8_t> first = SavedQuest(quest);
  TXmlNode saved;
  saved.Attach(first.data(), first.size());
  TXmlNode* view = FirstChild(saved);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->name, "VIEW");
  std::vector<std::string> children;
  std::string script, flags;
  for (TXmlNode& child : ChildElements(*view)) {
    children.push_back(child.name + ":" + child.GetAttribute("id"));
    if (child.IsName("SCRIPT")) script = child.GetContent();
    if (child.IsName("FLAGS")) {
      std::string name, value;
      while (child.NextAttribute(name, value)) flags += name + ",";
    }
  }
  // save="false" drops the ENTITY "gone" but not the DRAW "kept".
  EXPECT_EQ(children, (std::vector<std::string>{"ENTITY:box", "DRAW:kept", "SCRIPT:", "FLAGS:"}));
  // The text ahead of the first function, here "local v = 1", is not saved.
  EXPECT_EQ(script, "function OnOpen() end");
  // Flags come out in alphabetical order, with the element's own name, tex and type among them,
  // though the source lists zeta before alpha.
  EXPECT_EQ(flags, "alpha,name,tex,type,zeta,");

  // The saved element builds a quest that saves the same element again.
  saved.ResetChildren();
  world_test::FakeQuest again("test");
  again.LoadQuestElement(saved);
  // Equal bytes after a second load and save show that nothing is lost, added or reordered on the
  // way.
  EXPECT_EQ(SavedQuest(again), first);
}

TEST_F(SceneTest, ToHideEntitiesShowOnlyWhileACleaningToolIsHeld) {
  // The tag must be registered before Load, which meets it in the quest text.
  RegisterEntityKeyword("COUNTER", &MakeEntity<CDrawCounter>);
  FakeQuest& quest = Load(R"(<COUNTER id="dust" defModel="box" to_hide="true"/><ENTITY id="broom" defModel="wide"/>)");
  CDrawCounter::draws = 0;
  Room().DrawScene();
  EXPECT_EQ(CDrawCounter::draws, 0);
  CEntity* broom = Entity("broom");
  // The broom leaves the view's list before it goes into the hand, so it isn't held in both
  // places.
  Room().DetachEntity(broom);
  quest.TakeIntoHand(broom);
  Room().DrawScene();
  EXPECT_EQ(CDrawCounter::draws, 1);
  quest.DeleteObj("broom");
  Room().DrawScene();
  // With the broom deleted the hand is empty again, so the dust is skipped and the count stays at
  // 1.
  EXPECT_EQ(CDrawCounter::draws, 1);
  Frame();
}

TEST_F(SceneTest, ADeletedSceneEntityLeavesAtOnceAndIsFreedAtTheNextUpdate) {
  FakeQuest& quest = Load(R"(<ENTITY id="box" cursor="hand"/>)");
  // The safe pointer turns null when the entity is freed, which lets the test tell leaving the
  // lists from being freed.
  TSafePointer<CEntity*> box(Entity("box"));
  EXPECT_EQ(Room().MouseOverEntities().size(), 1u);
  box->Destroy();
  EXPECT_TRUE(Room().Entities().empty());
  EXPECT_TRUE(Room().MouseOverEntities().empty());
  EXPECT_TRUE(box.IsSet());
  Frame();
  EXPECT_TRUE(box.IsNull());
  (void)quest;
}

TEST_F(SceneTest, ViewHooksRunFromTheViewScript) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"/><SCRIPT>function OnOpen() SetValue('box', 'opened', 'yes') end</SCRIPT>)");
  Room().OnOpen();
  EXPECT_EQ(quest.GetValue("box", "opened"), "yes");
  // The script defines no OnClose, and the call reports that with false.
  EXPECT_FALSE(Room().CallScriptFunction("OnClose", ""));
}

TEST_F(SceneTest, SwitchingToTheBaseViewOnScreenClosesAndOpensItAgain) {
  FakeQuest& quest = Load(R"(<ENTITY id="box"/><SCRIPT>
function OnOpen() SetValue('box', 'open', GetValue('box', 'open') .. 'x') end
function OnClose() SetValue('box', 'close', GetValue('box', 'close') .. 'x') end
</SCRIPT>)");
  quest.SwitchView("room");
  ASSERT_EQ(quest.GetCurrentView(), &Room());
  // Loading and the first switch may already have run the hooks, so the test compares with these
  // values. Each call appends one "x", so one more "x" means exactly one more call.
  const std::string opened = quest.GetValue("box", "open"), closed = quest.GetValue("box", "close");
  quest.SwitchView("room");
  EXPECT_EQ(quest.GetValue("box", "close"), closed + "x");
  EXPECT_EQ(quest.GetValue("box", "open"), opened + "x");
  EXPECT_EQ(quest.GetCurrentView(), &Room());
  EXPECT_EQ(Room().GetParent(), &quest);
}
