#include "anim/effects/cleaning_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/sprite/cell_sprite.h"
#include "engine/strings/flag_text.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/util/time_ms.h"
#include "engine/xml/xml_node.h"
#include "platform/runtime/random.h"

namespace {

// Integer part of v as a grid index; far-off values are held just outside 0..limit
// so that the conversion stays defined.
int32_t TruncIndex(float v, int32_t limit) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -1.0f, static_cast<float>(limit) + 1.0f));
}

// Sums within this of a goal count as having reached it (one alpha step is 1/255 of a
// point, so no real step is missed).
constexpr float kSumSlack = 1e-3f;

// The automatic fade runs until this long after Start.
constexpr float kFadeEndMs = 1000;

}  // namespace

int32_t TCleaningSurface::CellsX() const { return grid_ ? static_cast<int32_t>(grid_->GetCells().x) : 0; }
int32_t TCleaningSurface::CellsY() const { return grid_ ? static_cast<int32_t>(grid_->GetCells().y) : 0; }

TCellPoint* TCleaningSurface::Point(int32_t row, int32_t column) const {
  return grid_ ? grid_->GetPoint(row, column) : nullptr;
}

int32_t TCleaningSurface::AlphaOf(const TCellPoint& point) { return static_cast<int32_t>(point.colour >> 24); }
bool TCleaningSurface::IsActive(const TCellPoint& point) { return (point.maskColour >> 24) != 0; }

TVec2 TCleaningSurface::SurfacePosition() const {
  if (!grid_) return TVec2();
  const TVec3 p = grid_->GetPosition();
  return TVec2(p.x, p.y);
}

// ---- Loading -----------------------------------------------------------------------

void TCleaningSurface::ReadElement(TXmlNode& node) {
  const std::string precText = node.GetAttribute("prec");
  prec = precText.empty() ? 0.8f : StringToFloat(precText);
  const std::string radiusText = node.GetAttribute("radius");
  radius = radiusText.empty() ? 20.0f : static_cast<float>(StringToInt(radiusText));
  if (FlagFromText(node.GetAttribute("auto"), false)) autoFade = true;
  up = FlagFromText(node.GetAttribute("up"), false);
}

void TCleaningSurface::ReadTable(const TTable& table) {
  auto find = [&table](const char* key) -> const std::string* {
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
  };
  auto flagOr = [&find](const char* key, bool fallback) {
    const std::string* text = find(key);
    return text ? FlagFromText(*text, fallback) : fallback;
  };
  up = flagOr("up", false);
  const std::pair<const char*, bool*> flags[] = {
      {"staged", &staged}, {"done", &done}, {"clear", &clear}, {"marked", &marked}, {"shining", &shining}};
  for (const auto& [key, flag] : flags) {
    if (flagOr(key, false)) *flag = true;
  }
  const std::string* v = nullptr;
  if ((v = find("sum"))) sumText = *v;
  if ((v = find("mark"))) markText = *v;
  prec = (v = find("prec")) ? StringToFloat(*v) : 0.85f;
  // An alpha: outside 0..255 a stage stroke left a point a negative alpha.
  taskTrans = ClampContentNumber((v = find("task_trans")) ? StringToInt(*v) : 128, 0, 255, "cleaning surface", "values",
                                 "task_trans");
  if ((v = find("task_prec"))) {
    taskPrec = StringToFloat(*v);
  } else {
    const float share = static_cast<float>(up ? taskTrans : 255 - taskTrans) / 255.0f;
    taskPrec = share * prec;
  }
  radius = (v = find("radius")) ? static_cast<float>(StringToInt(*v)) : 20.0f;
  // A brush with no saved mode is a circle: an empty mode would refuse every stroke.
  mode = (v = find("mode")) ? *v : "circle";
  autoFade = flagOr("auto", true);
}

// ---- Rebuild -----------------------------------------------------------------------

