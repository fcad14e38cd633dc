// The wire puzzle: paths and pieces of a wire, corners clicked on and off, the fit of a
// corner, dots that cut a wire, blocked corners, "OnReady" while solved, and saving.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/puzzles/wire_map.h"
#include "tests/world/scene_fixture.h"

using world_test::SceneTest;

namespace {

// Cells of 20 × 20 from (100, 100).
TPoint CellMiddle(int32_t row, int32_t column) { return TPoint(100 + column * 20 + 10, 100 + row * 20 + 10); }

struct TPieceCell {
  int32_t row, column;
  bool vertex, active;
  bool operator==(const TPieceCell& o) const {
    return row == o.row && column == o.column && vertex == o.vertex && active == o.active;
  }
};

std::vector<TPieceCell> PieceCells(const CWireMap::CWire& wire) {
  std::vector<TPieceCell> cells;
  for (const auto& piece : wire.Pieces()) {
    const TPoint cell = piece->Cell();
    cells.push_back({cell.y, cell.x, piece->vertex, piece->active});
  }
  return cells;
}

std::vector<TPoint> PathCells(const CWireMap::CWire& wire) {
  std::vector<TPoint> cells;
  for (const CWireMap::TWireCell& cell : wire.Cells()) cells.emplace_back(cell.column, cell.row);
  return cells;
}

class WireMapTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    Assets().Write("assets/effects/wire_segment.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="segment"/><MODEL type="sprite" id="segment_light" trans="0"/>
  <ANIMATION name="go" active_func="on"><FUNC type="1d" name="on" handle="segment_light.trans"><POINT t="0" val="0"/><POINT t="0.2" val="1"/></FUNC></ANIMATION>
  <ANIMATION name="stop" active_func="off"><FUNC type="1d" name="off" handle="segment_light.trans"><POINT t="0" val="1"/><POINT t="0.2" val="0"/></FUNC></ANIMATION>
</ANIMATOR>)");
  }

  // A map with the given children and corner entities of the given ids.
  CWireMap& LoadMap(const std::string& children, const std::vector<std::string>& corners = {}) {
    std::string body = R"(<WIRES x="100" y="100" size_x="20" size_y="20" after="back">)" + children + "</WIRES>";
    for (const std::string& id : corners) body += "<ENTITY id=\"" + id + "\" defModel=\"box\"/>";
    Load(body);
    for (CBaseEntity* entity : Room().Entities())
      if (auto* map = dynamic_cast<CWireMap*>(entity)) return *map;
    throw std::runtime_error("no wire map");
  }
  void Hold(const std::string& id) {
    CEntity* entity = Entity(id);
    ASSERT_NE(entity, nullptr);
    Room().DetachEntity(entity);
    entity->SetState(kEntityInHand);
    quest_->TakeIntoHand(entity);
  }
  void PointAt(const TPoint& point) {
    Room().OnMouseMove(point);
    Frame();
  }
  size_t Listed(const std::string& id) {
    return std::count_if(Room().Entities().begin(), Room().Entities().end(),
                         [&](CBaseEntity* e) { return e->GetId() == id; });
  }
};

}  // namespace

TEST_F(WireMapTest, AWireRunsStraightUpFromItsSourceAndIsDrawnAboveItsLayer) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="2" col2="8"/>)");
  EXPECT_EQ(map.GetLevel(), 1);  // "back" is layer 0
  EXPECT_EQ(map.GetValue("anything"), "");
  const CWireMap::CWire& wire = *map.Wires()[0];
  EXPECT_EQ(PathCells(wire), (std::vector<TPoint>{{3, 5}, {3, 0}}));
  EXPECT_EQ(PieceCells(wire), (std::vector<TPieceCell>{{4, 3, false, true},
                                                       {3, 3, false, true},
                                                       {2, 3, false, true},
                                                       {1, 3, false, true},
                                                       {5, 3, true, true},
                                                       {0, 3, true, true}}));
  EXPECT_TRUE(map.HitTest(TPoint(101, 101)));
  EXPECT_FALSE(map.HitTest(TPoint(100, 150)));  // edges excluded
  EXPECT_FALSE(map.HitTest(TPoint(280, 150)));
}

