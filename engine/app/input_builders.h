#pragma once
// Builders of the input records the window procedure hands to the game's input entry.
// Each fills a record on the stack and passes it on; nothing keeps it.

#include <cstdint>

// Key flags from the whole high word of a key message's lParam (compared for equality).
int32_t KeyFlagsFor(uint32_t highWord);

void SendQuitRequest();
void SendMouseMove(uint32_t x, uint32_t y);
// Left down 0, left up 1, right down 3, right up 4, any other message 2.
void SendMouseButton(uint32_t x, uint32_t y, uint32_t message);
void SendCharEvent(uint32_t lowWord, uint32_t highWord, uint32_t character);
void SendKeyEvent(uint32_t highWord, uint32_t lowWord, uint32_t key);
