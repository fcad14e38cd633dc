// Loading a level's table from its folder and starting its days.

#include <gtest/gtest.h>

#include <string>

#include "anim/models/common_handle.h"
#include "game/level/drawable.h"
#include "game/level/game.h"
#include "game/level/place.h"
#include "tests/anim/readback_fixture.h"
#include "tests/level/fake_day_host.h"
#include "tests/support/test_support.h"

namespace {

// Writes a small level folder to disk, loads it through CGame and checks which places, pictures
// and ingredients come of it. The fixture supplies the atlas description, and a test adds its own
// level.xml with WriteLevel before LoadedGame reads the folder. Loading creates the places and
// pictures, but ingredients appear only once StartLevel runs, so tests look for them after
// starting a day.
class LevelLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected numbers below come from these rectangles: "table" is 200 x 100, and "cheese" is
    // 64 x 32 with its bottom edge at 132 on the page.
    assets_.Write("assets/levels/t/batch.xml",
                  "<BATCH name=\"page\">"
                  "<ITEM id=\"table\" left=\"0\" top=\"0\" right=\"200\" bottom=\"100\"/>"
                  "<ITEM id=\"cheese\" left=\"0\" top=\"100\" right=\"64\" bottom=\"132\"/>"
                  "</BATCH>");
  }
  void WriteLevel(const std::string& elements) {
    assets_.Write("assets/levels/t/level.xml", "<LEVEL>" + elements + "</LEVEL>");
  }
  CGame& LoadedGame() {
    game_.LoadLevel("t", &host_);
    return game_;
  }
  // Gathers the ingredients in table order, passing over pictures. The pointers are borrowed from
  // the table objects, so they must not outlive them.
  std::vector<CIngridient*> Ingredients() {
    std::vector<CIngridient*> found;
    for (const auto& object : game_.GetTableObjects())
      if (auto* ingredient = CastByTag<CIngridient>(object.get())) found.push_back(ingredient);
    return found;
  }

  // Members are destroyed in reverse order, so the game goes first, while the host it was given
  // and the asset folder still exist.
  anim_test::AssetFolder assets_;
  level_test::FakeDayHost host_;
  CGame game_;
};

