#pragma once
// The states of an order card. Its animation file "effects/order.xml" writes them as
// numbers into the float handle "state", so the values are a contract with that file
// and must not change.

#include <cmath>
#include <cstdint>
#include <ostream>

enum class TOrderState : int {
  kNone = 0,          // nothing written yet
  kOpen = 1,          // open, waiting for ingredients
  kCooking = 2,       // a cooking step waits for, or runs on, its appliance
  kMoneyDropped = 3,  // all done, the money lies on the card
  kMoneyShown = 4,    // the money is shown
  kTransition = 5,    // between two of the card's looks
  kFinished = 6,      // its cell deletes it
  kClosed = 7,        // waiting to be opened
  kOpening = 8,       // the card opens
  kRelaidOut = 9,     // the items move to their places, then the card closes
};

// The whole state number an animation handle "state" holds. A value no state has (NaN
// or far out, from a damaged animation file) reads as 0 rather than reaching an
// undefined integer cast.
inline int WholeStateFromHandle(float value) { return value >= 0.0f && value < 100.0f ? static_cast<int>(value) : 0; }

// A handle's value truncated toward zero to an int; only what cannot be an int (NaN, or
// beyond the int range) is mended: NaN reads as 0, the rest as the nearer int limit.
inline int WholeIntFromHandle(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int>(value);
}

inline TOrderState OrderStateFromHandle(float value) { return static_cast<TOrderState>(WholeStateFromHandle(value)); }

// Open for the player: ingredients are wanted or a cooking step is on.
inline bool IsOpenCard(TOrderState state) { return state == TOrderState::kOpen || state == TOrderState::kCooking; }

// The guest still waits for the dish, so the patience runs down.
inline bool PatienceRuns(TOrderState state) {
  return IsOpenCard(state) || state == TOrderState::kClosed || state == TOrderState::kRelaidOut;
}

// The dish is complete: from the money dropping until the card goes.
inline bool IsServed(TOrderState state) {
  return state >= TOrderState::kMoneyDropped && state <= TOrderState::kFinished;
}

// On its way out: the card no longer counts as a live order.
inline bool IsLeaving(TOrderState state) {
  return state == TOrderState::kMoneyShown || state == TOrderState::kTransition || state == TOrderState::kFinished;
}

inline std::ostream& operator<<(std::ostream& out, TOrderState state) { return out << static_cast<int>(state); }
