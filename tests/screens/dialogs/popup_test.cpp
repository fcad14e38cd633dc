// The pop-up base and the simple message dialogs on a started engine.

#include "game/screens/dialogs/popup.h"

#include <gtest/gtest.h>

#include "anim/core/handle.h"
#include "anim/models/common_handle.h"
#include "anim/models/sprite_progress.h"
#include "anim/models/text_model.h"
#include "engine/assets/asset_manager.h"
#include "game/screens/dialogs/choose_player.h"
#include "game/screens/dialogs/complete_window.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/map/loc_stats.h"
#include "tests/support/game/dialog_fixture.h"
#include "ui/model_bridge.h"
#include "ui/window_helpers.h"

namespace {

// A popup whose "back" is a blank texture of the given size, with a "pos" combinator
// and button position handles as the animation files have them.
class SizedPopup : public CPopup {
 public:
  // A width of 0 makes a popup with no "back" model at all, which is how the zero-size test
  // reaches the path that logs the missing model.
  SizedPopup(int32_t w, int32_t h) : w_(w), h_(h) {}
  void Build() override {
    CAnimator& animator = GetAnimator();
    if (w_ > 0) {
      CHandle* back = NewSpriteModel(&animator, "back");
      animator.Models().push_back(back);
      ShowSpritePicture(back, GetAssetManager()->CreateTexture("", w_, h_, TTexture::kDynamic), nullptr);
    }
    // PlaceButtons writes half the popup's size into this handle, and PosH reads it back as
    // "pos.h".
    animator.Models().push_back(new CCommonVectorHandle(&animator, "pos"));
    // A button finds its handle by its own name plus "_pos", so this model serves the button
    // "placed". The fractions are there to show that placing truncates: 30.7 becomes 30 and 40.2
    // becomes 40.
    auto* placed = new CVectorAnimModel("placed_pos");
    placed->SetValue(TVec2(30.7f, 40.2f));
    animator.Models().push_back(placed);
    animator.Models().push_back(new CVectorAnimModel("kept_pos"));  // (0, 0)
    // The player row built with the name "Mira" answers to "Mira_user_pos", so its handle name
    // carries "_user" between the name and the suffix.
    auto* row = new CVectorAnimModel("Mira_user_pos");
    row->SetValue(TVec2(61.9f, 70.5f));
    animator.Models().push_back(row);
  }
  // Each name is recorded with a closing semicolon, so "ok;" means exactly one press. The call to
  // the base must stay, because the click test also expects the press on "ok" to hide the fader.
  void OnButton(const std::string& name) override {
    pressed += name + ";";
    CPopup::OnButton(name);
  }
  std::string pressed;

 private:
  int32_t w_, h_;
};

TVec2 PosH(CPopup& popup) { return popup.GetAnimator().GetHandleVector("pos.h"); }

}  // namespace

TEST_F(DialogTest, PlacingCentresOnTheScreenAndMovesButtonsToTheirHandles) {
  struct Case {
    int32_t w, h, x, y;
  };
  // The screen is 1024 by 768 and the size is halved before it is subtracted: 401 / 2 is 200, so
  // left is 512 - 200 = 312, the same as for width 400. Halving the free space instead, 623 / 2,
  // would give 311. The full-screen case lands on (0, 0).
  for (const Case& c : {Case{400, 300, 312, 234}, Case{401, 300, 312, 234}, Case{1024, 768, 0, 0}}) {
    SCOPED_TRACE(c.w);
    auto* fader = new CDialogFader;
    auto* popup = new SizedPopup(c.w, c.h);
    popup->Build();
    TPopupButton* placed = popup->AddButton("placed", "def");
    TPopupButton* kept = popup->AddButton("kept", "def");
    // A position other than (0, 0) is needed here, or a button moved to its zero handle could not
    // be told from one left alone.
    kept->SetPos(5, 6);
    // A button of another kind in the list (a player row) answers its handle as well.
    auto ownRow = std::make_unique<TUserLabel>(popup->GetAnimator().GetTexturePool(), nullptr, "Mira");
    // The raw pointer is taken before the move, because ownRow is null once the popup owns the
    // row.
    TUserLabel* row = ownRow.get();
    popup->AppendButton(std::move(ownRow));
    popup->PlaceButtons(fader, "dialog", 0, 0);
    EXPECT_EQ(popup->GetAbsRect(), TRect(c.x, c.y, c.x + c.w, c.y + c.h));
    EXPECT_EQ(popup->GetName(), "dialog");
    // The division is done on integers, so width 401 gives 200.0 and not 200.5.
    EXPECT_EQ(PosH(*popup), TVec2(static_cast<float>(c.w / 2), static_cast<float>(c.h / 2)));
    EXPECT_EQ(placed->GetPos(), TVec2(30, 40));  // truncated
    EXPECT_EQ(kept->GetPos(), TVec2(5, 6));      // a (0, 0) handle keeps the button
    EXPECT_EQ(row->GetPos(), TVec2(61, 70));
    ASSERT_EQ(fader->Wrapped().size(), 1u);
    CloseWindow(fader);
  }
}

