// The map script in real Lua: its eleven functions, the when-argument, the hooks, the
// tutorial question and the purchase dialog's answer.

#include <gtest/gtest.h>

#include "anim/core/engine_access.h"
#include "anim/models/text_model.h"
#include "engine/app/window_layer.h"
#include "engine/xml/xml_node.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/map/buy_rest.h"
#include "tests/anim/localised.h"
#include "tests/screens/map/world_map_fixture.h"
#include "tests/support/test_support.h"
#include "ui/script/script_limits.h"
#include "ui/window_fader.h"

namespace map_test {
namespace {

// A script that records every hook call as SetStr("calls", ...).
const char* kRecorder = R"lua(<SCRIPT>calls = ""
function Record(name, a, b) calls = calls .. name .. "(" .. (a or "nil") .. "," .. (b or "nil") .. ")" SetStr("calls", calls) end
function OnDoModal(a, b) Record("OnDoModal", a, b) end
function Grand(a, b) Record("Grand", a, b) return "true" end</SCRIPT>)lua";

TEST_F(WorldMapTest, RegistersTheElevenFunctions) {
  WriteMap("");
  Build();
  std::string script = "local found = 0 ";  // the script's Lua has no type()
  for (const char* name : {"ShowFilm", "ShowResult", "SetValue", "SetStr", "GetValue", "News", "ModalTextMessage",
                           "SetActor", "LoadMap", "IsCompleted", "RunWindow"})
    script += std::string("if ") + name + " then found = found + 1 end ";
  RunMapScript(map_, script + "SetStr('found', '' .. found)");
  EXPECT_EQ(settings_.GetUserString("found", ""), "11");
}

TEST_F(WorldMapTest, TheWhenArgumentQueuesOpensCloseOrDrops) {
  WriteMap("");
  Build();
  struct Case {
    const char* call;
    size_t openers, closers;
  };
  for (const Case& c : {Case{R"(ShowFilm("f", "", "open"))", 1, 0}, Case{R"(ShowFilm("f", "s", "close"))", 0, 1},
                        Case{R"(ShowResult("joe", "open"))", 1, 0}, Case{R"(ShowResult("joe", "close"))", 0, 0},
                        // one waiting report per restaurant, however many days asked for it
                        Case{R"(ShowResult("joe", "open") ShowResult("joe", "open"))", 1, 0},
                        Case{R"(ShowResult("joe", "open") ShowResult("maldives", "open"))", 2, 0},
                        Case{R"(News("h", "t", "", "close"))", 0, 1}, Case{R"(ModalTextMessage("m", "later"))", 0, 0},
                        Case{R"(RunWindow("tutor", "open"))", 1, 0}, Case{R"(RunWindow("tutor", "close"))", 0, 0}}) {
    delete map_;  // its save would carry the last case's events over
    map_ = nullptr;
    const std::vector<uint8_t> none = TXmlNode("EVENT_MANAGER").CopyOut();
    settings_.SetUserBinary("brooklin_events", static_cast<uint32_t>(none.size()), none.data());
    Build();
    RunMapScript(map_, c.call);
    EXPECT_EQ(map_->Events().Openers().size(), c.openers) << c.call;
    EXPECT_EQ(map_->Events().Closers().size(), c.closers) << c.call;
  }
}

// A script that stores a 4 MB string again and again, for a location or in the player's
// section, ends as a logged script error at the storage cap; nothing after it runs.
// (Building a bigger string spends most of the budget, which then ends the script.)
TEST_F(WorldMapTest, StoringPastTheScriptCapEndsTheScriptCall) {
  WriteMap(Marker("LOCATION", "joe", "joe"));
  Build();
  const std::string bomb = "local s = 'x' for n = 1, 22 do s = s .. s end ";
  struct Case {
    const char* store;
    const char* refusal;
  };
  for (const Case& c : {Case{"SetValue('joe', 'k' .. i, s)", "over its cap"},
                        Case{"SetStr('k' .. i, s)", "the player's file would take"}}) {
    SCOPED_TRACE(c.store);
    testing_support::LogCapture log;
    RunMapScript(map_, bomb + "for i = 1, 1000 do " + c.store + " end SetStr('after', 'reached')");
    EXPECT_TRUE(log.Contains(c.refusal));
    EXPECT_EQ(settings_.GetUserString("after", ""), "");
  }
  EXPECT_LE(Find("joe")->StoredValueBytes(), kScriptStoredValueCap);
  EXPECT_EQ(Find("joe")->GetValue("k1"), "");
  EXPECT_EQ(settings_.GetUserString("k1", ""), "");
  RunMapScript(map_, "SetValue('joe', 'small', 'kept') SetStr('small', 'kept')");
  EXPECT_EQ(Find("joe")->GetValue("small"), "kept");
  EXPECT_EQ(settings_.GetUserString("small", ""), "kept");
}

// Mends: a script's "set_owner" became a second owner record of the player's file, and
// its "str_val_list" replaced the list of the values that keep backups.
TEST_F(WorldMapTest, TheSavesOwnKeysAreRefusedToScripts) {
  WriteMap("");
  Build();
  settings_.SetUserString("money", "100");
  settings_.SetUserString("after", "waiting");
  const std::string listed = settings_.GetUserString("str_val_list", "");
  for (const char* key : {"set_owner", "set_check", "str_val_list", "save", "money_backup", "a;b"}) {
    SCOPED_TRACE(key);
    testing_support::LogCapture log;
    const std::string before = settings_.GetUserString(key, "");
    settings_.SetUserString("after", "waiting");
    RunMapScript(map_, std::string("SetStr('") + key + "', 'Mallory') SetStr('after', 'reached')");
    EXPECT_TRUE(log.Contains(std::string("SetStr('") + key + "') refused"));
    EXPECT_EQ(settings_.GetUserString(key, ""), before);
    EXPECT_EQ(settings_.GetUserString("after", ""), "reached");  // only the refused call is dropped
  }
  EXPECT_EQ(settings_.GetUserString("str_val_list", ""), listed);
}

// Mends: the refusal of a key holding a NUL was logged cut at the NUL ("SetStr('k')"),
// as if the save kept that key for itself.
TEST_F(WorldMapTest, AKeyHoldingANulIsRefusedAndLoggedWhole) {
  WriteMap("");
  Build();
  testing_support::LogCapture log;
  RunMapScript(map_, "SetStr('k\\0x', 'v') SetStr('after', 'reached')");
  EXPECT_TRUE(log.Contains("SetStr('k\\0x') refused")) << testing::PrintToString(log.errors());
  EXPECT_TRUE(log.Contains("NUL")) << testing::PrintToString(log.errors());
  EXPECT_FALSE(log.Contains("keeps that key for itself"));
  EXPECT_EQ(settings_.GetUserString(std::string("k\0x", 3), "none"), "none");
  EXPECT_EQ(settings_.GetUserString("after", ""), "reached");
}

// What scripts store in the player's file is bounded in total, with each record's
// overhead and backup, and what earlier starts stored counts.
// Mends: the cap was counted per map object without the overhead, so a script writing
// new keys at every start grew the file by megabytes each time.
TEST_F(WorldMapTest, ScriptValuesKeepThePlayersFileWithinItsCapStartAfterStart) {
  WriteMap("");
  Build();
  settings_.BackupUserValues();  // as the game save does
  const size_t gameOwn = settings_.UserFileBytes();
  size_t bytes = 0;
  for (const char* start : {"first", "second", "third"}) {
    SCOPED_TRACE(start);
    Build();  // each start makes its map anew
    testing_support::LogCapture log;
    RunMapScript(map_, std::string("for i = 1, 100000 do SetStr('") + start + "_' .. i, 'v') end");
    size_t refusals = 0;
    for (const std::string& line : log.errors())
      refusals += line.find("the player's file would take") != std::string::npos;
    EXPECT_EQ(refusals, 1u) << "one line for the run's refused stores";
    settings_.BackupUserValues();
    EXPECT_LE(settings_.UserFileBytes(), kMaxUserFileBytes + gameOwn);
    if (bytes) EXPECT_EQ(settings_.UserFileBytes(), bytes);
    bytes = settings_.UserFileBytes();
  }
}

TEST_F(WorldMapTest, HooksLeaveOutEmptyArgumentsAndAnswerTrueOnlyForTrue) {
  WriteMap(kRecorder);
  Build();
  EXPECT_FALSE(map_->CallHook("OnDoModal", "", "second"));
  EXPECT_TRUE(map_->CallHook("Grand", "", ""));
  EXPECT_FALSE(map_->CallHook("OnFirstVisit", "0", ""));  // not defined: not called
  EXPECT_EQ(settings_.GetUserString("calls", ""), "OnDoModal(second,nil)Grand(nil,nil)");
}

TEST_F(WorldMapTest, TheActorShowsInTheNextMessageOnly) {
  WriteMap("");
  Build();
  OpenMapWindow();
  RunMapScript(map_, R"(SetActor("chef") ModalTextMessage("one"))");
  EXPECT_EQ(map_->GetActor(), "candy");
  auto* first = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->FindWindow("popup"), nullptr);
  EXPECT_EQ(map_->Events().GetPending().Param(0), "one");
}

