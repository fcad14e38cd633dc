/*
 * Checks the button classes against small pictures and an animation file written for each test:
 * which picture part shows, where a point hits, and what a press, move or release answers and
 * calls. Mouse points go straight into the buttons, without a window. Two results are compared
 * throughout: the returned flag, which tells whether the button took the event, and the names the
 * owner recorded, which tell whether its handler ran. Expected positions follow from the 64 × 32
 * picture, whose centre lies 32 right of and 16 below its top-left corner.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/core/anim_model.h"
#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/asset_path.h"
#include "engine/assets/batch.h"
#include "engine/assets/image_file.h"
#include "engine/assets/texture_pool.h"
#include "tests/engine/asset_fixture.h"
#include "tests/engine/image_fixtures.h"
#include "ui/buttons/action_callback.h"
#include "ui/buttons/base_button.h"
#include "ui/buttons/button.h"
#include "ui/buttons/button2.h"
#include "ui/buttons/hint_button.h"

namespace {

// Receives the callbacks. Names are kept in order, so a test can tell a missing call, a doubled
// call and a wrong name apart.
struct Owner {
  void OnButton(const std::string& name) { calls.push_back(name); }
  bool OnEnter(const std::string& text) { return text == "yes"; }
  std::vector<std::string> calls;
};

// Stands for the sprite model that shows a button: only its "pos" and "scale".
class PlacedModel : public CAnimModel {
 public:
  // The two handles are members added by address, so they live exactly as long as the model. Scale
  // starts at 1 so that the hit area has the picture's own size.
  PlacedModel() {
    AddChild(&pos);
    AddChild(&scale);
    scale.SetValue(1.0f);
  }
  void Load(TXmlNode&) override {}
  void Draw() override {}
  void Update(float) override {}
  CVectorHandle pos{"pos"};
  CFloatVectorHandle scale{"scale"};
};

class Buttons : public ::testing::Test {
 protected:
  // Both faces have the same size, and no down, move or gray variants are written. Tests that need
  // a variant add it before they make the button.
  void SetUp() override {
    std::filesystem::create_directories("assets/buttons");
    for (const char* name : {"ok", "hint"}) {
      WritePngFile(std::string("assets/buttons/") + name + ".png",
                   image_fixtures::MakeImage(64, 32, true, [](int, int) { return 0xFF29A19Cu; }));
    }
  }
  TTexturePool* Pool() { return tree_.Manager().GetGlobalPool(); }
  asset_fixture::AssetTree tree_;
  Owner owner_;
};

TPoint P(int x, int y) { return TPoint(x, y); }

// Turns a ClassTag call that does not compile into a plain false, so that its absence can be
// asserted below.
template <class Button>
concept HasClassTag = requires { Button::ClassTag(); };

}  // namespace

TEST_F(Buttons, PictureStatesFallBackToTheNormalOne) {
  // Only the normal face exists on disk here, so down and gray must hold the very same texture,
  // and move must cover the whole picture.
  CBaseButton<Owner> button(&owner_, Pool(), "ok", "");
  EXPECT_EQ(button.GetWidth(), 64);
  EXPECT_EQ(button.GetHeight(), 32);
  const TButtonImages& images = button.Images();
  EXPECT_TRUE(images.normal.texture.IsSet());
  EXPECT_EQ(images.down.texture.Get(), images.normal.texture.Get());
  EXPECT_EQ(images.gray.texture.Get(), images.normal.texture.Get());
  EXPECT_EQ(images.move.source, TRect(0, 0, 64, 32));

  // A name with no picture must still give a usable object, with a null texture and zero width.
  CBaseButton<Owner> missing(&owner_, Pool(), "nothing", "");
  EXPECT_TRUE(missing.Images().normal.texture.IsNull());
  EXPECT_EQ(missing.GetWidth(), 0);
}

// Atlas pictures share one page: each state shows its own part of it, and enabling
// brings the normal part back, not only the page.
TEST_F(Buttons, AtlasStatesShowTheirPartsOfThePage) {
  std::filesystem::create_directories("assets/lamps");
  WritePngFile("assets/lamps/page.png", image_fixtures::MakeImage(128, 64, true, [](int, int) { return 0xFF29A19Cu; }));
  // The two parts differ in size, 40 × 20 against 70 − 40 = 30 wide and 30 high, so the sprite's
  // width alone tells which part is shown.
  tree_.Write("assets/lamps/batch.xml",
              "<BATCH name=\"page\">\n"
              "  <ITEM id=\"lamp\" left=\"0\" top=\"0\" right=\"40\" bottom=\"20\"/>\n"
              "  <ITEM id=\"lamp_gray\" left=\"40\" top=\"0\" right=\"70\" bottom=\"30\"/>\n"
              "</BATCH>\n");
  TBatch* atlas = tree_.Manager().GetBatch("lamps/");
  ASSERT_NE(atlas, nullptr);
  CBaseButton<Owner> button(&owner_, atlas, "lamp", "");
  EXPECT_EQ(button.GetWidth(), 40);
  EXPECT_EQ(button.Images().gray.source, TRect(40, 0, 70, 30));
  EXPECT_EQ(button.Images().down.source, TRect(0, 0, 40, 20));  // missing: the normal part

  CAnimator animator;
  CSpriteAnimModel sprite(&animator, "lamp");
  // Attaching the sprite must already hand it the normal part, before any change of state.
  button.SetModel(&sprite);
  EXPECT_EQ(sprite.GetWidth(), 40);
  button.Disable();
  EXPECT_EQ(sprite.GetWidth(), 30);
  button.Enable();
  EXPECT_EQ(sprite.GetWidth(), 40);
  EXPECT_EQ(sprite.GetHeight(), 20);
}

TEST_F(Buttons, PressMoveReleaseTable) {
  PlacedModel model;
  model.pos.SetValue(TVec2(132, 66));  // a 64×32 picture with its top-left at (100, 50)
  struct Case {
    const char* what;
    TPoint press, release;
    bool disabled;
    bool fires;
  };
  // The release decides: a press elsewhere followed by a release inside still fires. The corner
  // case fails because the picture's edge does not count as inside.
  const Case cases[] = {
      {"press and release inside", P(110, 60), P(120, 70), false, true},
      {"press outside, release inside", P(10, 10), P(120, 70), false, true},
      {"press inside, release outside", P(110, 60), P(300, 300), false, false},
      {"release on the corner", P(110, 60), P(100, 50), false, false},
      {"disabled", P(110, 60), P(120, 70), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    owner_.calls.clear();
    // A new button for each case keeps a disabled state from reaching the next one; the model is
    // shared, as only its place matters.
    CBaseButton<Owner> button(&owner_, Pool(), "ok", "");
    button.SetHandler(&Owner::OnButton);
    button.SetModel(&model);
    if (c.disabled) button.Disable();
    button.OnMouseDown(c.press);
    EXPECT_EQ(button.OnMouseUp(c.release), c.fires);
    // No move is sent, so press and release alone must leave the hover flag off.
    EXPECT_FALSE(button.IsHover());
    EXPECT_EQ(owner_.calls, c.fires ? std::vector<std::string>{"ok"} : std::vector<std::string>{});
  }
}

TEST_F(Buttons, HitTestEdgesScaleHoverAndNoHandler) {
  PlacedModel model;
  model.pos.SetValue(TVec2(132, 66));
  CBaseButton<Owner> button(&owner_, Pool(), "ok", "");
  button.SetModel(&model);
  // The picture spans 100 to 164 across and 50 to 82 down with its edges left out, so x hits from
  // 101 to 163.
  EXPECT_FALSE(button.HitTest(P(100, 50)));  // on the edge
  EXPECT_TRUE(button.HitTest(P(101, 51)));
  EXPECT_TRUE(button.HitTest(P(163, 81)));
  EXPECT_FALSE(button.HitTest(P(164, 81)));
  model.scale.SetValue(2.0f);  // scaled about the centre
  // At scale 2 the half width is 64, which puts the left edge at 132 − 64 = 68: 69 hits and 68
  // does not.
  EXPECT_TRUE(button.HitTest(P(69, 66)));
  EXPECT_FALSE(button.HitTest(P(68, 66)));
  model.scale.SetValue(1.0f);
  // Unlike the picture's edge, the rectangle's left and top edges count as inside, while its right
  // and bottom edges do not. The point (0, 0) is far from the picture, so only the rectangle can
  // make it hit.
  button.SetHitRect(TRect(0, 0, 10, 10));
  EXPECT_TRUE(button.HitTest(P(0, 0)));
  EXPECT_FALSE(button.HitTest(P(10, 10)));

  // The hit rectangle is still set, and (120, 60) lies outside it but inside the picture, so the
  // picture's own area must go on counting.
  EXPECT_TRUE(button.OnMouseMove(P(120, 60)));
  EXPECT_TRUE(button.IsHover());
  EXPECT_FALSE(button.OnMouseMove(P(300, 60)));
  EXPECT_FALSE(button.IsHover());

  // No handler set: a click is consumed and calls nothing.
  EXPECT_TRUE(button.OnMouseUp(P(120, 60)));
  EXPECT_TRUE(owner_.calls.empty());
}

TEST_F(Buttons, ButtonWithItsOwnAnimator) {
  CButton<Owner> button(Pool(), &owner_, "ok", "");
  button.SetHandler(&Owner::OnButton);
  EXPECT_EQ(button.GetSize(), TVec2(64, 32));
  ASSERT_NE(button.GetModel(), nullptr);
  // SetPos takes the top-left corner while the model keeps the centre: 100 + 32 and 50 + 16 give
  // (132, 66).
  button.SetPos(100, 50);
  EXPECT_EQ(button.GetAnimator().GetHandleVector("button.pos"), TVec2(132, 66));
  EXPECT_FALSE(button.HitTest(P(100, 50)));
  EXPECT_TRUE(button.HitTest(P(101, 51)));
  EXPECT_TRUE(button.HitTest(P(163, 81)));
  // While locked, this button lets events through by answering false. The animated button tested
  // further down takes a release even when locked.
  button.Lock();
  EXPECT_FALSE(button.OnMouseDown(P(120, 60)));
  EXPECT_FALSE(button.OnMouseUp(P(120, 60)));
  EXPECT_TRUE(owner_.calls.empty());
  button.Unlock();
  // No accepted press came before this, so the release alone must fire the handler.
  EXPECT_TRUE(button.OnMouseUp(P(120, 60)));
  EXPECT_EQ(owner_.calls, std::vector<std::string>{"ok"});

  // The caption is made once and moves with the button; a second caption only
  // replaces the text.
  button.SetCaption("Play", "fonts/buttons_fnt.mvec", 1.0f, 28, 0xFFFFFFFFu);
  CHandle* caption = button.GetAnimator().GetModel("text");
  ASSERT_NE(caption, nullptr);
  // The pointer comparison that follows proves that the text model was kept; a new model would
  // also leave older pointers to it stale.
  button.SetCaption("Again", "fonts/buttons_fnt.mvec", 1.0f, 28, 0xFFFFFFFFu);
  EXPECT_EQ(button.GetAnimator().GetModel("text"), caption);
  EXPECT_EQ(button.GetCaption(), "Again");
  EXPECT_EQ(CastByTag<CText>(caption)->GetText(), "Again");
  // The caption sits on the button's centre: 10 + 32 = 42 and 20 + 16 = 36.
  button.SetPos(10, 20);
  EXPECT_EQ(button.GetAnimator().GetHandleVector("text.pos"), TVec2(42, 36));
}

namespace {

// The animations are empty because the test only asks which one is current. State starts at 1, the
// value at which a hint button must refuse a press.
constexpr char kAnimatedButton[] =
    "<ANIMATOR>\n"
    "  <MODEL type=\"float\" id=\"state\" value=\"1\"/>\n"
    "  <MODEL type=\"v2_sh_comm_handle\" id=\"pos\"/>\n"
    "  <ANIMATION name=\"idle\"/><ANIMATION name=\"on_mouse_move\"/><ANIMATION name=\"on_mouse_down\"/>\n"
    "  <ANIMATION name=\"on_mouse_up\"/><ANIMATION name=\"show\"/><ANIMATION name=\"flash\"/>\n"
    "  <ANIMATION name=\"down_hint\"/>\n"
    "</ANIMATOR>\n";

}  // namespace

TEST_F(Buttons, AnimatedButtonPlaysItsStates) {
  tree_.Write("assets/effects/hint_button.xml", kAnimatedButton);
  // Both faces are on disk before the button is made. Finding no gray one in the pool then proves
  // that it was never asked for, not that its file was missing.
  for (const char* face : {"ok_move", "ok_gray"}) {
    WritePngFile(std::string("assets/buttons/") + face + ".png",
                 image_fixtures::MakeImage(64, 32, true, [](int, int) { return 0xFF29A19Cu; }));
  }
  // The callback name and the picture name differ here, so the recorded "menu" shows that the
  // handler gets the former.
  CButton2<Owner> button(&owner_, Pool(), "menu", "ok", "effects/hint_button.xml");
  // Three faces: normal, down and move; the animated button has no gray one.
  EXPECT_NE(Pool()->Find(TexturePathFor("buttons/ok_move")), nullptr);
  EXPECT_EQ(Pool()->Find(TexturePathFor("buttons/ok_gray")), nullptr);
  button.SetHandler(&Owner::OnButton);
  button.SetPos(100, 50);
  EXPECT_EQ(button.GetAnimator().GetHandleVector("pos.h"), TVec2(132, 66));
  EXPECT_FALSE(button.HitTest(P(100, 50)));
  EXPECT_TRUE(button.HitTest(P(101, 51)));
  EXPECT_TRUE(button.HitTest(P(163, 81)));
  EXPECT_FALSE(button.HitTest(P(164, 60)));

  EXPECT_TRUE(button.OnMouseMove(P(120, 60)));
  EXPECT_EQ(button.GetAnimator().GetCurrentAnimationName(), "on_mouse_move");
  // Leaving the button must bring back idle; otherwise the hover animation would stay current.
  EXPECT_FALSE(button.OnMouseMove(P(10, 10)));
  EXPECT_EQ(button.GetAnimator().GetCurrentAnimationName(), "idle");
  EXPECT_TRUE(button.OnMouseDown(P(120, 60)));
  EXPECT_TRUE(button.IsPressed());
  EXPECT_TRUE(button.OnMouseUp(P(120, 60)));
  EXPECT_EQ(button.GetAnimator().GetCurrentAnimationName(), "on_mouse_up");
  EXPECT_EQ(owner_.calls, std::vector<std::string>{"menu"});
  button.SetLocked(true);
  EXPECT_TRUE(button.OnMouseUp(P(120, 60)));  // consumed, not fired
  EXPECT_EQ(owner_.calls.size(), 1u);

  // The hint button fires on the press, only while "state" reads 0.
  owner_.calls.clear();
  CHintButton<Owner> hint(Pool(), "hint", &owner_);
  hint.SetHandler(&Owner::OnButton);
  hint.SetPos(0, 0);
  // Until state is set to 0 below, a press inside the button must be refused and record nothing.
  EXPECT_FALSE(hint.IsIdle());
  EXPECT_FALSE(hint.OnMouseDown(P(10, 10)));
  EXPECT_TRUE(owner_.calls.empty());
  AsFloatHandle(hint.GetAnimator().GetHandle("state"))->SetValue(0.0f);
  EXPECT_TRUE(hint.IsReady());
  EXPECT_TRUE(hint.OnMouseDown(P(10, 10)));
  // The handler gets the name with "_on" added, not the bare "hint" given to the constructor.
  EXPECT_EQ(owner_.calls, std::vector<std::string>{"hint_on"});
  hint.DownHint();
  EXPECT_EQ(hint.GetAnimator().GetCurrentAnimationName(), "down_hint");

  // The animated button answers its own tag and IButton's; the hint button has no tag
  // of its own and answers what the animated button answers.
  static_assert(!HasClassTag<CHintButton<Owner>>);
  EXPECT_NE(CastByTag<CButton2<Owner>>(static_cast<IButton*>(&button)), nullptr);
  EXPECT_NE(CastByTag<CButton2<Owner>>(static_cast<IButton*>(&hint)), nullptr);
  EXPECT_TRUE(hint.IsKindOf(IButton::ClassTag()));

  // The calls go through the base interface, which must pass the owner's yes or no back unchanged.
  EnterCallBack<Owner> enter(&owner_, &Owner::OnEnter);
  IActionCallBack& callback = enter;
  EXPECT_TRUE(callback.Call("yes"));
  EXPECT_FALSE(callback.Call("no"));
}
