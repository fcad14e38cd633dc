// The dark view: black everywhere but the lit rectangle round the cursor, one lamp that
// follows the cursor and takes no click, none once the view is done.

#include <gtest/gtest.h>

#include "engine/util/content_range.h"
#include "engine/xml/xml_node.h"
#include "game/world/puzzles/dark_view.h"
#include "tests/support/test_support.h"
#include "tests/world/scene_fixture.h"

using world_test::SceneTest;

namespace {

// Opaque black with alpha in the top byte. The same word is compared with vertex colours and with
// drawn pixels.
constexpr uint32_t kBlack = 0xFF000000u;

// Each test writes a small quest, loads it and runs a frame, then reads the darkness vertices, the
// lamp or the drawn pixels.
class DarkViewTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    // The torch "lampa" is the yellow square; "wide" (grey) lies inside the lit window.
    Assets().Write("assets/quests/quest_test/room/batch.xml", R"(<BATCH name="page0">
  <ITEM id="back" left="0" top="0" right="32" bottom="32"/>
  <ITEM id="lampa" left="40" top="0" right="48" bottom="8"/>
  <ITEM id="wide" left="0" top="8" right="40" bottom="28"/>
</BATCH>)");
    // "wide" covers 320..360 × 240..260 on the screen, which is why the tests probe the scene at
    // (330, 250).
    Assets().Write("assets/quests/quest_test/room/layers.xml", R"(<LAYER tex="back" x="0" y="0" w="32" h="32"/>
<LAYER tex="wide" x="320" y="240" w="40" h="20"/>
<LAYER tex="lampa" x="0" y="0" w="8" h="8"/>)");
  }
  // The attributes go into the DARK tag as they stand; x and y there are the width and height of
  // the lit window. Each call replaces quest_, so a view got from an earlier call must not be used
  // afterwards.
  CDarkView& LoadDark(const std::string& body, const std::string& attributes = R"(x="200" y="150")") {
    Assets().Write("assets/quests/quest_test/test.xml",
                   R"(<QUEST><DARK name="room" type="base" tex="back" )" + attributes + ">" + body + "</DARK></QUEST>");
    quest_ = std::make_unique<world_test::FakeQuest>("test");
    EXPECT_TRUE(quest_->LoadQuest());
    auto* dark = CastByTag<CDarkView>(quest_->GetView("room"));
    // The ASSERT macros need a function returning void, so a missing view is reported by throwing,
    // which fails the test.
    if (!dark) throw std::runtime_error("no dark view");
    return *dark;
  }
  // Counts matches instead of finding one, so that a second lamp beside the first would show.
  int Lamps(const CView& view) {
    int lamps = 0;
    for (CBaseEntity* entity : view.Entities()) lamps += entity->GetId() == "lamp";
    return lamps;
  }
  std::vector<uint32_t> Draw() {
    return DrawInto(1024, 768, [&] { quest_->DrawTree(); });
  }
};

// Rows follow each other, 1024 pixels apiece: (10, 10) is element 10250. The point is not
// range-checked.
uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x]; }

}  // namespace

TEST_F(DarkViewTest, OnlyTheRectangleRoundTheCursorIsLitAndTheLampFollowsIt) {
  CDarkView& view = LoadDark(R"(<DRAW id="wide"/>)");
  EXPECT_EQ(view.GetType(), "DARK");
  view.OnMouseMove(TPoint(400, 300));
  Frame();
  // The darkness leaves 300..500 × 225..375 open.
  const TVertex* v = view.DarknessVertices().vertices;
  // Left, top, right and bottom of the quads above, left of, below and right of the window. The
  // side quads take the full height and the other two only the window's width, so none overlap.
  const float expected[4][4] = {{300, 0, 500, 225}, {0, 0, 300, 768}, {300, 375, 500, 768}, {500, 0, 1024, 768}};
  for (int quad = 0; quad < 4; ++quad) {
    // A quad is two triangles of six vertices, so quad 2 starts at vertex 12.
    const TVertex* q = v + quad * 6;
    EXPECT_EQ(q[1].x, expected[quad][0]) << quad;  // upper-left
    EXPECT_EQ(q[1].y, expected[quad][1]) << quad;
    EXPECT_EQ(q[4].x, expected[quad][2]) << quad;  // lower-right
    EXPECT_EQ(q[4].y, expected[quad][3]) << quad;
    EXPECT_EQ(q[0].colour, kBlack);
  }
  EXPECT_EQ(view.GetLamp()->GetPosition(), TPoint(400 - 4, 300 - 4));  // centred: 8 × 8

  std::vector<uint32_t> pixels = Draw();
  // One far corner, then a point one pixel outside each edge of the window.
  for (TPoint dark : {TPoint(10, 10), TPoint(299, 300), TPoint(501, 300), TPoint(400, 224), TPoint(400, 376)})
    EXPECT_EQ(At(pixels, dark.x, dark.y), kBlack) << dark.x << "," << dark.y;
  EXPECT_EQ(At(pixels, 330, 250), 0xFF808080u);  // the scene inside
  EXPECT_EQ(At(pixels, 400, 300), 0xFFFFFF00u);  // the torch over the darkness

  // The lit window moves with the cursor.
  view.OnMouseMove(TPoint(700, 500));
  Frame();
  pixels = Draw();
  EXPECT_EQ(At(pixels, 330, 250), kBlack);
  // The window is now 600..800 × 425..575. The probe lies inside it but clear of the lamp at
  // 696..704, so the lamp's own picture cannot satisfy the check.
  EXPECT_NE(At(pixels, 650, 500), kBlack);
}

