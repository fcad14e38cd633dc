#pragma once
// Turns SDL events into window messages: key messages with their lParam words,
// character messages in Windows-1252 (Backspace, Tab, Enter and Esc included), system
// key and character messages while Alt is held, mouse messages and close requests.

#include <vector>

#include "platform/window/window_messages.h"

union SDL_Event;

class TEventTranslator {
 public:
  void Translate(const SDL_Event& event, std::vector<TMessage>* out);
  void Reset() { *this = TEventTranslator(); }

 private:
  void TranslateKey(const SDL_Event& event, std::vector<TMessage>* out);
  void TranslateText(const SDL_Event& event, std::vector<TMessage>* out);
  TWParam MouseKeys() const;

  TLParam lastKeyLParam_ = MakeLParam(1, 0);
  bool altHeld_ = false;
  bool altGraph_ = false;
  bool shiftHeld_ = false;
  bool controlHeld_ = false;
  uint32_t buttons_ = 0;
};