void TCleaningSurface::ResetPoints() {
  walk_.clear();
  // A surface without its grid (a model that never loaded one) has no points: the
  // grid reads below and in the brush are skipped rather than made through null.
  if (!grid_) return;
  const int32_t cx = CellsX(), cy = CellsY();
  for (int32_t i = 0; i <= cy; ++i) {
    for (int32_t j = 0; j <= cx; ++j) {
      TCellPoint& p = *Point(i, j);
      if (staged) {
        if (!clear) {
          p.state = kStatePending;
        } else {
          SetCellColour(i, j, CleanColour());
        }
        if (!done) {
          SetCellColour(i, j, DirtyColour());
        } else if (p.state == kStatePending) {
          SetCellColour(i, j, White(static_cast<uint32_t>(taskTrans)));
        }
      } else {
        SetCellColour(i, j, done ? CleanColour() : DirtyColour());
      }
      if (marked && !shining) Mark(i, j);
      if (shining) {
        p.state = kStateFinished;
        p.marked = 1;
      }
    }
  }
  CountSums();
  if (!(done && clear && marked)) Shuffle();
  if (!sumText.empty() && !(done && clear)) ReplaySum();
  if (!markText.empty() && !marked) ReplayMarks();
}

float TCleaningSurface::StageShare(float alpha) const {
  const float stage = static_cast<float>(taskTrans);
  return (up ? std::min(alpha, stage) : std::max(alpha, stage)) / 255.0f;
}

void TCleaningSurface::CountSums() {
  dirtSum = 0;
  stageSum = 0;
  activeCount = 0;
  for (int32_t i = 0; i <= CellsY(); ++i) {
    for (int32_t j = 0; j <= CellsX(); ++j) {
      const TCellPoint& p = *Point(i, j);
      if (!IsActive(p)) continue;
      const float a = static_cast<float>(AlphaOf(p));
      dirtSum += a / 255.0f;
      // Clamped at the stage alpha, as the brush keeps it (a fixed half would drift
      // from the brush's sum whenever the stage alpha is not 127.5).
      stageSum += StageShare(a);
      ++activeCount;
    }
  }
  markedTotal = marked ? dirtSum : 0;
  doneCount = shining ? dirtSum : 0;
}

void TCleaningSurface::Shuffle() {
  const int32_t n = (CellsX() + 1) * (CellsY() + 1);
  walk_.resize(n);
  for (int32_t k = 0; k < n; ++k) walk_[k] = k;
  const float last = static_cast<float>(n - 1);
  for (int32_t k = 0; k < n; ++k) {
    const auto a = static_cast<int32_t>(RandomFloat(0, last));
    const auto b = static_cast<int32_t>(RandomFloat(0, last));
    std::swap(walk_[a], walk_[b]);
  }
}