TEST_F(WireMapTest, CornersBendTheWireLightItWhenTheyFitAndComeBackToAnEmptyHand) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="2" col2="8"/>)", {"corner_rd", "corner_lu"});
  const CWireMap::CWire& wire = *map.Wires()[0];

  Hold("corner_lu");  // no arm down: it neither lights nor fits
  PointAt(CellMiddle(2, 3));
  EXPECT_FALSE(wire.IsHovered());
  EXPECT_FALSE(map.OnClick(CellMiddle(2, 3)));
  EXPECT_EQ(PathCells(wire).size(), 2u);

  Hold("corner_rd");  // the lu corner goes home and the rd one is held
  PointAt(CellMiddle(2, 3));
  EXPECT_TRUE(wire.IsHovered());
  for (const auto& piece : wire.Pieces()) EXPECT_TRUE(piece->lit);
  EXPECT_TRUE(map.OnClick(CellMiddle(2, 3)));
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(PathCells(wire), (std::vector<TPoint>{{3, 5}, {3, 2}, {8, 2}}));
  EXPECT_EQ(wire.Cells()[1].kind, kWireCornerRD);
  EXPECT_EQ(wire.Cells()[1].axis, kWireAxisH);
  EXPECT_EQ(PieceCells(wire), (std::vector<TPieceCell>{{4, 3, false, true},
                                                       {3, 3, false, true},
                                                       {5, 3, true, true},
                                                       {2, 4, false, true},
                                                       {2, 5, false, true},
                                                       {2, 6, false, true},
                                                       {2, 7, false, true},
                                                       {2, 3, true, true},
                                                       {2, 8, true, true}}));
  Frame();
  EXPECT_TRUE(wire.IsConnected());
  EXPECT_FALSE(wire.IsHovered());

  // An empty hand takes the corner back; the wire runs straight up again.
  EXPECT_TRUE(map.OnClick(CellMiddle(2, 3)));
  ASSERT_NE(quest_->GetHand(), nullptr);
  EXPECT_EQ(quest_->GetHand()->GetId(), "corner_rd");
  EXPECT_EQ(PathCells(wire), (std::vector<TPoint>{{3, 5}, {3, 0}}));
  Frame();
  EXPECT_FALSE(wire.IsConnected());
}

// A corner on the grid's edge turning off it leaves the wire no free end: it still comes
// off with an empty hand, and no second corner is laid over it.
TEST_F(WireMapTest, ACornerTurningOffTheGridsEdgeComesBackToAnEmptyHand) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="2" col2="8"/>)",
                          {"corner_rd", "corner_lu", "edge_rd", "corner_ld"});
  const CWireMap::CWire& wire = *map.Wires()[0];
  const struct {
    const char* corner;
    int row, column;
  } laid[] = {{"corner_rd", 2, 3}, {"corner_lu", 2, 8}, {"edge_rd", 0, 8}};  // the last turns right off the grid
  for (const auto& c : laid) {
    Hold(c.corner);
    PointAt(CellMiddle(c.row, c.column));
    ASSERT_TRUE(map.OnClick(CellMiddle(c.row, c.column))) << c.corner;
  }
  const std::vector<TPoint> path{{3, 5}, {3, 2}, {8, 2}, {8, 0}, {8, 0}};
  ASSERT_EQ(PathCells(wire), path);

  Hold("corner_ld");  // it would fit the corner's own leg
  PointAt(CellMiddle(0, 8));
  EXPECT_FALSE(wire.IsHovered());
  EXPECT_FALSE(map.OnClick(CellMiddle(0, 8)));
  EXPECT_EQ(PathCells(wire), path);

  delete quest_->ReleaseHand();
  EXPECT_TRUE(map.OnClick(CellMiddle(0, 8)));
  ASSERT_NE(quest_->GetHand(), nullptr);
  EXPECT_EQ(quest_->GetHand()->GetId(), "edge_rd");
  EXPECT_EQ(PathCells(wire), (std::vector<TPoint>{{3, 5}, {3, 2}, {8, 2}, {8, 0}}));
}

