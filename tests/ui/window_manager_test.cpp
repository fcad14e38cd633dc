#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/anim_model.h"
#include "anim/core/model_factory.h"
#include "engine/app/engine_main.h"
#include "engine/app/input_event.h"
#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/set_file.h"
#include "tests/engine/asset_fixture.h"
#include "tests/engine/settings_fixture.h"
#include "tests/support/test_support.h"
#include "tests/ui/input_events.h"
#include "ui/cursors.h"
#include "ui/popup_window.h"
#include "ui/window_fader.h"
#include "ui/window_helpers.h"

namespace {

using ui_test::InputAt;

// A window that counts its updates and handler calls and reports its deletion.
class Screen : public TWindow {
 public:
  explicit Screen(bool* deleted = nullptr) : deleted_(deleted) {}
  ~Screen() override {
    if (deleted_) *deleted_ = true;
  }
  void Update(float dt) override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  bool OnMouseDown(const TPoint& p) override {
    ++downs;
    last = p;
    if (onDown) onDown();
    return true;
  }
  bool OnMouseUp(const TPoint& p) override {
    ++ups;
    if (onUp) onUp();
    return true;
  }
  bool OnKey(int32_t code) override {
    ++keys;
    return true;
  }
  int updates = 0, downs = 0, ups = 0, keys = 0;
  TPoint last;
  std::function<void()> onDown, onUp, onUpdate;

 private:
  bool* deleted_;
};

// A picture phase of 0.5 s for "show" and "hide" on a plain float.
constexpr char kPhases[] =
    "<ANIMATOR>\n"
    "  <MODEL type=\"float\" id=\"t\"/>\n"
    "  <ANIMATION name=\"show\" active_func=\"in\">\n"
    "    <FUNC type=\"1d\" name=\"in\" handle=\"t\"><POINT t=\"0\" val=\"0\"/><POINT t=\"0.5\" val=\"1\"/></FUNC>\n"
    "  </ANIMATION>\n"
    "  <ANIMATION name=\"hide\" active_func=\"out\">\n"
    "    <FUNC type=\"1d\" name=\"out\" handle=\"t\"><POINT t=\"0\" val=\"1\"/><POINT t=\"0.5\" val=\"0\"/></FUNC>\n"
    "  </ANIMATION>\n"
    "</ANIMATOR>\n";

// A cursor model with only the position handle the manager moves.
class CursorModel : public CAnimModel {
 public:
  CursorModel(CAnimator* owner, const std::string& name) : CAnimModel(owner, name) { AddChild(&pos); }
  void Load(TXmlNode&) override {}
  void Draw() override {}
  void Update(float) override {}
  CVectorHandle pos{"pos"};
};

// A dialog that reports the id it was made with.
class IdPopup : public TPopupWindow {
 public:
  explicit IdPopup(std::string id) : id_(std::move(id)) {}
  std::string GetPopupId() const override { return id_; }

 private:
  std::string id_;
};

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.Write("assets/fx/phases.xml", kPhases);
    InitWindows();
  }
  void TearDown() override {
    ShutdownWindows();
    SetExclusiveWindow(nullptr);
  }
  asset_fixture::AssetTree tree_;
};

}  // namespace

TEST_F(Manager, ClosedWindowLeavesAtOnceAndIsDeletedAtTheNextUpdate) {
  bool deleted = false;
  auto* screen = new Screen(&deleted);
  OpenWindow(screen);
  OpenWindow(screen);  // listed once
  ASSERT_EQ(TopLevelWindows().size(), 1u);
  screen->onUp = [&] {
    CloseWindow(screen);
    CloseWindow(screen);  // a second close is harmless
  };
  EXPECT_TRUE(DispatchInput(InputAt(TInputEvent::LeftUp, 5, 5), GetWindowManager()));
  EXPECT_TRUE(TopLevelWindows().empty());
  EXPECT_FALSE(GetWindowManager()->HasChildren());
  EXPECT_FALSE(deleted);  // still usable in this frame
  EXPECT_EQ(screen->ups, 1);
  GetWindowManager()->Update(0.1f);
  EXPECT_TRUE(deleted);
  GetWindowManager()->Update(0.1f);

  // A window closed below the top level leaves its parent before it is deleted.
  auto* panel = new Screen;
  OpenWindow(panel);
  bool childDeleted = false;
  auto* child = new Screen(&childDeleted);
  panel->AddChild(child);
  CloseWindow(child);
  EXPECT_FALSE(panel->HasChildren());
  GetWindowManager()->Update(0.1f);
  EXPECT_TRUE(childDeleted);
  GetWindowManager()->Draw();
}