void TCleaningSurface::ReplayStroke(int kind, int32_t pointNumber) {
  const int32_t columns = CellsX() + 1;
  const TCellPoint& p = *Point(pointNumber / columns, pointNumber % columns);
  // The brush measures its distances to transformed positions, so the stroke is given
  // there: it lands on its own point (the stored position is relative to the centre).
  const TVec2 at = p.GetTransformedPosition();
  CleanAt(kind, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
}

void TCleaningSurface::ReplaySum() {
  const float target = StringToFloat(sumText);
  // The saved text carries six decimals: a sum that rounds to it has arrived. Waiting for
  // the exact figure, the replay would stroke on past the saved state.
  auto arrived = [&] { return up ? target - kSumSlack <= dirtSum : target + kSumSlack >= dirtSum; };
  const size_t n = walk_.size();
  const int32_t columns = CellsX() + 1;
  for (size_t k = 0; k < 2 * n && !arrived(); ++k) {
    const int32_t number = walk_[k % n];
    const TCellPoint& p = *Point(number / columns, number % columns);
    if (IsActive(p)) ReplayStroke(p.state == kStatePending && !done ? kStageClean : kFullClean, number);
  }
  // Full strokes can take a staged surface past its stage alpha before the stage is
  // reached; stage strokes stop there, and the reload brought back dirt the player had
  // scrubbed off. What the stage strokes leave is walked again with full ones.
  for (size_t k = 0; k < 2 * n && !arrived(); ++k) {
    const int32_t number = walk_[k % n];
    if (IsActive(*Point(number / columns, number % columns))) ReplayStroke(kFullClean, number);
  }
}

void TCleaningSurface::ReplayMarks() {
  const int32_t target = StringToInt(markText);
  const int32_t columns = CellsX() + 1;
  for (const int32_t number : walk_) {
    if (static_cast<float>(target) <= markedTotal) break;
    if (IsActive(*Point(number / columns, number % columns))) ReplayStroke(kMarkOnly, number);
  }
}

// ---- Brush -------------------------------------------------------------------------

void TCleaningSurface::Start() {
  if (!clear) radius *= 0.5f;
  clear = true;
  startTime = GetTimeMs();
  if (autoFade) fading = true;
}

bool TCleaningSurface::GetBrushFrame(TBrushFrame& frame) const {
  if (!grid_) return false;
  // The span the grid is cut from: the source rectangle, else the whole texture (an
  // atlas item's own rectangle is not used by the grid either).
  const TRect source = grid_->GetSourceRect();
  const int32_t w = source.right - source.left, h = source.bottom - source.top;
  // A span without width or height would divide by zero in the cell size below.
  if (w <= 0 || h <= 0) return false;
  frame.width = static_cast<float>(w);
  frame.height = static_cast<float>(h);
  const TVec2 pos = SurfacePosition();
  frame.originX = std::trunc(pos.x - static_cast<float>(w / 2));
  frame.originY = std::trunc(pos.y - static_cast<float>(h / 2));
  frame.cellW = static_cast<float>(w) / static_cast<float>(CellsX());
  frame.cellH = static_cast<float>(h) / static_cast<float>(CellsY());
  return true;
}

bool TCleaningSurface::CleanAt(int kind, int32_t x, int32_t y) {
  const bool marking = kind == kCleanAndMark || kind == kMarkOnly;
  if (kind == kCleanAndMark) kind = kFullClean;
  const bool circle = mode == "circle";
  if (!circle && mode != "flat") return false;
  TBrushFrame frame;
  if (!GetBrushFrame(frame)) return true;
  if (circle) {
    BrushCircle(kind, marking, x, y, frame);
  } else {
    BrushFlat(y, frame);
  }
  return true;
}

void TCleaningSurface::BrushCircle(int kind, bool marking, int32_t x, int32_t y, const TBrushFrame& frame) {
  const float lx = static_cast<float>(x) - frame.originX;
  const float ly = static_cast<float>(y) - frame.originY;
  const int32_t cx = CellsX(), cy = CellsY();
  const int32_t c0 = std::max(0, TruncIndex((lx - radius) / frame.cellW, cx));
  const int32_t c1 = std::min(cx, TruncIndex((lx + radius) / frame.cellW, cx));
  const int32_t r0 = std::max(0, TruncIndex((ly - radius) / frame.cellH, cy));
  const int32_t r1 = std::min(cy, TruncIndex((ly + radius) / frame.cellH, cy));
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      TCellPoint& p = *Point(r, c);
      const float a = static_cast<float>(AlphaOf(p));
      const TVec2 t = p.GetTransformedPosition();
      const float dy = static_cast<float>(y) - std::trunc(t.y);
      const float dx = static_cast<float>(x) - std::trunc(t.x);
      const float d = std::sqrt(dy * dy + dx * dx);
      float power = 0;
      if (d <= radius) {
        // A brush of radius 0 has no power: its share would be 0/0, a NaN alpha.
        if (radius > 0) {
          const float share = (radius - d) / radius;
          power = share * share * static_cast<float>(strength);
        }
        if (marking) Mark(r, c);
      }
      if (AtLimit(a)) {
        if (kind == kFullClean && p.marked) {
          if (p.state != kStateFinished) doneCount += 1;
          p.state = kStateFinished;
        }
        if (kind != kMarkOnly) OnCellAtLimit(r, c);
        continue;
      }
      if (kind == kMarkOnly) continue;
      float v = up ? a + power : a - power;
      if (p.state == kStatePending && kind == kStageClean && !p.marked) {
        // Held at the stage alpha; a point already past it is left where it is: pulled
        // back to the stage, dirt already scrubbed off would come back.
        const float stage = static_cast<float>(taskTrans);
        v = up ? std::min(v, std::max(a, stage)) : std::max(v, std::min(a, stage));
      } else {
        v = std::clamp(v, 0.0f, 255.0f);
      }
      // The point keeps the integer alpha, and so do the sums: summing the fractions the
      // point does not keep would drift the sums away from the points.
      v = std::trunc(v);
      if (IsActive(p) && v != a) {
        dirtSum += (v - a) / 255.0f;
        stageSum += StageShare(v) - StageShare(a);
      }
      SetCellColour(r, c, White(static_cast<uint32_t>(v)));
      if (AtLimit(v) && kind == kFullClean && p.marked) {
        if (p.state != kStateFinished) doneCount += 1;
        p.state = kStateFinished;
      }
    }
  }
}

