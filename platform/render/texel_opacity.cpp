/*
 * Keeps two bit maps of a texture, one for opaque texels and one for texels that are not wholly
 * clear, and answers questions about rectangles a 64-bit word at a time. Record, Fill and Touch
 * change both maps together; empty maps mean that nothing is known. Each kind of remembered answer
 * holds for one rectangle, so whatever changes the bits must also call ForgetAnswers. Where a
 * texel is unknown it counts as neither opaque nor clear, which makes a caller draw it in full.
 */
#include "platform/render/texel_opacity.h"

#include <algorithm>
#include <cmath>

namespace {

// The inclusive index ranges [first, last] covers once wrapped into 0..size-1: one or two.
int WrapRange(int64_t first, int64_t last, int32_t size, int32_t out[2][2]) {
  // A range as long as the texture touches every index, however it is placed.
  if (last - first + 1 >= size) {
    out[0][0] = 0;
    out[0][1] = size - 1;
    return 1;
  }
  // The remainder of a negative index is negative, hence the second step: with size 8, -1 gives
  // -1, then 7.
  const auto wrap = [size](int64_t i) { return static_cast<int32_t>(((i % size) + size) % size); };
  const int32_t a = wrap(first), b = wrap(last);
  // The range is shorter than the texture, so ends in order mean that it does not cross the edge.
  // With size 8, -1..2 wraps to 7 and 2 and becomes 7..7 and 0..2.
  if (a <= b) {
    out[0][0] = a;
    out[0][1] = b;
    return 1;
  }
  out[0][0] = a;
  out[0][1] = size - 1;
  out[1][0] = 0;
  out[1][1] = b;
  return 2;
}

// The bits of word `word` of a row that stand for columns column0..column1.
uint64_t WordMask(int32_t word, int32_t column0, int32_t column1) {
  const int32_t from = std::max(column0, word * 64) - word * 64;
  const int32_t to = std::min(column1, word * 64 + 63) - word * 64;
  // A shift by 64 is undefined, so a range reaching bit 63 takes the full mask. Columns 70..75 in
  // word 1 give from 6 and to 11, so bits 6..11 are set.
  return (to == 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1) & ~((uint64_t{1} << from) - 1);
}

}  // namespace

void TTexelOpacity::Reset(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Rounded up to whole words, so each row starts on a word of its own: 100 columns take 2 words.
  wordsPerRow_ = (width_ + 63) / 64;
  alwaysOpaque_ = false;
  Forget();
}

void TTexelOpacity::SetAlwaysOpaque() { alwaysOpaque_ = true; }

// A last column of -1 matches no question, since the ranges compared with it end at column 0 or
// later.
void TTexelOpacity::ForgetAnswers() {
  lastRange_[1] = -1;
  lastVisibleAsked_[1] = -1;
}

void TTexelOpacity::Forget() {
  bits_.clear();
  bits_.shrink_to_fit();
  visible_.clear();
  visible_.shrink_to_fit();
  ForgetAnswers();
}

void TTexelOpacity::Record(int32_t x, int32_t y, int32_t width, int32_t height, const uint32_t* argb,
                           int32_t rowLength) {
  // A rectangle reaching outside the texture is ignored whole, not clipped as in Touch.
  if (alwaysOpaque_ || !argb || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ ||
      y + height > height_)
    return;
  // Both maps are made on the first write, so a texture without known pixels takes no memory for
  // them.
  if (bits_.empty()) {
    bits_.assign(size_t(wordsPerRow_) * height_, 0);
    visible_.assign(size_t(wordsPerRow_) * height_, ~uint64_t{0});  // texels not yet written: unknown
  }
  ForgetAnswers();
  for (int32_t row = 0; row < height; ++row) {
    const uint32_t* in = argb + size_t(row) * rowLength;
    uint64_t* words = bits_.data() + size_t(y + row) * wordsPerRow_;
    uint64_t* visible = visible_.data() + size_t(y + row) * wordsPerRow_;
    for (int32_t column = 0; column < width; ++column) {
      const int32_t at = x + column;
      const uint64_t bit = uint64_t{1} << (at % 64);
      // Alpha is the top byte. A value between the extremes, such as 0x80, clears the opaque bit
      // and sets the visible one.
      const uint32_t alpha = in[column] >> 24;
      if (alpha == 0xFFu) {
        words[at / 64] |= bit;
      } else {
        words[at / 64] &= ~bit;
      }
      if (alpha != 0) {
        visible[at / 64] |= bit;
      } else {
        visible[at / 64] &= ~bit;
      }
    }
  }
}