TEST_F(Manager, SuspendDetachReopenAndTopWindows) {
  auto* map = new Screen;
  auto* quest = new Screen;
  OpenWindow(map);
  OpenWindow(quest);
  EXPECT_EQ(GetTopWindow(), quest);
  EXPECT_EQ(GetPrevTopWindow(), map);

  SuspendWindow(map);  // listed, not shown
  EXPECT_EQ(TopLevelWindows().size(), 2u);
  GetWindowManager()->Update(0.1f);
  EXPECT_EQ(map->updates, 0);
  OpenWindow(map);  // back on top
  EXPECT_EQ(GetWindowManager()->Children().back(), map);

  ReplaceWindow(new Screen, quest, false);  // quest handed back to us
  EXPECT_EQ(TopLevelWindows().size(), 2u);
  EXPECT_EQ(quest->GetParent(), nullptr);
  delete quest;

  auto* fader = new TWindowFader("fx/phases.xml", "fx/phases.xml");
  EXPECT_EQ(GetTopFader(), fader);
  EXPECT_EQ(GetTopWindow(), TopLevelWindows()[1]);  // the fader is skipped
}

TEST_F(Manager, ExclusiveFaderTakesAllUpdatesAndInput) {
  auto* screen = new Screen;
  OpenWindow(screen);
  auto* fader = new TWindowFader("fx/phases.xml", "fx/phases.xml");
  bool dialogDeleted = false;
  auto* dialog = new Screen(&dialogDeleted);
  dialog->SetName("popup");
  dialog->SetRect(TRect(300, 200, 700, 500));
  fader->AddWrapped(dialog);
  EXPECT_EQ(fader->FindWindow("popup"), dialog);
  SetExclusiveWindow(fader);

  fader->Show();
  GetWindowManager()->Update(0.2f);
  fader->Show();  // already showing: nothing restarts
  EXPECT_FLOAT_EQ(fader->GetAnimator().GetCurrentAnimation()->GetTime(), 0.2f);

  // A click while "show" plays is swallowed: the next update's hide finds no dialog.
  EXPECT_TRUE(DispatchInput(InputAt(TInputEvent::LeftDown, 500, 300), GetWindowManager()));
  EXPECT_TRUE(fader->IsHideRequested());
  GetWindowManager()->Update(0.2f);
  EXPECT_FALSE(fader->IsHideRequested());
  EXPECT_EQ(fader->GetAnimator().GetCurrentAnimationName(), "show");
  EXPECT_EQ(dialog->downs, 0);

  GetWindowManager()->Update(0.2f);  // "show" has ended: the dialog is live
  EXPECT_EQ(dialog->GetParent(), fader);
  EXPECT_EQ(fader->FindWindow("popup"), nullptr);
  Screen late;
  fader->AddWrapped(&late);  // refused while the dialog is live
  EXPECT_TRUE(fader->Wrapped().empty());
  EXPECT_EQ(screen->updates, 0);  // frozen behind the fader

  DispatchInput(InputAt(TInputEvent::LeftDown, 310, 210), GetWindowManager());
  EXPECT_EQ(dialog->downs, 1);
  EXPECT_EQ(dialog->last, TPoint(10, 10));
  TInputEvent key = InputAt(TInputEvent::Key);
  DispatchInput(key, GetWindowManager());
  EXPECT_EQ(dialog->keys, 1);
  EXPECT_EQ(screen->keys, 0);

  // A click beside the dialog dismisses it: "hide" plays, then the manager closes the
  // finished fader and deletes it with its dialog one update later.
  dialog->onDown = [] { FAIL() << "the click was beside the dialog"; };
  DispatchInput(InputAt(TInputEvent::LeftDown, 10, 10), GetWindowManager());
  GetWindowManager()->Update(0.1f);
  EXPECT_EQ(fader->GetAnimator().GetCurrentAnimationName(), "hide");
  EXPECT_EQ(dialog->GetParent(), nullptr);
  EXPECT_EQ(fader->FindWindow("popup"), dialog);
  GetWindowManager()->Update(0.3f);
  GetWindowManager()->Update(0.3f);
  EXPECT_EQ(GetExclusiveWindow(), nullptr);
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_FALSE(dialogDeleted);
  GetWindowManager()->Update(0.1f);
  EXPECT_TRUE(dialogDeleted);
  EXPECT_EQ(screen->updates, 1);
}