TEST_F(WireMapTest, TheLaterShapeInAnIdWins) {
  struct Case {
    const char* id;
    int32_t kind;
  } cases[] = {{"", 0}, {"plain", 0}, {"lu", 3}, {"x_ru", 4}, {"ld", 5}, {"rd", 6}, {"lu_rd", 6}, {"rd_lu", 6},
               {"ru_ld", 5}};
  for (const Case& c : cases) {
    CEntity entity(c.id, TBatchImage(nullptr, "", 0, 0, 1, 1), nullptr);
    EXPECT_EQ(CWireMap::CornerKindOf(&entity), c.kind) << c.id;
  }
  EXPECT_EQ(CWireMap::CornerKindOf(nullptr), 0);
}

TEST_F(WireMapTest, ADotCutsTheWireFromItsCellOnTheSourcePieceIncluded) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="0" col2="3"/><DOT i="3" j="3" dot="box"/>)");
  const CWireMap::CWire& wire = *map.Wires()[0];
  EXPECT_EQ(PieceCells(wire), (std::vector<TPieceCell>{{4, 3, false, true},
                                                       {3, 3, false, false},
                                                       {2, 3, false, false},
                                                       {1, 3, false, false},
                                                       {5, 3, true, false},
                                                       {0, 3, true, false}}));
  Frame();
  EXPECT_FALSE(wire.IsConnected());
}

TEST_F(WireMapTest, ACornerThatWouldRunOntoAnotherWiresCornerGoesBackToTheHand) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="7" col1="2" row2="2" col2="8"/>
<WIRE type="blue" row1="7" col1="0" row2="2" col2="8"/>)",
                          {"a_rd", "b_rd"});
  Hold("a_rd");
  ASSERT_TRUE(map.OnClick(CellMiddle(2, 2)));
  ASSERT_EQ(map.Wires()[0]->Cells().size(), 3u);
  Hold("b_rd");
  EXPECT_TRUE(map.OnClick(CellMiddle(2, 0)));  // would run through (2, 2)
  ASSERT_NE(quest_->GetHand(), nullptr);
  EXPECT_EQ(quest_->GetHand()->GetId(), "b_rd");
  EXPECT_EQ(PathCells(*map.Wires()[1]), (std::vector<TPoint>{{0, 7}, {0, 0}}));
}

TEST_F(WireMapTest, OnReadyIsHeardAtEveryUpdateWhileEveryWireIsConnected) {
  LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="0" col2="3"/><WIRE type="blue" row1="6" col1="5" row2="0" col2="5"/>
<SCRIPT>function OnReady() n = (n or 0) + 1; SetValue('box', 'ready', '' .. n) end</SCRIPT>)",
          {"box"});
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(Entity("box")->GetValue("ready"), "3");
}

// Mends: a corner given back updated its whole view, and with it the map itself over a
// wire half cut (its pieces' legs past the remaining cells): "OnReady" was heard mid-save.
TEST_F(WireMapTest, TheCornersGivenBackAtASaveWakeNoOnReady) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="2" col2="8"/>
<SCRIPT>function OnReady() n = (n or 0) + 1; SetValue('box', 'ready', '' .. n) end</SCRIPT>)",
                          {"box", "corner_rd"});
  Hold("corner_rd");
  ASSERT_TRUE(map.OnClick(CellMiddle(2, 3)));
  Frame();
  ASSERT_EQ(Entity("box")->GetValue("ready"), "1");
  TXmlNode saved("QUEST");
  Room().SaveView(*saved.AddChild("VIEW"));
  EXPECT_EQ(map.Wires()[0]->Cells().size(), 2u);  // the corner went back
  EXPECT_EQ(Entity("box")->GetValue("ready"), "1");
}