// Sets whole words, including the bits past the last column; WordMask keeps those out of every
// answer. It needs no earlier Record, as it makes the maps itself.
void TTexelOpacity::Fill(uint32_t alpha) {
  if (alwaysOpaque_) return;
  const size_t words = size_t(wordsPerRow_) * height_;
  bits_.assign(words, alpha == 0xFFu ? ~uint64_t{0} : 0);
  visible_.assign(words, alpha != 0 ? ~uint64_t{0} : 0);
  ForgetAnswers();
}

void TTexelOpacity::Touch(int32_t column0, int32_t column1, int32_t row0, int32_t row1) {
  if (bits_.empty()) return;
  column0 = std::max(column0, 0);
  row0 = std::max(row0, 0);
  column1 = std::min(column1, width_ - 1);
  row1 = std::min(row1, height_ - 1);
  if (column0 > column1 || row0 > row1) return;
  ForgetAnswers();
  for (int32_t row = row0; row <= row1; ++row) {
    uint64_t* words = bits_.data() + size_t(row) * wordsPerRow_;
    uint64_t* visible = visible_.data() + size_t(row) * wordsPerRow_;
    for (int32_t column = column0; column <= column1; ++column) {
      const uint64_t bit = uint64_t{1} << (column % 64);
      // Unknown again: not opaque, yet possibly visible.
      words[column / 64] &= ~bit;
      visible[column / 64] |= bit;
    }
  }
}

// Scans the visible map for the outermost set bits. When it answers false the caller's range is
// untouched; for an always opaque texture the range is already the smallest.
bool TTexelOpacity::NarrowToVisible(int32_t* column0, int32_t* column1, int32_t* row0, int32_t* row1) {
  if (*column0 < 0 || *row0 < 0 || *column1 >= width_ || *row1 >= height_ || *column0 > *column1 || *row0 > *row1)
    return false;
  if (alwaysOpaque_) return true;
  if (visible_.empty()) return false;
  const int32_t asked[4] = {*column0, *column1, *row0, *row1};
  if (!std::equal(asked, asked + 4, lastVisibleAsked_)) {
    // Starting values outside the texture: if no bit is found, first stays at width_ and last at
    // -1, which reads as empty.
    int32_t first = width_, last = -1, top = height_, bottom = -1;
    for (int32_t row = asked[2]; row <= asked[3]; ++row) {
      const uint64_t* words = visible_.data() + size_t(row) * wordsPerRow_;
      for (int32_t word = asked[0] / 64; word <= asked[1] / 64; ++word) {
        const uint64_t seen = words[word] & WordMask(word, asked[0], asked[1]);
        // The bit counts below are undefined for zero, so an empty word must be skipped here.
        if (!seen) continue;
        // The lowest set bit gives the first column and the highest the last: in word 1, bits 6
        // and 11 give 64 + 6 = 70 and 64 + 63 - 52 = 75.
        first = std::min(first, word * 64 + __builtin_ctzll(seen));
        last = std::max(last, word * 64 + 63 - __builtin_clzll(seen));
        top = std::min(top, row);
        bottom = row;
      }
    }
    std::copy(asked, asked + 4, lastVisibleAsked_);
    const int32_t found[4] = {first, last, top, bottom};
    std::copy(found, found + 4, lastVisible_);
  }
  *column0 = lastVisible_[0];
  *column1 = lastVisible_[1];
  *row0 = lastVisible_[2];
  *row1 = lastVisible_[3];
  return true;
}

