#pragma once
// A flying money amount drawn with digit sprites: each character of the text becomes a
// frame of a sprite font, all glyphs ride the label's "pos" combinator, and the
// animation file ends the label by setting its "state" value.

#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/math/logical_screen.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CSpriteAnimatedModel;
class TTexturePool;

// Something a label can travel with for a while (an order's item): its point on screen.
class IMoneyAnchor {
 public:
  virtual ~IMoneyAnchor() = default;
  virtual TVec2 GetPos() const = 0;
  TSafePointerInterface<IMoneyAnchor*>& SafePointers() { return watchers_; }

 private:
  TSafePointerInterface<IMoneyAnchor*> watchers_;
};

class CMoneyString : public CBaseEffect {
 public:
  KV_CLASS_TAG(CMoneyString, CBaseEffect)

  static constexpr float kSpacing = -2.0f;

  // The label stands 20 pixels above (x, y), moved onto the screen when it would leave
  // it; for followTime seconds it keeps its offset from the anchor (null: none).
  CMoneyString(TTexturePool* pool, const std::string& text, IMoneyAnchor* anchor, float followTime, float sizeFactor,
               const std::string& fontFile, float x, float y);
  ~CMoneyString() override { animator_.Clear(); }

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void Start() override;

  // Adds one glyph model per character (line breaks make none but keep their index),
  // bound to the template combinator and the "trans" combinator, and lays them out
  // right to left from half the widest line, each line 0.6 of a line height lower.
  static std::vector<CSpriteAnimatedModel*> BuildGlyphs(CAnimator& animator, const std::string& templateName,
                                                        const std::string& text, const std::string& fontFile,
                                                        float x0, float y0, float spacing, float scale);
  // The font frame that shows a character.
  static int GlyphIndex(char c);

  CAnimator& GetAnimator() { return animator_; }
  TVec2 GetPosition() const { return position_; }
  const std::string& GetText() const { return text_; }

 private:
  TVec2 DisplayPoint() const;

  CAnimator animator_;
  std::string text_;
  TSafePointer<IMoneyAnchor*> anchor_;
  bool anchored_ = false;
  TVec2 position_;
  float followTime_ = 0.0f;
};