// Mends: a closed exclusive fader went on taking all the input.
TEST_F(Manager, ExclusiveFaderClosedByHandIsForgotten) {
  auto* fader = new TWindowFader("fx/phases.xml", "fx/phases.xml");
  SetExclusiveWindow(fader);
  CloseWindow(fader);
  EXPECT_EQ(GetExclusiveWindow(), nullptr);
  auto* screen = new Screen;
  OpenWindow(screen);
  GetWindowManager()->Update(0.1f);  // deletes the fader
  GetWindowManager()->Update(0.1f);
  EXPECT_TRUE(DispatchInput(InputAt(TInputEvent::LeftDown, 1, 1), GetWindowManager()));
  EXPECT_EQ(screen->downs, 1);
  EXPECT_EQ(screen->updates, 2);
}

// Mends: the log said a dialog was closed while its finished fader, still on top until
// its owner's next update, took the next press; a player clicking the screen beneath
// right after the message lost that click.
TEST_F(Manager, DialogIsLoggedClosedOnlyOnceTheScreenBeneathTakesClicks) {
  testing_support::LogCapture log;
  auto* screen = new Screen;
  // Like the map, the owner closes a faded-out dialog on top at the end of its update.
  screen->onUpdate = [] { CloseFinishedTopFader(nullptr); };
  OpenWindow(screen);
  auto* fader = new TWindowFader("fx/phases.xml", "fx/phases.xml");
  auto* dialog = new Screen;
  dialog->SetName("popup");
  dialog->SetRect(TRect(300, 200, 700, 500));
  fader->AddWrapped(dialog);
  fader->Show();
  GetWindowManager()->Update(0.6f);  // "show" has ended: the dialog is live
  ASSERT_TRUE(log.Contains("Screen: dialog \"popup\" takes clicks"));
  DispatchInput(InputAt(TInputEvent::LeftDown, 10, 10), GetWindowManager());  // beside it: hides
  ASSERT_EQ(screen->downs, 0);

  for (int frame = 0; frame < 10 && !log.Contains("Screen: dialog \"popup\" closed"); ++frame)
    GetWindowManager()->Update(0.2f);
  ASSERT_TRUE(log.Contains("Screen: dialog \"popup\" closed"));
  EXPECT_EQ(GetTopFader(), nullptr);
  DispatchInput(InputAt(TInputEvent::LeftDown, 400, 300), GetWindowManager());
  EXPECT_EQ(screen->downs, 1);
}