// Checks no bounds: the callers make sure that the maps exist and that the range lies within the
// texture.
bool TTexelOpacity::RowOpaque(int32_t row, int32_t column0, int32_t column1) const {
  const uint64_t* words = bits_.data() + size_t(row) * wordsPerRow_;
  for (int32_t word = column0 / 64; word <= column1 / 64; ++word) {
    const uint64_t mask = WordMask(word, column0, column1);
    if ((words[word] & mask) != mask) return false;
  }
  return true;
}

bool TTexelOpacity::RangeOpaque(int32_t column0, int32_t column1, int32_t row0, int32_t row1) const {
  for (int32_t row = row0; row <= row1; ++row)
    if (!RowOpaque(row, column0, column1)) return false;
  return true;
}

bool TTexelOpacity::TexelsOpaque(int32_t column0, int32_t column1, int32_t row0, int32_t row1) const {
  if (column0 < 0 || row0 < 0 || column1 >= width_ || row1 >= height_ || column0 > column1 || row0 > row1) return false;
  if (alwaysOpaque_) return true;
  return !bits_.empty() && RangeOpaque(column0, column1, row0, row1);
}

// Turns the coordinate bounds into texel ranges, wraps them into the texture and tests the
// resulting one, two or four rectangles.
bool TTexelOpacity::CoversOpaque(float u0, float v0, float u1, float v1, bool linear, bool inside) {
  if (alwaysOpaque_) return true;
  if (bits_.empty() || width_ <= 0 || height_ <= 0) return false;
  const double limit = 1e6;  // far beyond any texture: the whole texture wraps in
  // Written as a negated test so that NaN is refused too; the limit also keeps the casts below
  // within 64 bits.
  if (!(std::fabs(u0) < limit && std::fabs(u1) < limit && std::fabs(v0) < limit && std::fabs(v1) < limit)) return false;
  // A fragment samples at s = u × width, s0 <= s <= s1 (s0 < s < s1 when inside): nearest
  // reads texel floor(s), linear the two around s - 0.5 (the second with weight 0 where
  // s - 0.5 is whole).
  const double shift = linear ? 0.5 : 0.0;
  const auto first = [shift](float t, int32_t size) {
    return static_cast<int64_t>(std::floor(double(t) * size - shift));
  };
  // With width 64 and u1 = 0.5, s is 32: nearest ends at texel 32, or at 31 when inside. Linear
  // has s - 0.5 = 31.5 and ends at 32 either way.
  const auto last = [shift, linear, inside](float t, int32_t size) {
    const double s = double(t) * size - shift;
    if (!inside) return static_cast<int64_t>(std::floor(s)) + (linear ? 1 : 0);
    return static_cast<int64_t>(std::ceil(s)) - (linear ? 0 : 1);
  };
  // Equal bounds on a texel edge, when inside, would end before they start: u0 = u1 = 0.25 at
  // width 64 gives 16 and 15. The larger value keeps one texel in the range.
  const int64_t column0 = first(u0, width_), column1 = std::max(column0, last(u1, width_));
  const int64_t row0 = first(v0, height_), row1 = std::max(row0, last(v1, height_));
  int32_t columns[2][2], rows[2][2];
  const int columnRanges = WrapRange(column0, column1, width_, columns);
  const int rowRanges = WrapRange(row0, row1, height_, rows);
  const int32_t asked[4] = {columns[0][0], columns[columnRanges - 1][1], rows[0][0], rows[rowRanges - 1][1]};
  // Only a question that stays one rectangle is remembered, as the four numbers describe just one.
  if (columnRanges == 1 && rowRanges == 1 && std::equal(asked, asked + 4, lastRange_)) return lastAnswer_;
  bool opaque = true;
  for (int c = 0; c < columnRanges && opaque; ++c)
    for (int r = 0; r < rowRanges && opaque; ++r)
      opaque = RangeOpaque(columns[c][0], columns[c][1], rows[r][0], rows[r][1]);
  if (columnRanges == 1 && rowRanges == 1) {
    std::copy(asked, asked + 4, lastRange_);
    lastAnswer_ = opaque;
  }
  return opaque;
}
