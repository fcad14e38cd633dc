/*
 * Charges a budget for clicks on nothing and, once it is overdrawn, blocks the mouse while a ring
 * wanders about. OnClick spends and calls Show, which draws a random path, writes it into the keys
 * of "go" and starts the block. Update refills the budget and ends the block; hideTime_ both marks
 * the block as running and holds its length.
 */
#include "game/level/multi_click_alert.h"

#include <algorithm>
#include <cmath>

#include "anim/core/anim_function.h"
#include "game/level/day_random.h"
#include "ui/cursors.h"

namespace {
constexpr float kClickCost = 0.3f;
constexpr float kRefill = 0.1f;  // per second
// Six hops of 0.7 s: the block lasts as long as the path.
constexpr float kBlockTime = 4.2f;
constexpr float kHopTime = 0.7f;
constexpr float kHopLength = 100.0f;
constexpr float kFirstTangent = 1.0f;
constexpr float kHopTangent = 0.5f;

bool Inside(TVec2 point, int left, int top, int width, int height) {
  return point.x >= float(left) && point.x < float(left + width) && point.y >= float(top) &&
         point.y < float(top + height);
}
}  // namespace

void MultiClickAlert::Load(TTexturePool* pool) {
  animator_.SetTexturePool(pool);
  animator_.Load("effects/multiclickalert.xml", false);
}

// From a full budget, three quick clicks leave 0.1 and the fourth takes it to -0.2, which shows
// the alert and fills the budget again.
void MultiClickAlert::OnClick(int x, int y, int left, int top, int width, int height) {
  budget_ -= kClickCost;
  if (budget_ < 0.0f) {
    Show(x, y, left, top, width, height);
    budget_ = 1.0f;
  }
}

void MultiClickAlert::Show(int x, int y, int left, int top, int width, int height) {
  path_.assign(1, TVec2(float(x), float(y)));
  // A draw of 12500 gives 0.25.
  auto fraction = [this] { return float(random_.Next() % 10000) / 10000.0f; };
  for (int hop = 1; hop <= kHops; ++hop) {
    const TVec2 from = path_.back();
    TVec2 next;
    for (int draw = 0; draw <= kMaxRedraws; ++draw) {
      // The target gives only the direction: from (0, 0) towards (30, 40), a length of 50, the hop
      // becomes (60, 80).
      const TVec2 target(float(left) + fraction() * float(width), float(top) + fraction() * float(height));
      TVec2 step = target - from;
      const float length = std::sqrt(step.x * step.x + step.y * step.y);
      // A target less than a pixel away keeps its tiny step, which also avoids dividing by a zero
      // length.
      if (static_cast<int>(length) != 0) step = TVec2(step.x * kHopLength / length, step.y * kHopLength / length);
      next = from + step;
      if (Inside(next, left, top, width, height)) break;
    }
    // An area no hop of 100 pixels stays in: the hop ends at its edge.
    next.x = std::clamp(next.x, float(left), float(left + std::max(width, 1) - 1));
    next.y = std::clamp(next.y, float(top), float(top + std::max(height, 1) - 1));
    path_.push_back(next);
  }
  // Started first because its function is looked up among the running ones below.
  animator_.SetAnimation("go");
  if (auto* go = CastByTag<CAnimFunction2D>(animator_.GetRunningFunction("go"))) {
    go->spline.ClearKeys();
    go->spline.AddPoint(0.0f, kFirstTangent, path_.front().x, path_.front().y);
    for (int hop = 1; hop <= kHops; ++hop)
      go->spline.AddPoint(kHopTime * float(hop), kHopTangent, path_[size_t(hop)].x, path_[size_t(hop)].y);
  }
  // Started again so that it runs from the new keys.
  animator_.SetAnimation("go");
  BlockMouse();
  animator_.Update(0.0f);
  hideTime_ = kBlockTime;
  time_ = 0.0f;
}

void MultiClickAlert::Update(float dt) {
  // A pause holds back the end of the block, while the budget and the animation go on.
  if (!paused_) time_ += dt;
  budget_ = std::min(budget_ + kRefill * dt, 1.0f);
  animator_.Update(dt);
  if (IsRunning() && time_ > hideTime_) {
    hideTime_ = 0.0f;
    UnblockMouse();
  }
}

void MultiClickAlert::Draw() {
  if (animator_.GetRunningFunction("go")) animator_.Draw();
}

void MultiClickAlert::Release() {
  if (IsRunning()) UnblockMouse();
}