TEST_F(WorldMapTest, ATutorialRefusedLeavesTheSwitchAndReportsTheDialog) {
  WriteMap(kRecorder);
  Build();
  OpenMapWindow();
  progress_->mAllowTutor = false;
  map_->RunWindow("tutor", "");
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(fader, nullptr);
  auto* confirm = CastByTag<CConfirmMenu>(fader->FindWindow("popup"));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetPopupId(), "tutorconfirm");
  EXPECT_TRUE(map_->Events().GetPending().type.empty());
  for (int i = 0; i < 20; ++i) GetWindowManager()->Update(0.05f);  // the dialog comes in
  confirm->OnButton("no");
  // The map's update closes the faded-out dialog and tells the script.
  for (int i = 0; i < 200 && GetTopFader(); ++i) GetWindowManager()->Update(0.05f);
  EXPECT_EQ(GetTopFader(), nullptr) << fader->IsHideRequested() << fader->IsFinished() << (GetTopWindow() == map_);
  EXPECT_FALSE(progress_->mAllowTutor);
  EXPECT_EQ(settings_.GetUserString("calls", ""), "OnDoModal(tutorconfirm,nil)");
  EXPECT_TRUE(map_->OnTutorConfirm("yes"));
  EXPECT_TRUE(progress_->mAllowTutor);
}

