// Location events: the event lists and their XML form, entering and leaving a location,
// the dialogs that report back to the script, and the talk.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xml/xml_reads.h"
#include "tests/quest/quest_fixture.h"
#include "ui/script/script_limits.h"
#include "ui/window_fader.h"

namespace {

using quest_test::QuestTest;
using quest_test::ServiceCalls;

// The smallest location the tests load: one base view holding the entity "box", whose values also
// serve as the place where the script hooks leave their results.
constexpr char kRoom[] = R"(<VIEW name="room" type="base" tex="back"><ENTITY id="box"/></VIEW>)";

// Records the hooks the quest calls in the entity "box".
constexpr char kHooks[] =
    R"(<SCRIPT content="function OnFirstVisit(name) SetValue('box', 'visits', (GetValue('box', 'visits') or '') .. name) return 'true' end
function OnDoModal(result) SetValue('box', 'modal', GetValue('box', 'modal') .. result .. ';') return 'true' end"/>)";

// Flattens each event to "type:first parameter", so that one comparison checks type, parameter and
// order. An event without parameters ends in a bare colon, as in "ModalText:".
std::vector<std::string> Types(const std::vector<TEvent>& events) {
  std::vector<std::string> types;
  for (const TEvent& event : events) types.push_back(event.type + ":" + event.Param(0));
  return types;
}

// Follows one manager through loading, firing and saving. The handler queues an event while the
// list is being fired, which must neither run that event again in the same firing nor lose it.
TEST(EventManager, XmlFormPendingLastAndReQueuedEventsWaitForTheNextFiring) {
  std::vector<std::string> fired;
  // The handler needs the manager that is constructed with it, so it captures this pointer by
  // reference. The pointer has to be set before the first Fire.
  CEventManager* self = nullptr;
  CEventManager events([&](const TEvent& event) {
    fired.push_back(event.type);
    // A handler that queues its event again, as a message waiting for the quest does.
    if (event.type == "ModalText") self->AddScriptEvent(event, false);
  });
  self = &events;
  TXmlNode source("EVENT_MANAGER");
  TXmlNode* openers = source.AddChild("OPENERS");
  TXmlNode* film = openers->AddChild("EVENT");
  film->SetAttribute("type", "ShowFilm");
  film->AddChild("PARAM")->SetAttribute("value", "movie1");
  openers->AddChild("EVENT")->SetAttribute("type", "ModalText");
  source.AddChild("CLOSERS")->AddChild("EVENT")->SetAttribute("type", "Unknown");
  source.FlushChildren();
  events.Load(source);
  // Loading keeps document order and does not check the type: the closer "Unknown" is kept like
  // any other event.
  EXPECT_EQ(Types(events.Openers()), (std::vector<std::string>{"ShowFilm:movie1", "ModalText:"}));
  EXPECT_EQ(Types(events.Closers()), std::vector<std::string>{"Unknown:"});

  // The argument false picks the openers. The closer stays in its list and is still there after
  // the reload below.
  events.Fire(false);
  EXPECT_EQ(fired, (std::vector<std::string>{"ShowFilm", "ModalText"}));
  // "ShowFilm" was used up by the firing. "ModalText" is here only because the handler put it
  // back, and it was fired just once.
  EXPECT_EQ(Types(events.Openers()), std::vector<std::string>{"ModalText:"});

  TEvent pending("CompleteQuest");
  pending.parameters.push_back("done");
  events.SetPending(pending);
  TXmlNode saved("EVENT_MANAGER");
  events.Save(saved);
  saved.FlushChildren();
  // No handler is needed, because this manager is only loaded and read, never fired.
  CEventManager reloaded(nullptr);
  reloaded.Load(saved);
  EXPECT_EQ(Types(reloaded.Openers()), (std::vector<std::string>{"ModalText:", "CompleteQuest:done"}));
  EXPECT_EQ(Types(reloaded.Closers()), std::vector<std::string>{"Unknown:"});
}

// A full opener list takes no script's event more but still the game's own; it is saved
// with the pending event after it, the reload keeps them all, and a damaged save longer
// than that is cut.
TEST(EventManager, AFullOpenerListReadsBackWithTheGamesOwnAndThePendingEventAndNoMore) {
  CEventManager events(nullptr);
  // Fills the openers exactly to the cap, so the next script event is the first one refused.
  for (size_t i = 0; i < kScriptQueueItemCap; ++i) ASSERT_TRUE(events.AddScriptEvent(TEvent("ShowFilm"), false));
  EXPECT_FALSE(events.AddScriptEvent(TEvent("ShowFilm"), false));
  events.AddEvent(TEvent("ShowResult"), false);
  events.SetPending(TEvent("CompleteQuest"));
  TXmlNode saved("EVENT_MANAGER");
  events.Save(saved);
  saved.FlushChildren();
  CEventManager reloaded(nullptr);
  reloaded.Load(saved);
  // The cap's worth of script events, plus "ShowResult" at index kScriptQueueItemCap, plus the
  // pending event behind it.
  ASSERT_EQ(reloaded.Openers().size(), kScriptQueueItemCap + 2);
  EXPECT_EQ(reloaded.Openers()[kScriptQueueItemCap].type, "ShowResult");
  EXPECT_EQ(reloaded.Openers().back().type, "CompleteQuest");

  TXmlNode forged("EVENT_MANAGER");
  TXmlNode* openers = forged.AddChild("OPENERS");
  // Ten events over the cap is more than either list accepts, so both limits are put to the test.
  for (size_t i = 0; i < kScriptQueueItemCap + 10; ++i) openers->AddChild("EVENT")->SetAttribute("type", "ShowFilm");
  TXmlNode* closers = forged.AddChild("CLOSERS");
  for (size_t i = 0; i < kScriptQueueItemCap + 10; ++i) closers->AddChild("EVENT")->SetAttribute("type", "ShowFilm");
  forged.FlushChildren();
  CEventManager cut(nullptr);
  cut.Load(forged);
  // Openers have two places above the cap, which a legitimate save can fill as shown above.
  // Closers get no such extra room.
  EXPECT_EQ(cut.Openers().size(), kScriptQueueItemCap + 2);
  EXPECT_EQ(cut.Closers().size(), kScriptQueueItemCap);
}

TEST_F(QuestTest, EnteringRunsTheFirstVisitOnceFiresTheOpenersAndRemembersTheLocation) {
  LoadLocation("test", std::string(kRoom) + kHooks + R"(<EVENT_MANAGER><OPENERS>
  <EVENT type="QuestTalk"><PARAM value="hello"/></EVENT></OPENERS></EVENT_MANAGER>)");
  CQuest& quest = Open();
  quest.EnterLocation();
  quest.EnterLocation();
  // The hook appends the location's name to the value, so a second run of it would read
  // "testtest".
  EXPECT_EQ(quest.GetValue("box", "visits"), "test");
  EXPECT_EQ(settings_.GetUserString("test_visted", ""), "1");
  EXPECT_EQ(settings_.GetUserString("active_quest", ""), "test");
  EXPECT_TRUE(ServiceCalls().empty());
  EXPECT_EQ(Said(), "hello");
  EXPECT_TRUE(quest.Events().Openers().empty());
}

// Lines queued with "close" wait as closers. The first leave spends itself on firing them, and
// only a leave that finds none left goes to the map.
TEST_F(QuestTest, ClosersFireAndKeepTheLocationOpenTheSecondLeaveGoes) {
  CQuest& quest = LoadLocation("test", kRoom);
  quest.QuestTalk("one", "close", "");
  quest.QuestTalk("two", "close", "2");
  // The mode "later" is neither immediate nor "close": the line is not said now, nor does it turn
  // up when the closers fire.
  quest.QuestTalk("dropped", "later", "");
  EXPECT_EQ(Said(), "");
  quest.LeaveLocation();
  EXPECT_EQ(Said(), "two");  // "one" first, then "two" in its place
  EXPECT_TRUE(ServiceCalls().empty());
  quest.LeaveLocation();
  EXPECT_EQ(ServiceCalls().back(), "leave:test");
  // The default "x" tells a stored empty value from a missing key.
  EXPECT_EQ(settings_.GetUserString("active_quest", "x"), "");
}

TEST_F(QuestTest, AFadedMessageReportsItsTextOnceAndASaveMeanwhileKeepsItAsTheLastOpener) {
  LoadLocation("test", std::string(kRoom) + kHooks);
  CQuest& quest = Open();
  quest.ModalTextMessage("hello", "");
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(fader, nullptr);
  // While the message is on screen its event is held as pending, and that is what the save below
  // writes into the openers.
  EXPECT_EQ(quest.Events().GetPending().type, "ModalText");

  TXmlNode saved("QUEST");
  quest.SaveQuest(saved);
  saved.FlushChildren();
  CEventManager reloaded(nullptr);
  for (TXmlNode& child : ChildElements(saved, "EVENT_MANAGER")) reloaded.Load(child);
  EXPECT_EQ(Types(reloaded.Openers()), std::vector<std::string>{"ModalText:hello"});

  // Twenty frames of 0.05 make one second on screen before the hide is asked for. The loop after
  // it allows up to two seconds and stops once the fader is gone.
  for (int frame = 0; frame < 20; ++frame) GetWindowManager()->Update(0.05f);
  fader->RequestHide();
  for (int frame = 0; frame < 40 && GetTopFader(); ++frame) GetWindowManager()->Update(0.05f);
  EXPECT_EQ(GetTopFader(), nullptr);
  // The hook adds a ";" after each report, so a repeated one would read "hello;hello;".
  EXPECT_EQ(quest.GetValue("box", "modal"), "hello;");
  // With the report made the event is no longer pending, so a later save would not bring the
  // message back.
  EXPECT_TRUE(quest.Events().GetPending().type.empty());

  // A fader without a named pop-up (a pause menu) closes without a report.
  auto* menu = new TWindowFader("effects/window.xml", "effects/fade.xml");
  menu->AddWrapped(new TWindow);
  menu->Show();
  for (int frame = 0; frame < 20; ++frame) GetWindowManager()->Update(0.05f);
  menu->RequestHide();
  for (int frame = 0; frame < 40 && GetTopFader(); ++frame) GetWindowManager()->Update(0.05f);
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_EQ(quest.GetValue("box", "modal"), "hello;");
}

TEST_F(QuestTest, AMessageWhileSomethingCoversTheQuestWaitsAndItsOpenerFiringEnds) {
  CQuest& quest = LoadLocation("test", kRoom);  // not on screen
  quest.ModalTextMessage("later", "");
  EXPECT_EQ(Types(quest.Events().Openers()), std::vector<std::string>{"ModalText:later"});
  EXPECT_EQ(GetTopFader(), nullptr);
  // Entering while still covered queues it again, for the next entering: no loop.
  quest.EnterLocation();
  // Still a single entry: the firing took the old one out and the covered quest put one back.
  EXPECT_EQ(Types(quest.Events().Openers()), std::vector<std::string>{"ModalText:later"});
}

TEST_F(QuestTest, TheActorShowsInTheNextMessageOnly) {
  TQuestServices services{};
  // Records text and portrait in place of opening a window. Returning null means no fader covers
  // the quest, so the second message is asked for at once instead of being queued.
  services.openModalText = [](CQuest*, const std::string& text, const std::string& portrait) -> TWindowFader* {
    ServiceCalls().push_back(text + "|" + portrait);
    return nullptr;
  };
  InstallQuestServices(services);
  LoadLocation("test", kRoom);
  CQuest& quest = Open();
  quest.SetActor("uncle_face");
  quest.ModalTextMessage("one", "");
  quest.ModalTextMessage("two", "");
  // The first message uses up the actor, and the second falls back to the portrait "candy".
  EXPECT_EQ(ServiceCalls(), (std::vector<std::string>{"one|uncle_face", "two|candy"}));
}

TEST_F(QuestTest, WhileTheQuestClosesAMessageIsOnlyPendingAndTalkIsSilent) {
  LoadLocation("test", kRoom);
  CQuest& quest = Open();
  quest.BeginTeardown();
  quest.ModalTextMessage("bye", "");
  quest.QuestTalk("bye", "", "");
  // The event is recorded although nothing is shown, so a save made now would still carry the
  // message as an opener.
  EXPECT_EQ(quest.Events().GetPending().type, "ModalText");
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_TRUE(ServiceCalls().empty());
  EXPECT_EQ(Said(), "");
}

// A line a delayed action asks for is said when the save finishes the action: it does
// not wait in the saved openers for the next entering.
TEST_F(QuestTest, ALineSaidAsTheSaveFinishesADelayedActionIsSaidNow) {
  LoadLocation("test", std::string(kRoom) + R"(<SCRIPT content=""/>)");
  CQuest& quest = Open();
  // No frame is updated in this test, so the delay cannot run out by itself: only the save can
  // bring the action about.
  quest.DelayAction("5", "QuestTalk('later', '', '')");
  quest.SaveQuest();
  EXPECT_TRUE(quest.Events().Openers().empty());
  EXPECT_EQ(Said(), "later");
}

TEST_F(QuestTest, PanelAndMenuCommands) {
  LoadLocation("test", kRoom);
  CQuest& quest = Open();
  // The manager destroys a closed window, so the test watches it through a safe pointer instead of
  // touching the reference.
  TSafePointer<TWindow*> watch(&quest);
  quest.OnCommand("hint");  // nothing to pick or apply: no marker
  quest.OnCommand("other");
  EXPECT_TRUE(ServiceCalls().empty());
  quest.OnCommand("menu");
  EXPECT_EQ(ServiceCalls(), std::vector<std::string>{"menu:test"});
  quest.OnMenuCommand("options");
  // Closing takes effect in the manager's update, so each menu command is followed by one before
  // the pointer is checked.
  GetWindowManager()->Update(0.01f);
  EXPECT_TRUE(watch.IsSet());
  quest.OnMenuCommand("mainmenu");
  GetWindowManager()->Update(0.01f);
  // From here on the reference is dangling and must not be used. Open() released the fixture's own
  // pointer, so TearDown does not delete the quest a second time.
  EXPECT_TRUE(watch.IsNull());
}

}  // namespace
