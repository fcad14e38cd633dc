#pragma once
// Keyed curves: sorted keys with a tangent weight each, evaluated as a cubic Hermite
// curve or by straight lines. Used by the animation functions and by game code that
// wants a smooth value over time.

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/math/vec.h"

template <class V>
struct TSplineKey {
  float t = 0.0f;
  V val{};
  float k = 0.5f;
};

template <class V>
class TSplineFunc {
 public:
  using Key = TSplineKey<V>;

  virtual ~TSplineFunc() = default;

  // One-dimensional keys come as (t, val, k); two-dimensional ones as (t, k, x, y).
  int AddPoint(float t, float val, float k = 0.5f)
    requires std::is_same_v<V, float>
  {
    return Insert(Key{t, val, k});
  }
  int AddPoint(float t, float k, float x, float y)
    requires std::is_same_v<V, TVec2>
  {
    return Insert(Key{t, TVec2(x, y), k});
  }

  // Inserts before the first key with a larger t; returns that position, or -1 when
  // the key went to the back.
  int Insert(const Key& key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.t,
                               [](float t, const Key& k) { return t < k.t; });
    const bool appended = it == keys_.end();
    int position = static_cast<int>(it - keys_.begin());
    keys_.insert(it, key);
    return appended ? -1 : position;
  }

  // Hermite value at time x.
  V GetValue(float x) const {
    const int n = static_cast<int>(keys_.size());
    int s, e;
    if (!FindSegment(x, s, e)) return n == 0 ? V{} : keys_[n - 1].val;
    const Key& ks = keys_[s];
    const Key& ke = keys_[e];
    const float width = ke.t - ks.t;
    // Two keys at the same time would divide by zero; the segment is over at once.
    if (width == 0.0f) return ke.val;
    const float w = (x - ks.t) / width;
    const V ts = Tangent(s);
    const V te = Tangent(e);
    const V vs = ks.val;
    const V ve = ke.val;
    const float w2 = w * w;
    const float w3 = w2 * w;
    return vs + ts * w + (ve * 3.0f - vs * 3.0f - ts * 2.0f - te) * w2 + (vs * 2.0f - ve * 2.0f + ts + te) * w3;
  }

  // Straight-line value at time x. The wrap segment of a closed curve has no line of
  // its own; it holds the last key's value for the one frame it is ever asked for.
  V GetLinearValue(float x) const {
    const int n = static_cast<int>(keys_.size());
    int s, e;
    if (!FindSegment(x, s, e)) return n == 0 ? V{} : keys_[n - 1].val;
    if (e == 0) return keys_[s].val;
    const Key& ks = keys_[s];
    const Key& ke = keys_[e];
    const float width = ke.t - ks.t;
    if (width == 0.0f) return ke.val;
    const float w = (x - ks.t) / width;
    return ks.val + (ke.val - ks.val) * w;
  }

  // Time of the last key, 0 without keys.
  float GetLastTime() const { return keys_.empty() ? 0.0f : keys_.back().t; }

  bool IsClosed() const { return closed_; }
  void SetClosed(bool closed) { closed_ = closed; }
  const std::vector<Key>& Keys() const { return keys_; }
  void ClearKeys() { keys_.clear(); }

 protected:
  // Start and end key of the segment that holds time x; false when there is none.
  bool FindSegment(float x, int& s, int& e) const {
    const int n = static_cast<int>(keys_.size());
    if (n == 0) return false;
    if (n >= 2) {
      // First key from index 1 on whose time is not below x.
      auto it = std::lower_bound(keys_.begin() + 1, keys_.end(), x,
                                 [](const Key& k, float t) { return k.t < t; });
      // A time that is no number is below no key: it lies in no segment.
      if (it != keys_.end() && x <= it->t) {
        e = static_cast<int>(it - keys_.begin());
        s = e - 1;
        return true;
      }
    }
    if (!closed_) return false;
    s = n - 1;
    e = 0;
    return true;
  }

  // Tangent of key a in value units per segment: 0 at both ends.
  V Tangent(int a) const {
    const int n = static_cast<int>(keys_.size());
    if (a == 0 || a == n - 1) return V{};
    const V d0 = keys_[a].val - keys_[a - 1].val;
    const V d1 = keys_[a + 1].val - keys_[a].val;
    return d0 + (d1 - d0) * keys_[a].k;
  }

  std::vector<Key> keys_;
  bool closed_ = false;
};

// Rewrites a curve's keys through a copy (the keys are only reachable read-only); the
// keys are sorted again as they go back, so an edit may move a key past another.
template <class V, class Edit>
void EditSplineKeys(TSplineFunc<V>& spline, Edit edit) {
  std::vector<TSplineKey<V>> keys = spline.Keys();
  if (keys.empty()) return;
  edit(keys);
  spline.ClearKeys();
  for (const TSplineKey<V>& key : keys) spline.Insert(key);
}
