#pragma once
// The one generator every random draw of a cooking day goes through. It answers the
// platform generator's draws (0..32767) unless a test has scripted the next ones.

#include <deque>
#include <initializer_list>

class TDayRandom {
 public:
  static constexpr int kMax = 32767;

  // The next draw, 0..kMax: a scripted value while any is left, else the platform's Rand().
  int Next();
  // The draw as a fraction in [0, 1): Next() / 32768.
  float NextUnit() { return float(Next()) / float(kMax + 1); }

  // The next draws answer these values in order (each clamped to 0..kMax).
  void Script(std::initializer_list<int> draws);
  bool HasScripted() const { return !scripted_.empty(); }

 private:
  std::deque<int> scripted_;
};