TEST_F(DialogTest, EachCaptionKeepsTheSizeItFitsItsButtonWith) {
  auto* fader = new CDialogFader;
  auto* popup = new SizedPopup(400, 300);
  popup->Build();
  // Reads the size the caption is really drawn with after fitting.
  auto size = [](TPopupButton* button) {
    return CastByTag<CText>(button->GetAnimator().GetModel("text"))->Style().renderedSize;
  };
  TPopupButton* shortOne = popup->AddTextButton("short", "def", "ok");
  const int16_t shortSize = size(shortOne);
  // The first caption that shrinks to fit its button and is still drawn.
  TPopupButton* longOne = nullptr;
  int16_t longSize = 0;
  // The captions run from shorter to longer, and the loop stops at the first one whose size falls
  // below the short caption's while staying above 0. Captions that do not qualify remain on the
  // popup as extra buttons.
  for (const char* caption : {"a_longer_caption", "a_caption_of_some_length", "a_caption_longer_than_its_button",
                              "a_caption_far_longer_than_any_button_is_wide"}) {
    TPopupButton* tried = popup->AddTextButton(caption, "def", caption);
    if (size(tried) > 0 && size(tried) < shortSize) {
      longOne = tried;
      longSize = size(tried);
      break;
    }
  }
  ASSERT_NE(longOne, nullptr) << "no caption shrank to fit its button and stayed drawn";
  popup->PlaceButtons(fader, "dialog", 0, 0);
  // Both sizes are compared again after placing, so a change that gave all buttons one common
  // caption size would fail here.
  EXPECT_EQ(size(shortOne), shortSize);
  EXPECT_EQ(size(longOne), longSize);
  CloseWindow(fader);
}

TEST_F(DialogTest, ZeroSizeWithoutBackIsLoggedAndEmpty) {
  // The capture has to exist before PlaceButtons runs, since that call is expected to log the
  // missing model.
  testing_support::LogCapture log;
  SizedPopup popup(0, 0);
  popup.Build();
  popup.PlaceButtons(nullptr, "bare", 0, 0);
  EXPECT_EQ(popup.GetRect(), TRect(0, 0, 0, 0));
  EXPECT_TRUE(log.Contains("no model \"back\""));
}

TEST_F(DialogTest, ASecondPopupIsNotAttachedToABusyFader) {
  auto* fader = new CDialogFader;
  auto* first = new SizedPopup(100, 100);
  first->Build();
  first->PlaceButtons(fader, "popup", 0, 0);
  fader->Show();
  Settle();
  ASSERT_EQ(first->GetParent(), fader);
  EXPECT_TRUE(first->IsStarted() || !first->GetAnimator().GetAnimation("start"));
  // This popup lives on the stack, which works only because the busy fader does not take it; the
  // null parent checked below confirms that.
  SizedPopup second(100, 100);
  second.Build();
  second.PlaceButtons(fader, "other", 0, 0);
  // Empty for two reasons: the first popup has left the waiting list to become the fader's child,
  // and the second was never added.
  EXPECT_TRUE(fader->Wrapped().empty());
  EXPECT_EQ(second.GetParent(), nullptr);
}

TEST_F(DialogTest, ClicksCloseAButtonlessPopupAndOnlyButtonsOfOneWithButtons) {
  // Without buttons: the first mouse-down over it hides the fader.
  auto* fader = new CDialogFader;
  auto* bare = new SizedPopup(200, 100);
  bare->Build();
  bare->PlaceButtons(fader, "popup", 0, 0);
  fader->Show();
  Settle();
  // (512, 384) is the screen's centre, inside the popup, which spans 412 to 612 across and 334 to
  // 434 down.
  Send(TInputEvent::LeftDown, 512, 384);
  EXPECT_TRUE(fader->IsHideRequested());
  Settle();
  EXPECT_TRUE(TopLevelWindows().size() == 1u) << "the finished fader closed itself";

  // With buttons: a click on the popup beside them does nothing; on "ok" it hides.
  auto* fader2 = new CDialogFader;
  auto* withOk = new SizedPopup(400, 300);
  withOk->Build();
  // There is no "ok_pos" model in SizedPopup, so the button is expected to keep this position; the
  // last click relies on it.
  withOk->AddButton("ok", "def")->SetPos(10, 10);
  withOk->PlaceButtons(fader2, "popup", 0, 0);
  fader2->Show();
  Settle();
  // A 400 by 300 popup has its corner at (312, 234), so this point is (300, 250) within it: on the
  // popup but away from the button at (10, 10).
  Click(312 + 300, 234 + 250);
  EXPECT_FALSE(fader2->IsHideRequested());
  EXPECT_EQ(withOk->pressed, "");
  Click(312 + 20, 234 + 20);
  EXPECT_EQ(withOk->pressed, "ok;");
  EXPECT_TRUE(fader2->IsHideRequested());
}

