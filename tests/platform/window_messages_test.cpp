/*
 * Checks the path from SDL events to window messages, the queue those messages wait in, and the
 * life of the main window beside the render device. The translator tests build SDL events by hand
 * and compare the messages that come out, so they need no window. The queue, the main window and
 * the device are shared by the whole process: queue tests clear the queue first, and window tests
 * destroy what they made before shutting video down.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gpu_device.h"
#include "platform/window/event_translator.h"
#include "platform/window/key_codes.h"
#include "platform/window/main_window.h"

namespace {

SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event holds a fixed array, so longer text is cut to fit and still ends in a zero byte.
  SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
  return event;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// One translator takes the whole list, because later messages depend on earlier events: a held
// button, or the key that a text input belongs to. Each call starts with a new one, so no state
// leaks between cases.
std::vector<TMessage> Translate(const std::vector<SDL_Event>& events) {
  TEventTranslator translator;
  std::vector<TMessage> out;
  for (const SDL_Event& event : events) translator.Translate(event, &out);
  return out;
}

struct Expected {
  uint32_t message;
  TWParam wParam;
  // The high word of lParam: the scan code in the low byte, then 0x0100 for an extended key,
  // 0x2000 for Alt held, 0x4000 for a key that was already down and 0x8000 for a release.
  // Releasing Enter (0x1C) with Alt held gives 0x8000 + 0x4000 + 0x2000 + 0x1C = 0xE01C.
  uint32_t high;
};

void ExpectMessages(const std::vector<TMessage>& actual, const std::vector<Expected>& expected) {
  // Stops this helper before the loop could index past the shorter list.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].message, expected[i].message);
    EXPECT_EQ(actual[i].wParam, expected[i].wParam);
    EXPECT_EQ(HighWord(actual[i].lParam), expected[i].high);
    EXPECT_EQ(LowWord(actual[i].lParam), 1u);  // repeat count
  }
}

}  // namespace

TEST(EventTranslator, KeyMessagesCarryScanCodeAndStateBits) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Expected> expected;
  };
  // A character message carries the same high word as its key press. The text event for "a" has no
  // scan code of its own, so the 0x1E in its WM_CHAR must be remembered from the key before it.
  // With Alt held the character is made from the key press itself, and letting the text input
  // through would give it twice.
  const std::vector<Case> cases = {
      {"left shift, first press then auto-repeat",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
        Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 1)},
       {{WM_KEYDOWN, VK_SHIFT, 0x002A}, {WM_KEYDOWN, VK_SHIFT, 0x402A}}},
      {"right ctrl is extended",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL)},
       {{WM_KEYDOWN, VK_CONTROL, 0x011D}}},
      {"alt+enter: a system key and exactly one system character",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
        Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
        Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)},
       {{WM_SYSKEYDOWN, VK_MENU, 0x2038},
        {WM_SYSKEYDOWN, VK_RETURN, 0x201C},
        {WM_SYSCHAR, 13, 0x201C},
        {WM_SYSKEYUP, VK_RETURN, 0xE01C}}},
      {"enter, tab, backspace and escape give characters",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN), Key(SDL_KEYDOWN, SDL_SCANCODE_TAB, SDLK_TAB),
        Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
        Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
       {{WM_KEYDOWN, VK_RETURN, 0x1C}, {WM_CHAR, 13, 0x1C},
        {WM_KEYDOWN, VK_TAB, 0x0F}, {WM_CHAR, 9, 0x0F},
        {WM_KEYDOWN, VK_BACK, 0x0E}, {WM_CHAR, 8, 0x0E},
        {WM_KEYDOWN, VK_ESCAPE, 0x01}, {WM_CHAR, 27, 0x01}}},
      {"a letter: the key, then its character from the text input",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a), Text("a"), Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a)},
       {{WM_KEYDOWN, 'A', 0x1E}, {WM_CHAR, 'a', 0x1E}, {WM_KEYUP, 'A', 0xC01E}}},
      {"alt+letter is a system character and its text input is dropped",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_F, SDLK_f, KMOD_LALT), Text("f")},
       {{WM_SYSKEYDOWN, 'F', 0x2021}, {WM_SYSCHAR, 'f', 0x2021}}},
      {"the arrow keys are extended",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT)},
       {{WM_KEYDOWN, VK_LEFT, 0x014B}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectMessages(Translate(c.events), c.expected);
  }
}

TEST(EventTranslator, MouseAndWindowEvents) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 700;
  motion.motion.y = 500;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // No button state is written into the motion event, so its MK_LBUTTON can come only from the
  // press before it.
  const std::vector<TMessage> out = Translate({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), motion,
                                               Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21),
                                               Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2),
                                               Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2), close});
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(out[0].lParam, MakeLParam(10, 20));
  EXPECT_EQ(out[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(out[1].wParam, MK_LBUTTON);  // the left button is still held
  EXPECT_EQ(out[1].lParam, MakeLParam(700, 500));
  EXPECT_EQ(out[2].message, WM_LBUTTONUP);
  EXPECT_EQ(out[3].message, WM_RBUTTONDOWN);
  EXPECT_EQ(out[4].message, WM_RBUTTONUP);
  EXPECT_EQ(out[5].message, WM_CLOSE);
}

TEST(KeyCodes, TextBecomesWindows1252Bytes) {
  EXPECT_EQ(Utf8ToWindows1252("abc"), "abc");
  // U+00E9 has the same value in Windows-1252, while the euro sign (U+20AC) and œ (U+0153) sit at
  // bytes unrelated to their code points and need a mapping.
  EXPECT_EQ(Utf8ToWindows1252("\xC3\xA9"), "\xE9");           // é
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x82\xAC"), "\x80");       // euro sign
  EXPECT_EQ(Utf8ToWindows1252("\xC5\x93"), "\x9C");           // œ
  EXPECT_EQ(Utf8ToWindows1252("\xE4\xB8\xAD" "x"), "x");      // no byte for it: dropped
  // All four bytes are consumed as one character, so none of them comes out as a stray byte.
  EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80"), "");       // outside the basic plane
  // The lead byte announces one more byte, so the end of the text must be noticed before that byte
  // is used.
  EXPECT_EQ(Utf8ToWindows1252("\xC3"), "");                   // truncated sequence
  EXPECT_EQ(Utf8ToWindows1252("\x80z\xFF"), "z");             // stray bytes
}

TEST(MessageQueue, PostedMessagesComeOutInOrderThenNone) {
  ClearWindowMessages();
  PostWindowMessage(WM_CLOSE, 0, 0);
  PostQuitMessage(0);
  TMessage message;
  ASSERT_TRUE(PeekWindowMessage(&message));
  EXPECT_EQ(message.message, WM_CLOSE);
  ASSERT_TRUE(PeekWindowMessage(&message));
  // The quit request waits its turn behind the close and is returned like an ordinary message,
  // with a true result.
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_FALSE(PeekWindowMessage(&message));
}

// After a mode switch the waiting pointer input is dropped; a click's release goes with
// its press (alone it pressed whatever lay under its old point), while a release whose
// press came before the switch stays to end its drag, and keys stay.
TEST(MessageQueue, ASwitchDropsWaitingClicksWholeAndKeepsKeysAndEarlierPressesRelease) {
  ClearWindowMessages();
  PostWindowMessage(WM_RBUTTONUP, 0, 0);  // its press came before the switch
  PostWindowMessage(WM_MOUSEMOVE, 0, 0);
  PostWindowMessage(WM_LBUTTONDOWN, 0, 0);
  PostWindowMessage(WM_KEYDOWN, 13, 0);
  PostWindowMessage(WM_LBUTTONUP, 0, 0);
  // Five messages wait. The move goes, and so do the left press and its release, although a key
  // stands between them. The right release has no press in the queue, so it stays, and the two
  // survivors keep their order.
  DiscardWaitingPointerPresses();
  TMessage message;
  ASSERT_TRUE(PeekWindowMessage(&message));
  EXPECT_EQ(message.message, WM_RBUTTONUP);
  ASSERT_TRUE(PeekWindowMessage(&message));
  EXPECT_EQ(message.message, WM_KEYDOWN);
  EXPECT_FALSE(PeekWindowMessage(&message));
}

// The hook's close quits without the game's confirmation (its own message).
TEST(MessageQueue, QuitHookPostsOneCloseRequestAfterTheFrames) {
  ClearWindowMessages();
  SetQuitAfterFrames(3);
  TMessage message;
  // Each peek at the empty queue counts as a frame: with 3 set, two find nothing and the third
  // brings the request.
  EXPECT_FALSE(PeekWindowMessage(&message));
  EXPECT_FALSE(PeekWindowMessage(&message));
  ASSERT_TRUE(PeekWindowMessage(&message));
  EXPECT_EQ(message.message, WM_APP_QUIT_NOW);
  // The request must not repeat once it has been delivered.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(PeekWindowMessage(&message));
  SetQuitAfterFrames(0);
}

TEST(MainWindow, HeadlessWindowIsForegroundUnlessOverridden) {
  ASSERT_TRUE(InitPlatformVideo());
  TWindowHandle window = CreatePlatformWindow("test", TWindowPlacement{}, DefaultWindowProc);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetPlatformWindow(), window);
  // Only one main window may exist at a time, so a second is refused while the first lives.
  EXPECT_EQ(CreatePlatformWindow("second", TWindowPlacement{}, DefaultWindowProc), nullptr);
  int width = 0, height = 0;
  GetPlatformWindowClientSize(window, &width, &height);
  // A default placement gives a client area of 1024 by 768.
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_TRUE(IsForegroundWindow(window));
  SetForegroundOverride(0);
  EXPECT_FALSE(IsForegroundWindow(window));
  // Takes the override away again, so that later tests get the window's real state.
  SetForegroundOverride(-1);

  DestroyPlatformWindow(window);
  EXPECT_EQ(GetPlatformWindow(), nullptr);
  ShutdownPlatformVideo();
}

// The render device once kept drawing into the destroyed main window: every device made
// later in the same process failed ("Invalid window").
TEST(MainWindow, ADeviceMadeAfterTheWindowIsGoneGetsAWindowOfItsOwn) {
  ASSERT_TRUE(InitPlatformVideo());
  // Made before any main window exists, this device also shows whether OpenGL works here. Once it
  // has, a later failure cannot be put down to the machine, so the checks below fail the test
  // instead of skipping it.
  if (!GpuCreateDevice()) GTEST_SKIP() << "no OpenGL 3.3 here";
  GpuDestroyDevice();
  TWindowHandle window = CreatePlatformWindow("test", TWindowPlacement{}, DefaultWindowProc);
  ASSERT_NE(window, nullptr);
  // This device is made while the main window exists, and it is destroyed before that window.
  ASSERT_TRUE(GpuCreateDevice());
  GpuDestroyDevice();
  DestroyPlatformWindow(window);
  // The main window is gone by now, so success means that the device did not hold on to the old
  // handle.
  EXPECT_TRUE(GpuCreateDevice());
  GpuDestroyDevice();
  ShutdownPlatformVideo();
}
