#pragma once
// Which texels of a texture are known to be wholly opaque, and which wholly clear (alpha
// 0), one bit each, kept from the pixels the texture was made or updated with, from its
// clears and from the rectangles drawn into it. A draw that samples only opaque texels at
// full vertex alpha covers what lies beneath whatever the blend says, so it can go to the
// rasterizer without blending: the same pixels, without reading each one back. A pixel
// that samples only clear texels is left as it was by either blend, so a draw need not
// reach it.

#include <cstdint>
#include <vector>

class TTexelOpacity {
 public:
  // A texture of width × height whose texels are all unknown (treated as not opaque).
  void Reset(int32_t width, int32_t height);
  // Every texel opaque, whatever is uploaded (a texture without alpha).
  void SetAlwaysOpaque();
  // Records the alpha of the ARGB rows (rowLength words apart) written at (x, y).
  void Record(int32_t x, int32_t y, int32_t width, int32_t height, const uint32_t* argb, int32_t rowLength);
  // The contents are no longer known.
  void Forget();
  // Every texel now has this alpha (the texture was cleared).
  void Fill(uint32_t alpha);
  // The texels of columns column0..column1 and rows row0..row1 were drawn into (clipped to
  // the texture): their alpha is no longer known. Nothing changes while nothing is known.
  void Touch(int32_t column0, int32_t column1, int32_t row0, int32_t row1);
  // Whether every texel a draw with texture coordinates within these bounds samples,
  // nearest or linear, wrapping at the edges, is opaque. `inside`: no fragment samples
  // the bounds themselves, only what lies strictly between them.
  bool CoversOpaque(float u0, float v0, float u1, float v1, bool linear, bool inside);
  // Whether the texels of columns column0..column1 and rows row0..row1 (inclusive, within
  // the texture) are all opaque; false for a range reaching outside it.
  bool TexelsOpaque(int32_t column0, int32_t column1, int32_t row0, int32_t row1) const;
  // Narrows columns column0..column1 and rows row0..row1 (inclusive, within the texture) to
  // the smallest rectangle holding every texel in them that is not wholly clear: empty
  // (column0 > column1) when there is none. False, nothing narrowed, while unknown.
  bool NarrowToVisible(int32_t* column0, int32_t* column1, int32_t* row0, int32_t* row1);

 private:
  // The remembered last questions are answered anew (the bits changed).
  void ForgetAnswers();
  bool RangeOpaque(int32_t column0, int32_t column1, int32_t row0, int32_t row1) const;
  bool RowOpaque(int32_t row, int32_t column0, int32_t column1) const;

  int32_t width_ = 0, height_ = 0, wordsPerRow_ = 0;
  bool alwaysOpaque_ = false;
  std::vector<uint64_t> bits_;     // row-major; empty while nothing is known
  std::vector<uint64_t> visible_;  // the same rows: set where alpha is not 0
  // The last question and its answer: a screen asks the same ones every frame.
  int32_t lastRange_[4] = {0, -1, 0, -1};
  bool lastAnswer_ = false;
  int32_t lastVisibleAsked_[4] = {0, -1, 0, -1}, lastVisible_[4] = {0, -1, 0, -1};
};