// Mends: corners lying on the map when the view saved were lost.
TEST_F(WireMapTest, SavingWritesTheElementAsLoadedAndGivesEachCornerBackOnce) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="2" col2="8"/>)", {"corner_rd"});
  TXmlNode file;
  ASSERT_TRUE(TXmlNode::LoadXml("quests/quest_test/test.xml", file));
  TXmlNode* quest = FirstChild(file);
  ASSERT_NE(quest, nullptr);
  TXmlNode* view = FirstChild(*quest);
  ASSERT_NE(view, nullptr);
  TXmlNode* original = FirstChild(*view);
  ASSERT_NE(original, nullptr);
  ASSERT_TRUE(original->IsName("WIRES"));

  for (int round = 0; round < 2; ++round) {
    Hold("corner_rd");
    ASSERT_TRUE(map.OnClick(CellMiddle(2, 3)));
    EXPECT_EQ(Listed("corner_rd"), 0u);
    TXmlNode saved("QUEST");
    Room().SaveView(*saved.AddChild("VIEW"));
    // The corner is back in the view, listed once and saved with it; the wire is straight.
    EXPECT_EQ(Listed("corner_rd"), 1u);
    EXPECT_EQ(map.Wires()[0]->Cells().size(), 2u);
    const std::vector<uint8_t> bytes = saved.CopyOut();
    TXmlNode copy;
    copy.Attach(bytes.data(), bytes.size());
    TXmlNode* savedView = FirstChild(copy);
    ASSERT_NE(savedView, nullptr);
    int corners = 0;
    bool wiresAsLoaded = false;
    for (TXmlNode& child : ChildElements(*savedView)) {
      if (child.IsName("WIRES")) wiresAsLoaded = child.CopyOut() == original->CopyOut();
      if (child.GetAttribute("id") == "corner_rd") ++corners;
    }
    EXPECT_TRUE(wiresAsLoaded);
    EXPECT_EQ(corners, 1);
    Frame();
  }
}

TEST_F(WireMapTest, AMapDeletedWithACornerOnItFreesTheCorner) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="2" col2="8"/>)", {"corner_rd"});
  Hold("corner_rd");
  ASSERT_TRUE(map.OnClick(CellMiddle(2, 3)));
  quest_.reset();  // the leak checker finds the corner if nobody frees it
}

// A wire whose source lies off the grid is still a wire: it keeps the map open unless
// its free end reaches its target.
// Mends: a source far away made one piece for every cell between it and the grid (the
// load hung); it is held one grid beyond each edge.
TEST_F(WireMapTest, AWireFromOffTheGridIsBuiltAndASourceFarAwayIsHeldNearIt) {
  CWireMap& map = LoadMap(R"(<WIRE type="red" row1="5" col1="3" row2="0" col2="3"/>
<WIRE type="blue" row1="9" col1="5" row2="2" col2="8"/>
<SCRIPT>function OnReady() SetValue('box', 'ready', 'yes') end</SCRIPT>)",
                          {"box"});
  ASSERT_EQ(map.Wires().size(), 2u);
  EXPECT_EQ(PathCells(*map.Wires()[1]), (std::vector<TPoint>{{5, 9}, {5, 0}}));
  Frame();
  Frame();
  EXPECT_TRUE(map.Wires()[0]->IsConnected());
  EXPECT_FALSE(map.Wires()[1]->IsConnected());
  EXPECT_EQ(Entity("box")->GetValue("ready"), "");

  struct Case {
    const char* row1;
    const char* col1;
    int32_t row, column;
  } cases[] = {{.row1 = "1e9", .col1 = "4", .row = 17, .column = 4},
               {.row1 = "3", .col1 = "-1e9", .row = 3, .column = -9},
               {.row1 = "-40", .col1 = "40", .row = -9, .column = 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row1) + ", " + c.col1);
    CWireMap& far = LoadMap(std::string("<WIRE type=\"red\" row1=\"") + c.row1 + "\" col1=\"" + c.col1 +
                            "\" row2=\"0\" col2=\"0\"/>");
    ASSERT_EQ(far.Wires().size(), 1u);
    const CWireMap::CWire& wire = *far.Wires()[0];
    EXPECT_EQ(wire.Cells()[0].row, c.row);
    EXPECT_EQ(wire.Cells()[0].column, c.column);
    EXPECT_LE(wire.Pieces().size(), 27u);
  }
}
