#pragma once
// Keyboard codes as the window messages carry them: a virtual-key code and the
// set-1 scan code (with its extended flag) of each physical key, and the character
// code page the character messages use.

#include <cstdint>
#include <string>

struct TKeyCodes {
  uint32_t virtualKey = 0;
  uint32_t scanCode = 0;
  bool extended = false;
};

// sdlScancode and sdlKeycode are the SDL_Scancode and SDL_Keycode of the key; the
// layout's key code chooses the letter, the scan code everything else.
TKeyCodes KeyCodesFor(int sdlScancode, int sdlKeycode);

// The high word of a key message's lParam (the low word is the repeat count, 1).
uint32_t KeyMessageHighWord(const TKeyCodes& codes, bool altHeld, bool wasDown, bool released);

// UTF-8 text as bytes of the Windows-1252 code page; characters that page lacks are
// dropped.
std::string Utf8ToWindows1252(const std::string& text);
