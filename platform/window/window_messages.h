#pragma once
// Window messages with the ids and parameter words of the desktop message model the
// engine was written against: the window procedure and the input records read these
// numbers, so they are kept exactly.

#include <cstdint>

using TWParam = uintptr_t;
using TLParam = intptr_t;

enum : uint32_t {
  WM_NULL = 0x0000,
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  // Our own (the application range): the test hook's close, which quits without the
  // game's question.
  WM_APP_QUIT_NOW = 0x8001,
};

// WM_SIZE wParam and WM_SYSCOMMAND commands.
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
enum : uint32_t { SC_MAXIMIZE = 0xF030 };

// Mouse-message wParam: buttons and modifier keys held.
enum : uint32_t { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };

// Bits of the high word of a key message's lParam.
enum : uint32_t {
  KEY_EXTENDED = 0x0100,
  KEY_CONTEXT = 0x2000,        // Alt was held
  KEY_PREVIOUS_STATE = 0x4000, // the key was already down (auto-repeat)
  KEY_TRANSITION = 0x8000,     // the key is being released
};

// Virtual-key codes. Letters and digits use their upper-case ASCII codes.
enum : uint32_t {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
  VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
  VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D,
  VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
  VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
};

struct TMessage {
  uint32_t message = WM_NULL;
  TWParam wParam = 0;
  TLParam lParam = 0;
};

inline constexpr TLParam MakeLParam(uint32_t low, uint32_t high) {
  return static_cast<TLParam>(static_cast<uint32_t>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16)));
}
inline constexpr uint32_t LowWord(TLParam value) { return static_cast<uint32_t>(value) & 0xFFFFu; }
inline constexpr uint32_t HighWord(TLParam value) { return (static_cast<uint32_t>(value) >> 16) & 0xFFFFu; }