// The quest text already lists a lamp, as a saved game does; the view must end up with one, not
// add its own beside it.
TEST_F(DarkViewTest, ASavedLampIsMadeAgainOnceAndTheLampTakesNoClick) {
  CDarkView& view = LoadDark(R"(<ENTITY id="lamp" defModel="lampa"/>)");
  EXPECT_EQ(Lamps(view), 1);
  view.OnMouseMove(TPoint(100, 100));
  Frame();
  EXPECT_FALSE(view.GetLamp()->IsPickable());
  // The click lands on the lamp's centre, where a pickable entity would have been picked.
  view.OnMouseDown(TPoint(100, 100));
  EXPECT_TRUE(quest_->picked.empty());

  TXmlNode saved("QUEST");
  view.SaveView(*saved.AddChild("DARK"));
  // The bytes are declared before the node attached to them, so they outlive it.
  const std::vector<uint8_t> bytes = saved.CopyOut();
  TXmlNode copy;
  copy.Attach(bytes.data(), bytes.size());
  world_test::FakeQuest reloaded("test");
  reloaded.LoadQuestElement(copy);
  EXPECT_EQ(Lamps(*reloaded.GetView("room")), 1);
}

TEST_F(DarkViewTest, ADoneViewHasNoLampAndNoDarkness) {
  for (const char* form : {R"(x="200" y="150" done="true")", R"(x="200" y="150")"}) {
    // The form without "done" in its attributes gets it from a FLAGS child instead, so both ways
    // of marking the view are covered.
    const bool inFlags = std::string(form).find("done") == std::string::npos;
    CDarkView& view = LoadDark(inFlags ? R"(<DRAW id="wide"/><FLAGS done="true"/>)" : R"(<DRAW id="wide"/>)", form);
    EXPECT_EQ(view.GetLamp(), nullptr) << form;
    EXPECT_EQ(Lamps(view), 0);
    view.OnMouseMove(TPoint(400, 300));
    Frame();
    EXPECT_NE(At(Draw(), 10, 10), kBlack);
  }
}

TEST_F(DarkViewTest, DeletingTheLampLightsTheView) {
  CDarkView& view = LoadDark("");
  quest_->DeleteObj("lamp");
  Frame();
  EXPECT_EQ(view.GetLamp(), nullptr);
  EXPECT_NE(At(Draw(), 10, 10), kBlack);
}

// Mends: a "nan" or "1e30" size of the lit window reached an integer cast.
TEST_F(DarkViewTest, ADamagedLitSizeIsLoggedAndHeldToThePixelRange) {
  // Capturing starts before the load, so messages logged while the view is read are caught too.
  testing_support::LogCapture log;
  CDarkView& view = LoadDark(R"(<DRAW id="wide"/>)", R"(x="1e30" y="nan")");
  view.OnMouseMove(TPoint(400, 300));
  Frame();
  const TVertex* top = view.DarknessVertices().vertices;  // above the lit window, as wide as it
  // The huge width is cut to kMaxContentPixels, half of it on each side of the cursor. The "nan"
  // height becomes 0, so the upper quad reaches down to the cursor's 300, where a height of 150
  // would stop it at 225.
  EXPECT_EQ(top[1].x, 400.0f - kMaxContentPixels / 2);
  EXPECT_EQ(top[4].x, 400.0f + kMaxContentPixels / 2);
  EXPECT_EQ(top[4].y, 300.0f);  // no height
  EXPECT_TRUE(log.Contains("dark view x=1e30 is damaged"));
  EXPECT_TRUE(log.Contains("dark view y=nan is damaged"));
}

// Mends: a "tex" or "lampa" naming no layer had a missing picture copied.
TEST_F(DarkViewTest, MissingPicturesAreLoggedAndTheRoomStaysLitWithoutThem) {
  // Replaces the fixture's layers, leaving neither a background nor a torch picture to find.
  Assets().Write("assets/quests/quest_test/room/layers.xml", R"(<LAYER tex="wide" x="320" y="240" w="40" h="20"/>)");
  testing_support::LogCapture log;
  // Written out here because LoadDark always names the layer "back".
  Assets().Write("assets/quests/quest_test/test.xml",
                 R"(<QUEST><DARK name="room" type="base" tex="gone" x="200" y="150"><DRAW id="wide"/></DARK></QUEST>)");
  quest_ = std::make_unique<world_test::FakeQuest>("test");
  ASSERT_TRUE(quest_->LoadQuest());
  auto* view = CastByTag<CDarkView>(quest_->GetView("room"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetBackground(), nullptr);
  EXPECT_EQ(view->GetLamp(), nullptr);
  EXPECT_TRUE(log.Contains("Dark view 'room': no layer 'gone' for its background; it has none"));
  EXPECT_TRUE(log.Contains("Dark view 'room': no layer 'lampa' for its lamp; the view stays lit"));
  view->OnMouseMove(TPoint(400, 300));
  Frame();
  const std::vector<uint32_t> pixels = Draw();
  EXPECT_NE(At(pixels, 10, 10), kBlack);
  EXPECT_EQ(At(pixels, 330, 250), 0xFF808080u);
}
