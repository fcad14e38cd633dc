// The city map as the program opens it for a new player, drawn on the real (offscreen)
// device once its welcome has faded in: the message with the guide's portrait and its text over the
// darkened map; checked by pixels and kept as "snapshots/map_welcome.png" in the build
// folder for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/app/engine_frame.h"
#include "game/screens/dialogs/popup.h"
#include "game/screens/map/game_map.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/ui/screen_snapshot.h"

namespace {

using MapWelcomeSnapshot = MapPlayStart;

using ui_test::NearColour;
using ui_test::RowShows;
using ui_test::ScreenPixel;

constexpr uint32_t kCream = 0xFFFFF3D6, kSkin = 0xFFF2C7A5, kTeal = 0xFF29A19C, kChocolate = 0xFF5B3A29,
                   kSky = 0xFFB5D7E4, kMustard = 0xFFF3A712;

}  // namespace

TEST_F(MapWelcomeSnapshot, TheWelcomeStandsOverTheDarkenedMap) {
  ASSERT_NE(CurrentGameMap, nullptr);
  // The message becomes the fader's live child once it has faded in.
  RunFramesUntil([] { return TopFader() && TopFader()->FindChild("popup"); });
  ASSERT_TRUE(TopFader() && TopFader()->FindChild("popup")) << "no welcome message";
  EXPECT_EQ(CastByTag<TPopupWindow>(TopFader()->FindChild("popup"))->GetPopupId(), "map_welcome");
  // A frame draws the whole screen and leaves it in the drawing target until the next.
  RunEngineFrame();
  const std::vector<uint32_t> frame = ui_test::ReadBackScreen("map_welcome");
  // The message's board in the middle, the guide on the left (a face over a teal scarf:
  // a person speaks, not a thing) and the text on the right.
  for (const TPoint& board : {TPoint(512, 440), TPoint(360, 440), TPoint(650, 300)})
    EXPECT_TRUE(NearColour(ScreenPixel(frame, board.x, board.y), kCream))
        << board.x << "," << board.y << " " << std::hex << ScreenPixel(frame, board.x, board.y);
  EXPECT_TRUE(NearColour(ScreenPixel(frame, 384, 368), kSkin)) << std::hex << ScreenPixel(frame, 384, 368);
  EXPECT_TRUE(NearColour(ScreenPixel(frame, 384, 402), kTeal)) << std::hex << ScreenPixel(frame, 384, 402);
  EXPECT_TRUE(RowShows(frame, 328, 457, 676, kChocolate));
  EXPECT_FALSE(RowShows(frame, 300, 457, 676, kChocolate));  // the board's top margin
  // Around it the map shows darkened: neither its sky nor its balloon at full colour.
  EXPECT_FALSE(NearColour(ScreenPixel(frame, 100, 100), kSky)) << std::hex << ScreenPixel(frame, 100, 100);
  EXPECT_FALSE(NearColour(ScreenPixel(frame, 100, 100), 0xFF000000u)) << std::hex << ScreenPixel(frame, 100, 100);
  EXPECT_FALSE(NearColour(ScreenPixel(frame, 850, 90), kMustard)) << std::hex << ScreenPixel(frame, 850, 90);
}
