/*
 * Turns the parts of a window message into a TInputEvent and hands it to the game's hook before
 * returning. Fields a builder does not set keep the record's defaults, so code and flags are 0 for
 * mouse events.
 */
#include "engine/app/input_builders.h"

#include "engine/app/game_hooks.h"
#include "engine/app/input_event.h"
#include "platform/window/window_messages.h"

// Bits beside the scan code count too: a held left Shift repeats as 0x402A, not 0x002A, and gets
// 0.
int32_t KeyFlagsFor(uint32_t highWord) {
  switch (highWord) {
    case 0x002A: return TInputEvent::LeftShiftFirstPress;
    case 0x201C: return TInputEvent::AltEnter;
    case 0x011D: return TInputEvent::RightControl;
    default: return 0;
  }
}

void SendQuitRequest() {
  TInputEvent event;
  event.type = TInputEvent::QuitRequest;
  CallHandleInputEvent(&event);
}

void SendMouseMove(uint32_t x, uint32_t y) {
  TInputEvent event;
  event.type = TInputEvent::MouseMove;
  event.x = static_cast<int32_t>(x);
  event.y = static_cast<int32_t>(y);
  CallHandleInputEvent(&event);
}

void SendMouseButton(uint32_t x, uint32_t y, uint32_t message) {
  TInputEvent event;
  switch (message) {
    case WM_LBUTTONDOWN: event.type = TInputEvent::LeftDown; break;
    case WM_LBUTTONUP: event.type = TInputEvent::LeftUp; break;
    case WM_RBUTTONDOWN: event.type = TInputEvent::RightDown; break;
    case WM_RBUTTONUP: event.type = TInputEvent::RightUp; break;
    default: event.type = TInputEvent::MouseMove; break;
  }
  event.x = static_cast<int32_t>(x);
  event.y = static_cast<int32_t>(y);
  CallHandleInputEvent(&event);
}

void SendCharEvent(uint32_t lowWord, uint32_t highWord, uint32_t character) {
  TInputEvent event;
  event.type = TInputEvent::Character;
  // Here x and y carry the halves of lParam, not a position.
  event.x = static_cast<int32_t>(lowWord);
  event.y = static_cast<int32_t>(highWord);
  // Only the low byte survives: 0x141 becomes 0x41.
  event.code = static_cast<int32_t>(character & 0xFF);
  CallHandleInputEvent(&event);
}

// Takes the high word first, the reverse of SendCharEvent; swapped arguments would still compile.
void SendKeyEvent(uint32_t highWord, uint32_t lowWord, uint32_t key) {
  TInputEvent event;
  event.type = TInputEvent::Key;
  event.x = static_cast<int32_t>(lowWord);
  event.y = static_cast<int32_t>(highWord);
  event.code = static_cast<int32_t>(key);
  event.flags = KeyFlagsFor(highWord);
  CallHandleInputEvent(&event);
}