TEST_F(DialogTest, MessagesAddOkOnlyWhereTheirFileGivesItAPlace) {
  auto* fader = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage("effects/message.xml");
  message->Show(fader, "popup");
  auto* ok = CastByTag<TPopupButton>(message->FindButton("ok"));
  ASSERT_NE(ok, nullptr);
  // The "ok" pictures carry the word: the button has no caption over them.
  EXPECT_EQ(ok->GetCaption(), "");
  EXPECT_EQ(message->GetAnimator().GetHandleFloat("appear_snd.state"), 1.0f);
  // Left is the screen's middle less half the width, again halved as an integer.
  EXPECT_EQ(message->GetAbsRect().left, 512 - (message->GetRect().right - message->GetRect().left) / 2);
  fader->Show();
  Settle();
  // The button's position is relative to the popup, so the popup's corner is added to it, and half
  // the button's size aims the click at its middle.
  const TRect at = message->GetAbsRect();
  Click(at.left + static_cast<int>(ok->GetPos().x) + ok->GetWidth() / 2,
        at.top + static_cast<int>(ok->GetPos().y) + ok->GetHeight() / 2);
  EXPECT_TRUE(fader->IsHideRequested());
  Settle();

  auto* fader2 = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
  auto* news = new CNews;
  news->Show(fader2, "popup");
  EXPECT_TRUE(news->Buttons().empty());
  // The result name replaces the "popup" given to Show as the id that GetActivePopupId reports,
  // even though this fader has not been shown.
  news->SetResultName("news_read");
  EXPECT_EQ(GetActivePopupId(fader2), "news_read");
}

// A location's message: the text, the click hint and the speaker's picture; no button,
// so a click anywhere closes it.
TEST_F(DialogTest, ALocationMessageShowsItsTextWithThePictureBeside) {
  auto* fader = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage("effects/modal_text_map.xml");
  message->Show(fader, "popup");
  message->SetTextAndPicture("resume_button_menu", "candy");
  auto text = [message](const char* model) {
    auto* found = CastByTag<CText>(message->GetAnimator().GetModel(model));
    // The fallback text turns a missing model into a readable mismatch instead of a null
    // dereference.
    return found ? found->GetText() : std::string("(no model)");
  };
  EXPECT_EQ(text("text"), Localize("resume_button_menu"));
  EXPECT_EQ(text("press"), Localize("press"));
  EXPECT_NE(text("press"), "press");  // the table has it
  EXPECT_EQ(SpriteModelSize(message->GetAnimator().GetModel("pic")), TVec2(96, 96));  // the guide's portrait
  EXPECT_TRUE(message->Buttons().empty());
}

TEST_F(DialogTest, AnUnknownRestaurantsCardShowsNoStarsAndNoHats) {
  auto* stats = new CLocStats("nowhere", "brooklin");
  stats->Show("card");
  EXPECT_EQ(stats->GetName(), "card");
  auto* stars = CastByTag<CSpriteProgress>(stats->GetAnimator().GetModel("stars"));
  auto* hats = CastByTag<CSpriteProgress>(stats->GetAnimator().GetModel("hats"));
  ASSERT_NE(stars, nullptr);
  ASSERT_NE(hats, nullptr);
  EXPECT_EQ(stars->degree.GetValue(), 0.0f);
  EXPECT_EQ(hats->degree.GetValue(), 0.0f);
  EXPECT_EQ(stats->GetFader(), nullptr);
  // Shown without a fader, the card has no owner, so the test deletes it.
  delete stats;
}

TEST_F(DialogTest, ACompletionWindowCoversTheScreen75PixelsUp) {
  for (const char* kind : {"location", "quest"}) {
    auto* fader = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
    auto* window = new CCompleteWindow(kind);
    window->Show(fader, "popup");
    // The window keeps the full 1024 by 768 size and is only shifted: top is 0 - 75 and bottom is
    // 768 - 75 = 693.
    EXPECT_EQ(window->GetAbsRect(), TRect(0, -75, 1024, 693)) << kind;
    EXPECT_TRUE(window->Buttons().empty());
    EXPECT_NE(window->GetAnimator().GetModel("banner"), nullptr);
  }
}

// The popup pool goes with the windows at shutdown, so a second run of the engine never
// draws from the pool the first run's asset manager deleted (AddressSanitizer would
// report it).
TEST_F(DialogTest, ThePopupPoolIsReleasedWithTheWindowsAndMadeAgain) {
  {
    // The inner scope destroys this popup before the engine shuts down, after its picture has put
    // the pool to use in the first run.
    SizedPopup first(10, 10);
    first.SetPicture("candy.png", "back");
  }
  ShutdownEngine();
  DestroyMainWindow();
  Start(1920, 1080);
  auto* message = new CModalTextMessage("effects/message.xml");
  // Build comes first so that the "back" model exists for SetPicture to fill; its size is then
  // read as the picture's 96 by 96.
  message->Build();
  message->SetPicture("candy.png", "back");
  EXPECT_EQ(SpriteModelSize(message->GetAnimator().GetModel("back")), TVec2(96, 96));
  delete message;
}