TEST_F(WorldMapTest, TheBuyDialogGraysOutAShortPurseAndAcceptsOneBuy) {
  anim_test::Localised strings(Assets(), "money_template", "$#d");
  WriteMap(std::string(kRecorder) + Marker("LOCATION", "joe", "joe"));
  Build();
  OpenMapWindow();
  progress_->mMoney = 1200.0f;
  map_->ShowBuyDialog("joe", "joe_buy", "1500");
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(fader, nullptr);
  auto* dialog = CastByTag<CBuyRest>(fader->FindWindow("popup"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->GetBuyButton()->IsDisabled());
  auto* money = CastByTag<CText>(dialog->GetAnimator().GetModel("money"));
  auto* price = CastByTag<CText>(dialog->GetAnimator().GetModel("price"));
  ASSERT_NE(money, nullptr);
  ASSERT_NE(price, nullptr);
  EXPECT_NE(money->GetText().find("1200"), std::string::npos) << money->GetText();
  EXPECT_EQ(price->Style().colour, 0xFFFF0000u);

  progress_->mMoney = 2000.0f;
  dialog->OnButton("buy");
  dialog->OnButton("buy");  // a second buy is ignored
  EXPECT_EQ(progress_->mMoney, 500.0f);
  EXPECT_EQ(dialog->GetPopupId(), "joe_buy:buy");
}

TEST_F(WorldMapTest, TheBuyDialogDrawsFromTheGlobalPoolAndNeverPaysTheBuyer) {
  WriteMap(Marker("LOCATION", "joe", "joe"));
  Build();
  OpenMapWindow();
  progress_->mMoney = 500.0f;
  map_->ShowBuyDialog("joe", "joe_buy", "-700");
  auto* dialog = CastByTag<CBuyRest>(CastByTag<TWindowFader>(GetTopFader())->FindWindow("popup"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetAnimator().GetTexturePool(), GlobalTexturePool());
  // Mends: a negative price, which the price rule gives, would pay the player for buying.
  dialog->OnButton("buy");
  EXPECT_EQ(progress_->mMoney, 500.0f);
}

// Mends: with no marker or window to zoom into, the bought dialog swallowed every click
// and never closed.
TEST_F(WorldMapTest, ABoughtDialogWithNothingToOpenClosesAndReportsOnce) {
  WriteMap(std::string(kRecorder) + Marker("QUEST", "uncle", "uncle"));
  Build();
  OpenMapWindow();
  progress_->mMoney = 2000.0f;
  std::string heard;                                     // the script's record of its hook calls grows case by case
  for (const char* restaurant : {"western", "uncle"}) {  // no marker; a marker with no window
    SCOPED_TRACE(restaurant);
    map_->ShowBuyDialog(restaurant, std::string(restaurant) + "_buy", "100");
    auto* dialog = CastByTag<CBuyRest>(CastByTag<TWindowFader>(GetTopFader())->FindWindow("popup"));
    ASSERT_NE(dialog, nullptr);
    dialog->OnButton("buy");
    for (int i = 0; i < 400 && GetTopFader(); ++i) GetWindowManager()->Update(0.05f);
    EXPECT_EQ(GetTopFader(), nullptr);
    heard += "OnDoModal(" + std::string(restaurant) + "_buy:buy,nil)";
    EXPECT_EQ(settings_.GetUserString("calls", ""), heard);
  }
}

}  // namespace
}  // namespace map_test
