/*
 * Translates between SDL's keyboard data and the values window messages carry. KeyCodesFor finds a
 * key's virtual-key and scan codes, by arithmetic for letters and by table for the rest, and
 * KeyMessageHighWord packs its result with the key's state flags. Utf8ToWindows1252 serves
 * character messages separately: it decodes one code point at a time and looks up its byte. The
 * tables are constant and no state is kept between calls.
 */
#include "platform/window/key_codes.h"

#include <SDL2/SDL.h>

#include "platform/window/window_messages.h"

namespace {

// One physical key. SDL's scancode is the search key; the other three fields are copied out as
// they stand.
struct TScancodeEntry {
  SDL_Scancode scancode;
  uint32_t virtualKey;
  uint32_t scanCode;
  // Tells apart keys that share a scan code: Home and keypad 7 are both 0x47, and only Home has
  // the flag.
  bool extended;
};

// Keys other than letters, in the US layout.
const TScancodeEntry kScancodes[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_1, '1', 0x02, false}, {SDL_SCANCODE_2, '2', 0x03, false},
    {SDL_SCANCODE_3, '3', 0x04, false}, {SDL_SCANCODE_4, '4', 0x05, false},
    {SDL_SCANCODE_5, '5', 0x06, false}, {SDL_SCANCODE_6, '6', 0x07, false},
    {SDL_SCANCODE_7, '7', 0x08, false}, {SDL_SCANCODE_8, '8', 0x09, false},
    {SDL_SCANCODE_9, '9', 0x0A, false}, {SDL_SCANCODE_0, '0', 0x0B, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1 + 0, 0x3B, false}, {SDL_SCANCODE_F2, VK_F1 + 1, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0x3D, false}, {SDL_SCANCODE_F4, VK_F1 + 3, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0x3F, false}, {SDL_SCANCODE_F6, VK_F1 + 5, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0x41, false}, {SDL_SCANCODE_F8, VK_F1 + 7, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0x43, false}, {SDL_SCANCODE_F10, VK_F1 + 9, 0x44, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0x57, false}, {SDL_SCANCODE_F12, VK_F1 + 11, 0x58, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
};

// Set-1 scan codes of the letter keys, indexed from SDL_SCANCODE_A.
const uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Windows-1252 bytes 0x80..0x9F; 0 marks a byte with no character.
const uint16_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Gives the Windows-1252 byte of a code point, or -1 when the page has none. Below 0x80 and from
// 0xA0 to 0xFF the two are equal; the rest are searched for in kHighControls, where the index is
// the offset from 0x80. U+2122 stands at index 25, so its byte is 0x99.
int Windows1252Byte(uint32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == codePoint) return 0x80 + i;
  }
  return -1;
}

}  // namespace

// A letter's scan code follows its place on the keyboard, while its virtual key follows the
// layout. On a French layout the key at the US Q position reports 'a', which gives scan code 0x10
// with virtual key 'A'.
TKeyCodes KeyCodesFor(int sdlScancode, int sdlKeycode) {
  TKeyCodes codes;
  if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
    // SDL numbers A to Z without gaps, so the difference is a valid index into the 26 entries.
    codes.scanCode = kLetterScanCodes[sdlScancode - SDL_SCANCODE_A];
    codes.virtualKey = 'A' + (sdlScancode - SDL_SCANCODE_A);
    // When the layout puts something other than a plain Latin letter here, as a Cyrillic one does,
    // the US letter of the position stays.
    if (sdlKeycode >= 'a' && sdlKeycode <= 'z') codes.virtualKey = static_cast<uint32_t>(sdlKeycode - 'a' + 'A');
    return codes;
  }
  for (const TScancodeEntry& entry : kScancodes) {
    if (entry.scancode == sdlScancode) {
      codes.virtualKey = entry.virtualKey;
      codes.scanCode = entry.scanCode;
      codes.extended = entry.extended;
      return codes;
    }
  }
  // A key in neither table comes back with both codes 0 and no extended flag.
  return codes;
}

uint32_t KeyMessageHighWord(const TKeyCodes& codes, bool altHeld, bool wasDown, bool released) {
  // Masked to one byte so that a scan code cannot spill into the flag bits added below.
  uint32_t word = codes.scanCode & 0xFF;
  if (codes.extended) word |= KEY_EXTENDED;
  if (altHeld) word |= KEY_CONTEXT;
  if (wasDown) word |= KEY_PREVIOUS_STATE;
  if (released) word |= KEY_TRANSITION;
  return word;
}

// Decodes the text sequence by sequence. Malformed input never stops the conversion: one byte is
// skipped and decoding resumes at the next, so the output can be shorter than the text but holds
// every character that could be read and mapped.
std::string Utf8ToWindows1252(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    uint32_t codePoint = lead;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      // Each mask keeps the payload bits of the lead byte; the loop below appends six more for
      // each continuation byte.
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      ++i;  // a stray continuation byte or an invalid lead
      continue;
    }
    if (length > 1) {
      // A sequence cut off by the end of the text loses its lead here, and its remaining
      // continuation bytes are then skipped as strays.
      if (i + length > text.size()) {
        ++i;
        continue;
      }
      bool valid = true;
      for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) valid = false;
        // For the euro sign, bytes E2 82 AC, the value goes from 0x02 to 0x82 to 0x20AC, which
        // maps to byte 0x80.
        codePoint = (codePoint << 6) | (next & 0x3F);
      }
      if (!valid) {
        // Steps over the lead only, because a following byte may begin a good character: in C3 41
        // the 'A' is kept.
        ++i;
        continue;
      }
    }
    i += length;
    const int byte = Windows1252Byte(codePoint);
    // Bytes from 0x80 up are negative where char is signed, so readers should go through unsigned
    // char before widening them.
    if (byte >= 0) out.push_back(static_cast<char>(byte));
  }
  return out;
}
