#include "platform/window/event_translator.h"

#include <SDL2/SDL.h>

#include "platform/window/key_codes.h"

namespace {

TLParam MouseLParam(int x, int y) {
  // Client coordinates travel as the two unsigned 16-bit words.
  return MakeLParam(static_cast<uint32_t>(x) & 0xFFFF, static_cast<uint32_t>(y) & 0xFFFF);
}

// The character a key gives by itself, for the keys whose characters SDL's text input
// does not report (Backspace, Tab, Enter, Esc), or 0.
int ControlCharacter(uint32_t virtualKey) {
  switch (virtualKey) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

// The character of a key pressed with Alt held, or 0.
int AltCharacter(const SDL_Keysym& key, uint32_t virtualKey, bool shift) {
  if (virtualKey == VK_RETURN || virtualKey == VK_BACK) return ControlCharacter(virtualKey);
  const SDL_Keycode sym = key.sym;
  if (sym >= 'a' && sym <= 'z') return shift ? sym - 'a' + 'A' : sym;
  if (sym >= 0x20 && sym < 0x7F) return sym;
  return 0;
}

}  // namespace

TWParam TEventTranslator::MouseKeys() const {
  TWParam keys = buttons_;
  if (shiftHeld_) keys |= MK_SHIFT;
  if (controlHeld_) keys |= MK_CONTROL;
  return keys;
}

void TEventTranslator::Translate(const SDL_Event& event, std::vector<TMessage>* out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event, out);
      break;
    case SDL_TEXTINPUT:
      TranslateText(event, out);
      break;
    case SDL_MOUSEMOTION:
      out->push_back({WM_MOUSEMOVE, MouseKeys(), MouseLParam(event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message = 0;
      uint32_t mask = 0;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; mask = MK_LBUTTON; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; mask = MK_RBUTTON; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; mask = MK_MBUTTON; break;
        default: return;
      }
      if (down) buttons_ |= mask; else buttons_ &= ~mask;
      out->push_back({message, MouseKeys(), MouseLParam(event.button.x, event.button.y)});
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          out->push_back({WM_CLOSE, 0, 0});
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
          out->push_back({WM_SIZE, SIZE_MAXIMIZED, 0});
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          out->push_back({WM_SIZE, SIZE_MINIMIZED, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released while another window has the focus never report their release.
          altHeld_ = altGraph_ = shiftHeld_ = controlHeld_ = false;
          buttons_ = 0;
          break;
        default:
          break;
      }
      break;
    case SDL_QUIT:  // a termination signal: ask the window to close
      out->push_back({WM_CLOSE, 0, 0});
      break;
    default:
      break;
  }
}

void TEventTranslator::TranslateKey(const SDL_Event& event, std::vector<TMessage>* out) {
  const SDL_Keysym& key = event.key.keysym;
  const bool down = event.type == SDL_KEYDOWN;
  altHeld_ = (key.mod & KMOD_ALT) != 0;
  // Right Alt alone is AltGr on many layouts: its characters come as text input.
  altGraph_ = (key.mod & KMOD_RALT) != 0 && (key.mod & KMOD_LALT) == 0;
  shiftHeld_ = (key.mod & KMOD_SHIFT) != 0;
  controlHeld_ = (key.mod & KMOD_CTRL) != 0;

  const TKeyCodes codes = KeyCodesFor(key.scancode, key.sym);
  if (codes.virtualKey == 0) return;
  const bool wasDown = !down || event.key.repeat != 0;
  // F10 is a system key by itself, as are all keys while Alt is held.
  const bool system = altHeld_ || codes.virtualKey == VK_F1 + 9;
  const TLParam lParam = MakeLParam(1, KeyMessageHighWord(codes, altHeld_, wasDown, !down));
  if (!down) {
    out->push_back({system ? WM_SYSKEYUP : WM_KEYUP, codes.virtualKey, lParam});
    return;
  }
  out->push_back({system ? WM_SYSKEYDOWN : WM_KEYDOWN, codes.virtualKey, lParam});
  lastKeyLParam_ = lParam;
  if (altHeld_) {
    const int character = AltCharacter(key, codes.virtualKey, shiftHeld_);
    const bool printable = character >= 0x20;
    if (character != 0 && !(altGraph_ && printable)) out->push_back({WM_SYSCHAR, static_cast<TWParam>(character), lParam});
  } else if (!controlHeld_) {
    const int character = ControlCharacter(codes.virtualKey);
    if (character != 0) out->push_back({WM_CHAR, static_cast<TWParam>(character), lParam});
  }
}

void TEventTranslator::TranslateText(const SDL_Event& event, std::vector<TMessage>* out) {
  if (altHeld_ && !altGraph_) return;  // the system character went out with the key
  for (const char byte : Utf8ToWindows1252(event.text.text)) {
    out->push_back({WM_CHAR, static_cast<TWParam>(static_cast<unsigned char>(byte)), lastKeyLParam_});
  }
}