void TCleaningSurface::BrushFlat(int32_t y, const TBrushFrame& frame) {
  const float ly = static_cast<float>(y) - frame.originY;
  const int32_t cx = CellsX(), cy = CellsY();
  const int32_t first = std::max(0, TruncIndex((ly - radius) / frame.cellH, cy));
  const int32_t last = std::min(cy, TruncIndex((ly + radius) / frame.cellH, cy));
  const int32_t span = last - first;
  const int32_t target = up ? 255 : 0;
  for (int32_t r = first; r <= last; ++r) {
    for (int32_t c = 0; c <= cx; ++c) {
      const int32_t above = r == 0 ? target : AlphaOf(*Point(r - 1, c));
      const int32_t below = r + span >= cy ? target : AlphaOf(*Point(r + span + 1, c));
      if (above != target && below != target) continue;
      TCellPoint& p = *Point(r, c);
      const int32_t a = AlphaOf(p);
      if (IsActive(p) && a != target) {
        dirtSum += static_cast<float>(target - a) / 255.0f;
        // The stage sum follows the points, or a staged surface under this brush never
        // reached its stage.
        stageSum += StageShare(static_cast<float>(target)) - StageShare(static_cast<float>(a));
      }
      p.SetColour(White(static_cast<uint32_t>(target)));
    }
  }
}

int32_t TCleaningSurface::GetAlphaAt(int32_t x, int32_t y) const {
  TBrushFrame frame;
  if (!GetBrushFrame(frame)) return 0;
  const TVec2 pos = SurfacePosition();
  const float fc = (static_cast<float>(x) - pos.x + frame.width * 0.5f) / frame.cellW;
  const float fr = (static_cast<float>(y) - pos.y + frame.height * 0.5f) / frame.cellH;
  // Truncated towards zero: the cell's width beyond either edge still answers for the
  // edge's points.
  const int32_t c = TruncIndex(fc, CellsX()), r = TruncIndex(fr, CellsY());
  if (c < 0 || r < 0 || c > CellsX() || r > CellsY()) return 0;
  return AlphaOf(*Point(r, c));
}

// ---- Progress ----------------------------------------------------------------------

bool TCleaningSurface::CheckProgress(float& fraction, float value) {
  if (value < 0) value = dirtSum;
  const float n = static_cast<float>(activeCount);
  if (activeCount <= 0) {
    // Nothing to clean: the goal stands reached instead of dividing by zero.
    fraction = 1;
    done = true;
    return true;
  }
  bool reached;
  if (up) {
    const float goal = n * prec;
    // A goal at (or past) the full sum is reached by filling everything, within the
    // sums' rounding: a strict "more than" there could never be met.
    reached = goal >= n ? value >= n - kSumSlack : value > goal;
    fraction = goal > 0 ? 1 - (goal - value) / goal : 1;
  } else {
    const float goal = (1 - prec) * n;
    // A goal of 0 is met within the sums' rounding (never met by a strict "below 0"),
    // and the fraction is not divided by a zero span.
    reached = goal <= 0 ? value <= kSumSlack : value < goal;
    fraction = n - goal != 0 ? 1 - (value - goal) / (n - goal) : (reached ? 1.0f : 0.0f);
  }
  if (reached) done = true;
  return reached;
}