// The device point becomes a logical one by the letterbox's offset and scale, truncated
// toward zero: a click in the bar beside the picture lands on its edge.
TEST_F(Manager, MouseInputThroughTheLetterbox) {
  TRenderDevice* previous = GetRenderDevice();
  const TRenderDeviceHooks previousHooks = RenderDeviceHooks();
  const TVec2 previousSize = g_fullscreenSize;
  auto* device = new TRenderDevice;
  SetRenderDevice(device);
  static bool fullscreen = false;
  TRenderDeviceHooks hooks;
  hooks.isFullscreen = [] { return fullscreen; };
  InstallRenderDeviceHooks(hooks);

  auto* screen = new Screen;
  OpenWindow(screen);
  struct Case {
    bool fullscreen;
    float width, height;
    TPoint device, logical;
  };
  const Case cases[] = {
      {false, 1024, 768, {0, 0}, {0, 0}},
      {false, 1024, 768, {1023, 767}, {1023, 767}},
      {true, 1280, 768, {128, 0}, {0, 0}},
      {true, 1280, 768, {1151, 767}, {1023, 767}},
      {true, 1366, 768, {171, 0}, {0, 0}},
      {true, 1366, 768, {1194, 767}, {1023, 767}},
      {true, 1920, 1080, {240 + 141, 540}, {100, 384}},
      {true, 1280, 1024, {6, 32 + 6}, {4, 4}},  // scale 1.25: 4.8 gives 4
      {true, 1280, 1024, {6, 31}, {4, 0}},      // the top bar: -0.8 gives 0
  };
  for (const Case& c : cases) {
    fullscreen = c.fullscreen;
    g_fullscreenSize = TVec2(c.width, c.height);
    UpdateViewport(device);
    DispatchInput(InputAt(TInputEvent::LeftDown, c.device.x, c.device.y), GetWindowManager());
    EXPECT_EQ(screen->last, c.logical) << c.width << "x" << c.height << " at " << c.device.x;
  }

  SetRenderDevice(previous);
  delete device;
  InstallRenderDeviceHooks(previousHooks);
  g_fullscreenSize = previousSize;
}

TEST_F(Manager, BlockedMouseDropsMouseButNotKeys) {
  auto* screen = new Screen;
  OpenWindow(screen);
  BlockMouse();
  EXPECT_FALSE(DispatchInput(InputAt(TInputEvent::LeftDown, 1, 1), GetWindowManager()));
  EXPECT_TRUE(DispatchInput(InputAt(TInputEvent::Key), GetWindowManager()));
  UnblockMouse();
  DispatchInput(InputAt(TInputEvent::LeftDown, 1, 1), GetWindowManager());
  EXPECT_EQ(screen->downs, 1);
  EXPECT_EQ(screen->keys, 1);
}

TEST_F(Manager, NamedCursors) {
  RegisterModelKeyword("test_cursor", [](CAnimator* owner, const std::string& name) -> CHandle* {
    return new CursorModel(owner, name);
  });
  tree_.Write("assets/cursor/hand.xml",
              "<ANIMATOR><MODEL type=\"test_cursor\" id=\"cursor\"/><ANIMATION name=\"default\"/></ANIMATOR>");
  LoadCursor("cursor/hand.xml", "hand");
  LoadCursor("cursor/hand.xml", "default");

  EXPECT_EQ(GetCursor(), "default");
  EXPECT_EQ(GetCursorAnimator(), nullptr);  // loading makes no cursor current
  SetCursor("hand");
  EXPECT_EQ(GetCursor(), "hand");
  // Loaded again while current: the new animator takes over, the old one is not used.
  LoadCursor("cursor/hand.xml", "hand");
  DispatchInput(InputAt(TInputEvent::MouseMove, 5, 6), GetWindowManager());
  EXPECT_EQ(GetCursorAnimator()->GetHandleVector("cursor.pos"), TVec2(5, 6));
  SetCursor("missing");  // unknown: nothing changes
  EXPECT_EQ(GetCursor(), "hand");

  // The cursor follows moves, its top-left kept on the screen.
  DispatchInput(InputAt(TInputEvent::MouseMove, 1023, 767), GetWindowManager());
  ASSERT_NE(GetCursorAnimator(), nullptr);
  // (The model shows no picture: its half size is 0.)
  EXPECT_EQ(GetCursorAnimator()->GetHandleVector("cursor.pos"), TVec2(1020, 764));
  DispatchInput(InputAt(TInputEvent::MouseMove, 30, 40), GetWindowManager());
  EXPECT_EQ(GetCursorAnimator()->GetHandleVector("cursor.pos"), TVec2(30, 40));
  SetCursor("default");
  EXPECT_EQ(GetCursor(), "default");
  SetCursor("none");
  EXPECT_EQ(GetCursor(), "none");
  SetCursor("default");
  EXPECT_EQ(GetCursor(), "default");
}

