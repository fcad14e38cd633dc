#pragma once
// The dirt of a cleaning surface: every grid point of a cell sprite carries a dirt alpha
// that brush strokes rub away (or, "up", fill in). Keeps the running sums that measure
// progress, the two-stage task, the marks left by the brush, the automatic fade, and the
// saved progress: two numbers ("sum", "mark") from which the progress is replayed.
//
// The cleaner models draw the grid; this class holds everything that needs no drawing.
// The four hooks at the end let the layered cleaner follow every change of a point.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/vec.h"

class TCellPoint;
class TCellSprite;
class TXmlNode;

class TCleaningSurface {
 public:
  using TTable = std::map<std::string, std::string>;

  // Brush kinds of CleanAt.
  static constexpr int kStageClean = 0;  // stops unmarked stage-pending points at the stage alpha
  static constexpr int kFullClean = 1;   // cleans through and counts finished marked points
  static constexpr int kCleanAndMark = 2;
  static constexpr int kMarkOnly = 3;

  // Point states.
  static constexpr uint32_t kStatePending = 1;
  static constexpr uint32_t kStateFinished = 4;

  // The grid lives in the sprite, which must outlive the surface.
  explicit TCleaningSurface(TCellSprite* sprite) : grid_(sprite) {}
  virtual ~TCleaningSurface() = default;
  TCleaningSurface(const TCleaningSurface&) = delete;
  TCleaningSurface& operator=(const TCleaningSurface&) = delete;

  // The attributes of a model element ("prec", "radius", "auto", "up").
  void ReadElement(TXmlNode& node);
  // The keys of a saved table, in their order, except those of the grid ("id", "cells_x",
  // "cells_y").
  void ReadTable(const TTable& table);
  // Gives every point its colour, state and mark for the flags, recounts the sums and
  // restores the saved progress. Runs once the grid has been rebuilt and transformed.
  void ResetPoints();

  void Start();
  // Applies the brush at (x, y), in the coordinate space of the surface position. False
  // when the brush mode is neither "circle" nor "flat".
  bool CleanAt(int kind, int32_t x, int32_t y);
  // The dirt alpha under (x, y); 0 outside the grid.
  int32_t GetAlphaAt(int32_t x, int32_t y) const;

  // True (and done set) when value has passed the goal; a negative value means dirtSum.
  // The fraction is written in both cases.
  bool CheckProgress(float& fraction, float value);
  bool CheckStageProgress(float& fraction);
  bool CheckMarkProgress(float& fraction);
  bool IsMarkDone();
  bool IsClean() const;
  void SaveState(TTable& table) const;

  // One automatic-fade pass over the grid while the fade runs.
  void RunFade();
  // The additive shine pass: every point's alpha raised for the second draw, then put
  // back.
  void HighlightPoints(float shine);
  void RestorePoints();

  // The colour of a point with the alpha byte (always white).
  static uint32_t White(uint32_t alpha) { return (alpha & 0xFFu) << 24 | 0x00FFFFFFu; }
  uint32_t CleanColour() const { return White(up ? 255 : 0); }
  uint32_t DirtyColour() const { return White(up ? 0 : 255); }

  TCellSprite* Grid() const { return grid_; }
  int32_t CellsX() const;
  int32_t CellsY() const;
  TCellPoint* Point(int32_t row, int32_t column) const;
  static int32_t AlphaOf(const TCellPoint& point);
  static bool IsActive(const TCellPoint& point);
  // The shuffled walk order of the last ResetPoints (empty when it made none).
  const std::vector<int32_t>& WalkOrder() const { return walk_; }

  // Overridden by the layered cleaner.
  virtual void FadeStep(int32_t row, int32_t column);
  virtual void Mark(int32_t row, int32_t column);
  virtual void SetCellColour(int32_t row, int32_t column, uint32_t colour);
  virtual void OnCellAtLimit(int32_t row, int32_t column) {}

  // Where the surface's centre is; the model answers with its "pos" handle.
  virtual TVec2 SurfacePosition() const;

  float radius = 20;
  float prec = 0.8f;
  bool up = false;
  int32_t strength = 128;
  bool done = false;
  uint32_t startTime = 0;  // ms
  bool autoFade = true;
  std::string mode = "circle";  // the element form has no key for it
  float dirtSum = 0;
  float stageSum = 0;
  float doneCount = 0;
  float markedTotal = 0;
  int32_t activeCount = 0;
  bool staged = false;
  bool marked = false;
  bool shining = false;
  bool clear = false;
  std::string sumText;
  std::string markText;
  float taskPrec = 0.5f;
  int32_t taskTrans = 128;
  bool fading = false;

 protected:
  // Milliseconds since Start.
  float Elapsed();
  // The automatic fade's step for this frame: half the milliseconds since Start. Once
  // past the fade's end the fade stops after this step.
  float FadeAmount();
  // The alpha the fade is heading for (255 up, 0 down), and alpha moved toward it by
  // amount.
  float FadeLimit() const { return up ? 255.0f : 0.0f; }
  float FadedAlpha(float alpha, float amount) const {
    return up ? std::min(alpha + amount, 255.0f) : std::max(alpha - amount, 0.0f);
  }
  bool AtLimit(float alpha) const { return up ? alpha > 250 : alpha < 5; }

 private:
  struct TBrushFrame {
    float width, height, originX, originY, cellW, cellH;
  };
  // False when the grid or its picture has no size.
  bool GetBrushFrame(TBrushFrame& frame) const;
  void BrushCircle(int kind, bool marking, int32_t x, int32_t y, const TBrushFrame& frame);
  void BrushFlat(int32_t y, const TBrushFrame& frame);
  // The alpha clamped at the stage alpha, as a fraction.
  float StageShare(float alpha) const;
  void CountSums();
  void Shuffle();
  void ReplaySum();
  void ReplayMarks();
  void ReplayStroke(int kind, int32_t pointNumber);

  TCellSprite* grid_;
  std::vector<int32_t> walk_;
};
