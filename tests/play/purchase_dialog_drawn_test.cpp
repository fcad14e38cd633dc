// The saloon's purchase dialog on the demo map, read back from the screen: its question
// under the panel's highlight strip, the picture under the question, the price and the
// money under the picture, the "buy" button inside the panel and off them, and nothing of the dialog
// drawn outside its panel.

#include <gtest/gtest.h>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/settings/game_progress.h"
#include "game/screens/map/buy_rest.h"
#include "game/screens/map/game_map.h"
#include "tests/support/game/dialog_readback.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/ui/screen_snapshot.h"

namespace {

using live_dialogs::LiveDialog;

// The panel pictures' highlight strip ends this far below their top.
constexpr float kStripBottom = 22.0f;

// Edges in the dialog's own coordinates, y growing downwards. Both tests let boxes touch: a bottom
// of 100 is above a top of 100, and boxes that share just an edge do not overlap. Above() ignores
// the horizontal position.
struct TBox {
  float left, top, right, bottom;
  bool Above(const TBox& other) const { return bottom <= other.top; }
  bool Overlaps(const TBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// The model's position is taken as the centre, so x 200 with a box width of 120 spans 140 to 260.
// This is the box set in the style, not the extent of the drawn letters. A missing model gives an
// empty box at the origin, which makes at least one of the test's vertical order checks fail.
TBox TextBox(CPopup& popup, const char* model) {
  auto* text = CastByTag<CText>(popup.GetAnimator().GetModel(model));
  if (!text) return TBox{0, 0, 0, 0};
  const TVec2 at = text->pos.GetValue();
  const float w = text->Style().boxWidth * 0.5f, h = text->Style().boxHeight * 0.5f;
  return TBox{at.x - w, at.y - h, at.x + w, at.y + h};
}

TBox SpriteBox(CPopup& popup, const char* model) {
  auto* sprite = CastByTag<CSpriteAnimModel>(popup.GetAnimator().GetModel(model));
  if (!sprite) return TBox{0, 0, 0, 0};
  const TVec2 at = sprite->pos.GetValue();
  const float w = sprite->GetWidth() * 0.5f, h = sprite->GetHeight() * 0.5f;
  return TBox{at.x - w, at.y - h, at.x + w, at.y + h};
}

class PurchaseDialogDrawn : public MapPlayStart {};

// Opens the dialog as a player would, compares the boxes its models report, then checks the pixels
// really drawn. The layout checks are EXPECTs, so one run reports every misplaced part.
TEST_F(PurchaseDialogDrawn, EveryPartSitsInsideThePanelWithoutOverlapping) {
  ASSERT_NE(CurrentGameMap, nullptr);
  Dismiss(0, "the map's welcome");
  Dismiss(kEscape, "the tutorial question");
  // The click on the saloon waits until no fader is left from the dismissed windows.
  RunFramesUntil([] { return !TopFader(); });
  GetGameProgress()->mMoney = 1000.0f;
  screen_input::Click(155, 480);  // the saloon's front
  RunFramesUntil([] { return LiveDialog<CBuyRest>() != nullptr; });
  CBuyRest* dialog = LiveDialog<CBuyRest>();
  ASSERT_NE(dialog, nullptr);
  // Some more frames run so that nothing is measured on the frame in which the dialog first
  // appears.
  for (int i = 0; i < 25; ++i) RunEngineFrame();

  const TRect& panel = dialog->GetAbsRect();
  // Only the panel's size is used: the parts' positions count from its top left corner, so they
  // are compared with 0 and the size, not with screen coordinates.
  const float width = static_cast<float>(panel.right - panel.left), height = static_cast<float>(panel.bottom - panel.top);
  const TBox title = TextBox(*dialog, "text"), picture = SpriteBox(*dialog, "rest_c");
  const TBox price = TextBox(*dialog, "price"), money = TextBox(*dialog, "money");
  EXPECT_GE(title.top, kStripBottom) << "the question sits on the highlight strip";
  EXPECT_TRUE(title.Above(picture)) << "the picture overlaps the question";
  EXPECT_TRUE(picture.Above(price)) << "the price overlaps the picture";
  EXPECT_TRUE(picture.Above(money)) << "the money overlaps the picture";
  TPopupButton* buy = dialog->GetBuyButton();
  ASSERT_NE(buy, nullptr);
  // A button's position is its top left corner, unlike the models' centres, so the full size is
  // added.
  const TBox button{buy->GetPos().x, buy->GetPos().y, buy->GetPos().x + buy->GetWidth(),
                    buy->GetPos().y + buy->GetHeight()};
  EXPECT_FALSE(price.Overlaps(button) || money.Overlaps(button)) << "the button overlaps the price or the money";
  EXPECT_LE(button.bottom, height) << "the button hangs out of the dialog's bottom edge";
  EXPECT_LE(button.right, width);
  // Top edges need no check here: the question's is held by the strip, and the others lie below
  // the question.
  for (const TBox& part : {title, picture, price, money}) {
    EXPECT_GE(part.left, 0.0f);
    EXPECT_LE(part.right, width);
    EXPECT_LE(part.bottom, height);
  }

  // The boxes tell only where parts should be; the pixels also catch one that draws past its box.
  ui_test::ReadBackScreen("purchase_dialog");
  EXPECT_EQ(dialog_readback::PixelsDrawnOutside(dialog, dialog_readback::BackRect(*dialog)), 0)
      << "the dialog draws outside its panel";
}

}  // namespace