TEST_F(Manager, OpenAndCloseWindowReplacesAScreenAndBringToFrontReorders) {
  bool oldDeleted = false;
  auto* oldScreen = new Screen(&oldDeleted);
  auto* other = new Screen;
  OpenWindow(oldScreen);
  OpenWindow(other);
  BringWindowToFront(oldScreen);
  EXPECT_EQ(GetWindowManager()->Children().back(), oldScreen);

  auto* newScreen = new Screen;
  OpenAndCloseWindow(newScreen, oldScreen);
  EXPECT_EQ(TopLevelWindows(), (std::vector<TWindow*>{other, newScreen}));
  EXPECT_EQ(GetWindowManager()->Children().back(), newScreen);
  EXPECT_FALSE(oldDeleted);
  GetWindowManager()->Update(0.1f);
  EXPECT_TRUE(oldDeleted);
}

TEST_F(Manager, ActivePopupIdIsTheIdOfTheWrappedPopup) {
  auto* fader = new TWindowFader("fx/phases.xml", "fx/phases.xml");
  EXPECT_EQ(GetActivePopupId(fader), "");  // nothing wrapped
  auto* popup = new IdPopup("next_level");
  popup->SetName("popup");
  fader->AddWrapped(popup);
  EXPECT_EQ(GetActivePopupId(fader), "next_level");

  auto* plain = new TWindowFader("fx/phases.xml", "fx/phases.xml");
  auto* window = new Screen;
  window->SetName("popup");  // named so, but it reports no id
  plain->AddWrapped(window);
  EXPECT_EQ(GetActivePopupId(plain), "");
  EXPECT_EQ(GetActivePopupId(nullptr), "");
}

// A proper quit saves the player's profile with "save" = "success", so that the next
// load keeps its values instead of rolling them back to their backups; also when the
// windows are gone already.
// Mends: a quit with a game loaded, outside the exit dialog, rolled the profile back.
TEST_F(Manager, ProperQuitLeavesSuccessInTheProfileFile) {
  for (bool withManager : {true, false}) {
    SCOPED_TRACE(withManager ? "with the manager" : "without a manager");
    if (!withManager) ShutdownWindows();
    SettingsFolder folder;
    auto store = std::make_unique<TSettings>();
    store->AddUser("ann");
    store->SetCurrentUser("ann");
    store->Save();
    TSettings* previous = ReplaceSettingsStore(store.get());
    TGameProgress* game = StartGameProgress(*store);
    ASSERT_NE(game, nullptr);
    game->SaveGame();
    MarkSavePending(*store);  // the world map, back in play after its save

    ShutdownWindows();
    ReplaceSettingsStore(previous);
    EXPECT_EQ(GetGameProgress(), nullptr);
    TSettings::TSection saved;
    ReadSetRecords(folder.Read("1.set"), saved, "1.set");
    EXPECT_EQ(saved.strings["save"], "success");
  }
}

// Textures filter linearly only when the whole screen is zoomed or turned: a zoomed
// window of its own keeps the crisp texels of every other picture it shares a frame with.
TEST_F(Manager, OnlyATransformOfTheWholeScreenAsksForLinearFiltering) {
  InstallWindowManagerLayer();
  auto* zoomed = new Screen;
  OpenWindow(zoomed);
  CVectorHandle pos("pos");
  CFloatHandle scale("scale");
  scale.SetValue(2.0f);
  zoomed->SetCameraHandles(&pos, &scale, nullptr);
  SetCurrentWindow(zoomed);
  EXPECT_FALSE(WindowLayerHasTransform());
  GetWindowManager()->SetCameraHandles(&pos, &scale, nullptr);
  EXPECT_TRUE(WindowLayerHasTransform());
  SetCurrentWindow(nullptr);
  EXPECT_TRUE(WindowLayerHasTransform());
  GetWindowManager()->SetCameraHandles(nullptr, nullptr, nullptr);
  zoomed->SetCameraHandles(nullptr, nullptr, nullptr);
  InstallWindowLayer(TWindowLayer());
}