TEST_F(LevelLoading, PlacesTruncateTheirPositionAndKeepTheFirstOfAnId) {
  // Truncation goes towards zero: -3.7 becomes -3, where rounding down would give -4. The x of
  // 1e12 does not fit a 32-bit integer, so reading the OTHER element would show up in the log.
  WriteLevel(
      "<INGR id=\"a\" type=\"cheese\" tex=\"cheese\" x=\"12.9\" y=\"-3.7\" level=\"2.5\"/>"
      "<INGR id=\"a\" type=\"bread\" tex=\"cheese\" x=\"40\" y=\"50\" level=\"1\"/>"
      "<OTHER id=\"b\" type=\"x\" x=\"1e12\"/>");
  // The capture has to be in place before the level loads, or it would miss the messages.
  testing_support::LogCapture log;
  CGame& game = LoadedGame();
  EXPECT_FALSE(log.Contains("is outside")) << "an element of another name is passed over unread";
  ASSERT_EQ(game.GetPlaces().size(), 2u);
  CPlace* first = game.FindPlace("a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetType(), "cheese");
  EXPECT_EQ(first->GetX(), 12.0f);
  EXPECT_EQ(first->GetY(), -3.0f);
  EXPECT_EQ(first->GetLevel(), 2);
  // FindPlace answers only the first place of id "a", so the second is reached through its type.
  EXPECT_EQ(game.GetPlacesByType().count("bread"), 1u);
  EXPECT_TRUE(game.GetTableObjects().empty());  // places spawn when a day starts

  // Both places of the id spawn an ingredient on the table.
  game.StartLevel(0, 0, 100, 3);
  const auto ingredients = Ingredients();
  ASSERT_EQ(ingredients.size(), 2u);
  EXPECT_EQ(ingredients[0]->GetType(), "cheese");
  EXPECT_EQ(ingredients[1]->GetType(), "bread");
  EXPECT_EQ(ingredients[0]->x, 12);
  EXPECT_EQ(ingredients[0]->GetSource().bottom, 132);
  for (const auto& place : game.GetPlaces()) EXPECT_EQ(place->spawnCount, 0);  // reset after spawning
  // Counting goes by type, not by id: the two places share id "a", yet only one holds cheese.
  EXPECT_EQ(game.CountIngredients("cheese"), 1);
  std::vector<CPlace*> places;
  EXPECT_TRUE(game.CollectIngredients("bread", places));
  EXPECT_EQ(places, std::vector<CPlace*>{game.GetPlaces()[1].get()});
  places.clear();
  EXPECT_FALSE(game.CollectIngredients("candy", places));
}

TEST_F(LevelLoading, PicturesAnchorByTheirKind) {
  assets_.Write("assets/levels/t/steam.xml", R"(<ANIMATOR>
    <MODEL type="sprite" id="effect"/>
    <MODEL type="v2_comm_handle" id="pos" x="0" y="0"><HNDLE name="effect.pos"/></MODEL>
  </ANIMATOR>)");
  assets_.Write("assets/levels/t/bare.xml", R"(<ANIMATOR><MODEL type="vector" id="spot"/></ANIMATOR>)");
  WriteLevel(
      "<IMAGE tex=\"table\" x=\"10\" y=\"20\" level=\"0\"/>"
      "<IMAGE tex=\"table\" script=\"steam.xml\" x=\"30\" y=\"40\" level=\"3\"/>"
      "<IMAGE tex=\"table\" script=\"bare.xml\" x=\"50\" y=\"60\" level=\"1\"/>");
  CGame& game = LoadedGame();
  // Pictures are on the table straight after loading, with no day started. They are indexed in
  // file order, although their levels are 0, 3 and 1.
  ASSERT_EQ(game.GetTableObjects().size(), 3u);
  auto* still = CastByTag<CDrawable>(game.GetTableObjects()[0].get());
  auto* animated = CastByTag<CDrawable>(game.GetTableObjects()[1].get());
  auto* bare = CastByTag<CDrawable>(game.GetTableObjects()[2].get());
  ASSERT_TRUE(still && animated && bare);
  struct Case {
    CDrawable* picture;
    TVec2 anchor;
  } cases[] = {
      {still, {10 + 100, 20 + 50}},    // the 200 x 100 image's centre
      {animated, {30 + 50, 40 + 25}},  // a quarter in from the corner
      {bare, {50, 60}},                // no "effect" model reports a size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.picture->GetAnchor().x, c.anchor.x) << c.picture->GetAnimationFile();
    EXPECT_EQ(c.picture->GetAnchor().y, c.anchor.y) << c.picture->GetAnimationFile();
  }
  EXPECT_TRUE(still->GetAnimationFile().empty());
  // The picture alone is placed as the files place theirs: its "pos" handle drives
  // "effect.pos".
  auto* pos = CastByTag<CCommonVectorHandle>(still->GetAnimator()->GetModel("pos"));
  ASSERT_NE(pos, nullptr);
  ASSERT_EQ(pos->Targets().size(), 1u);
  EXPECT_EQ(pos->Targets().front().path, "effect.pos");
  // The image's corner (10, 20) plus half of 200 x 100 gives (110, 70).
  EXPECT_EQ(still->GetAnimator()->GetHandleVector("pos.h"), TVec2(110, 70));
  EXPECT_EQ(still->GetAnimator()->GetHandleVector("effect.pos"), TVec2(110, 70));
  EXPECT_EQ(animated->GetAnimationFile(), "levels/t/steam.xml");
  // The script declares its handle at (0, 0), so (80, 65) shows that the anchor was written into
  // "pos" and passed on to "effect.pos".
  const TVec2 shown = animated->GetAnimator()->GetHandleVector("effect.pos");
  EXPECT_EQ(shown.x, 80);
  EXPECT_EQ(shown.y, 65);
  EXPECT_EQ(animated->level, 3);
}

// No level.xml is written here: loading still sets the level's name, and a day can start on the
// empty table.
TEST_F(LevelLoading, AMissingTableLeavesTheLevelEmpty) {
  CGame& game = LoadedGame();
  EXPECT_EQ(game.GetLevelName(), "t");
  EXPECT_TRUE(game.GetPlaces().empty());
  EXPECT_TRUE(game.GetTableObjects().empty());
  game.StartLevel(0, 0, 100, 3);
  EXPECT_EQ(game.GetMoneyGoal(), 100);
}

TEST_F(LevelLoading, BonusPlacesStayEmptyAtDayStartAndTakenPlacesRespawn) {
  WriteLevel(
      "<INGR id=\"c\" type=\"candy\" tex=\"cheese\" x=\"0\" y=\"0\"/>"
      "<INGR id=\"m\" type=\"money1\" tex=\"cheese\" x=\"0\" y=\"0\"/>"
      "<INGR id=\"f\" type=\"cheese\" tex=\"cheese\" x=\"0\" y=\"0\"/>");
  CGame& game = LoadedGame();
  game.StartLevel(0, 0, 100, 3);
  EXPECT_EQ(game.FindPlace("c")->GetIngredient(), nullptr);
  CIngridient* cheese = game.FindPlace("f")->GetIngredient();
  ASSERT_NE(cheese, nullptr);
  EXPECT_NE(game.FindPlace("m")->GetIngredient(), nullptr);

  // A steady ingredient stays for the next day; one fading out is replaced.
  game.StartLevel(1, 0, 100, 3);
  // Comparing pointers shows that the very same object was kept, not an equal one spawned in its
  // place.
  EXPECT_EQ(game.FindPlace("f")->GetIngredient(), cheese);
  cheese->StartFadeOut();
  game.StartLevel(1, 0, 100, 3);
  // The old ingredient is still alive on the table, so the new one cannot have reused its address
  // and the comparison is reliable.
  EXPECT_NE(game.FindPlace("f")->GetIngredient(), cheese);
  // The three are the money, the new cheese and the old cheese. No Update has run since the fade
  // began, and the candy place adds none.
  EXPECT_EQ(Ingredients().size(), 3u);  // the old one fades out on the table
}

}  // namespace
