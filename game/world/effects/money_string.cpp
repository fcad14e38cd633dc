/*
 * Turns a string into sprite models and moves them as one label. BuildGlyphs first creates, binds
 * and measures the glyphs and only then places them, since the starting x depends on the widest
 * line. The constructor loads the file before building, because the combinators are looked up in
 * it, then shifts position_ onto the screen and starts. From there Update writes DisplayPoint into
 * "pos.h" while the label follows its anchor, and finishes once "state" is not 0.
 */
#include "game/world/effects/money_string.h"

#include <algorithm>
#include <cstdio>

#include "anim/core/handle.h"
#include "anim/models/common_handle.h"
#include "anim/models/sprite_animated_model.h"
#include "platform/runtime/log.h"

namespace {

float FrameWidth(const CSpriteAnimatedModel& glyph, int frame) {
  const TRect r = glyph.GetFrame(frame);
  return static_cast<float>(r.right - r.left);
}

float FrameHeight(const CSpriteAnimatedModel& glyph, int frame) {
  const TRect r = glyph.GetFrame(frame);
  return static_cast<float>(r.bottom - r.top);
}

}  // namespace

// Frame 16 is never returned: the fallback would give it only for '@', which has its own case.
int CMoneyString::GlyphIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  switch (c) {
    case '$': return 10;
    case '+': return 11;
    case '-': return 12;
    case ' ': return 13;
    case '*': return 14;
    case '@': return 15;
    case '#': return 17;
    case '^': return 18;
    default: return c - '0';
  }
}

std::vector<CSpriteAnimatedModel*> CMoneyString::BuildGlyphs(CAnimator& animator, const std::string& templateName,
                                                             const std::string& text, const std::string& fontFile,
                                                             float x0, float y0, float spacing, float scale) {
  auto* shared = CastByTag<CCommonHandle<CVectorHandle>>(animator.GetModel(templateName));
  auto* trans = CastByTag<CCommonHandle<CFloatHandle>>(animator.GetModel("trans"));
  // A file without the "pos" combinator is said out loud and its glyphs stay where they
  // are made; binding them through the missing model would read null.
  if (!shared) LogError("%s: no vector combinator \"%s\" for the money glyphs", animator.GetFileName().c_str(),
                        templateName.c_str());

  std::vector<CSpriteAnimatedModel*> glyphs;
  float lineWidth = 0.0f;
  float widest = 0.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      widest = std::max(widest, lineWidth);
      lineWidth = 0.0f;
      continue;
    }
    char name[32];
    // The index keeps the names of repeated characters apart: 1, line break, 1 gives "0_1" and
    // "2_1". The bindings below go by this name.
    std::snprintf(name, sizeof(name), "%d_%c", static_cast<int>(i), c);
    auto* glyph = new CSpriteAnimatedModel(&animator, name);
    animator.Models().push_back(glyph);
    glyph->LoadFrames(fontFile);
    const int frame = GlyphIndex(c);
    glyph->state.SetValue(CSpriteAnimatedModel::kStop);
    glyph->curr_frame.SetValue(static_cast<float>(frame));
    glyph->scale.SetValue(scale);
    lineWidth += FrameWidth(*glyph, frame) * scale;
    if (shared) shared->BindHandle(std::string(name) + ".pos");
    if (trans) trans->BindHandle(std::string(name) + ".trans");
    glyphs.push_back(glyph);
  }
  // The last line has no break to close it, so its width is compared here.
  widest = std::max(widest, lineWidth);
  CAnimator::MoveCommonHandlesToFront(animator.Models());

  float lineHeight = glyphs.empty() ? 0.0f : FrameHeight(*glyphs.front(), 0) * scale;
  // Two glyphs 20 wide at scale 1, with spacing -2 and x0 0, make widest 40: the first gets x 20
  // and the second 20 - 18 = 2.
  float x = widest / 2.0f - x0;
  float y = y0;
  size_t next = 0;
  for (const char c : text) {
    if (c == '\n') {
      y -= lineHeight * scale * 0.6f;
      x = widest / 2.0f + spacing / 2.0f - x0;
      continue;
    }
    // Line breaks made no glyph, so next moves only for the other characters and stays in step
    // with the text.
    CSpriteAnimatedModel* glyph = glyphs[next++];
    const int frame = GlyphIndex(c);
    glyph->center.SetValue(TVec2(x, y));
    if (glyph->sprite) glyph->sprite->SetCentre(x, y);
    x -= (FrameWidth(*glyph, frame) + spacing) * scale;
    lineHeight = std::max(lineHeight, FrameHeight(*glyph, frame) * scale);
  }
  return glyphs;
}

CMoneyString::CMoneyString(TTexturePool* pool, const std::string& text, IMoneyAnchor* anchor, float followTime,
                           float sizeFactor, const std::string& fontFile, float x, float y)
    : text_(text), anchor_(anchor), anchored_(anchor != nullptr), position_(x, y), followTime_(followTime) {
  animator_.SetTexturePool(pool);
  finished_ = false;
  animator_.Load("amount.xml", false);
  BuildGlyphs(animator_, "pos", text, fontFile, 0.0f, 0.0f, kSpacing, sizeFactor * 1.4f);

  position_.y -= 20.0f;
  const TVec2 shown = DisplayPoint();
  // The correction goes into position_, so it still holds as an offset while the anchor moves: x
  // -30 with the anchor at 10 shows at -20, and raising x to -10 brings it to 0. The point is kept
  // on the screen, not the full width of the glyphs.
  if (shown.x < 0.0f) position_.x -= shown.x;
  if (shown.x > kScreenWidth) position_.x -= shown.x - kScreenWidth;
  if (shown.y < 0.0f) position_.y -= shown.y;
  if (shown.y > kScreenHeight) position_.y -= shown.y - kScreenHeight;
  if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("pos.h"))) pos->SetValue(DisplayPoint());
  Start();
}

TVec2 CMoneyString::DisplayPoint() const {
  // With a live anchor position_ is an offset, without one a screen point. After the anchor has
  // gone the bare offset would come back, so Update does not ask then.
  if (IMoneyAnchor* anchor = anchor_.Get()) return position_ + anchor->GetPos();
  return position_;
}

void CMoneyString::Start() {
  animator_.SetAnimation("start");
  Update(0.0f);
}

void CMoneyString::Update(float dt) {
  animator_.Update(dt);
  CAnimator::CAnim* current = animator_.GetCurrentAnimation();
  // A label whose anchor has gone stays where it was last shown (a deleted order item
  // was read).
  const bool anchorAlive = !anchored_ || anchor_.Get() != nullptr;
  // With followTime 0 this never writes, so the label relies on the value set in the constructor.
  if (current && anchorAlive && followTime_ > current->GetTime()) {
    if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("pos.h"))) pos->SetValue(DisplayPoint());
  }
  if (animator_.GetHandleFloat("state") != 0.0f) finished_ = true;
}