bool TCleaningSurface::CheckStageProgress(float& fraction) {
  if (!staged) return CheckProgress(fraction, dirtSum);
  const float savedPrec = prec;
  prec = taskPrec;
  const bool reached = CheckProgress(fraction, stageSum);
  prec = savedPrec;
  return reached;
}

bool TCleaningSurface::CheckMarkProgress(float& fraction) {
  const bool savedUp = up;
  up = true;
  const bool reached = CheckProgress(fraction, markedTotal);
  up = savedUp;
  return reached;
}

bool TCleaningSurface::IsMarkDone() {
  float fraction = 0;
  const bool savedUp = up;
  up = true;
  const bool reached = CheckProgress(fraction, doneCount);
  up = savedUp;
  return reached;
}

bool TCleaningSurface::IsClean() const {
  // Nothing to mark: it stands clean, or its marking never finished.
  if (activeCount <= 0) return true;
  int32_t touched = 0;
  for (int32_t i = 0; i <= CellsY(); ++i) {
    for (int32_t j = 0; j <= CellsX(); ++j) {
      const TCellPoint& p = *Point(i, j);
      if (IsActive(p) && p.marked) ++touched;
    }
  }
  return prec * static_cast<float>(activeCount) < static_cast<float>(touched);
}

void TCleaningSurface::SaveState(TTable& table) const {
  table["mark"] = FormatString("%d", static_cast<int>(markedTotal));
  table["sum"] = FormatString("%f", static_cast<double>(dirtSum));
}

// ---- Hooks, fade and shine ---------------------------------------------------------

void TCleaningSurface::Mark(int32_t row, int32_t column) {
  TCellPoint* p = Point(row, column);
  if (!p || p->marked) return;
  p->marked = 1;
  markedTotal += 1;
}

void TCleaningSurface::SetCellColour(int32_t row, int32_t column, uint32_t colour) {
  if (TCellPoint* p = Point(row, column)) p->SetColour(colour);
}

float TCleaningSurface::Elapsed() { return static_cast<float>(GetTimeMs() - startTime); }

float TCleaningSurface::FadeAmount() {
  const float e = Elapsed();
  if (e > kFadeEndMs) fading = false;
  return e * 0.5f;
}

void TCleaningSurface::FadeStep(int32_t row, int32_t column) {
  const float h = FadeAmount();
  const TCellPoint* p = Point(row, column);
  if (!p) return;
  const float a = static_cast<float>(AlphaOf(*p));
  if (a == FadeLimit()) return;
  SetCellColour(row, column, White(static_cast<uint32_t>(FadedAlpha(a, h))));
}

void TCleaningSurface::RunFade() {
  if (!fading) return;
  for (int32_t i = 0; i <= CellsY(); ++i) {
    for (int32_t j = 0; j <= CellsX(); ++j) FadeStep(i, j);
  }
}

void TCleaningSurface::HighlightPoints(float shine) {
  const float factor = (up ? 0.5f : 1.0f) * shine;
  for (int32_t i = 0; i <= CellsY(); ++i) {
    for (int32_t j = 0; j <= CellsX(); ++j) Point(i, j)->Highlight(up, factor);
  }
}

void TCleaningSurface::RestorePoints() {
  for (int32_t i = 0; i <= CellsY(); ++i) {
    for (int32_t j = 0; j <= CellsX(); ++j) Point(i, j)->RestoreAlpha();
  }
}
