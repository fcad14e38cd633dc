/*
 * Recomputes position, x scale and angle from the two end points at every update, so values set
 * directly on those handles last only until the next one.
 */
#include "anim/models/line_sprite.h"

#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

CLineSprite::CLineSprite(CAnimator* owner, const std::string& name) : CSpriteAnimModel(owner, name) {
  AddChild(&p1);
  AddChild(&p2);
}

CLineSprite::~CLineSprite() = default;

void CLineSprite::Load(TXmlNode& node) {
  CSpriteAnimModel::Load(node);
  p1.SetValue(TVec2(FloatAttribute(node, "p1_x"), FloatAttribute(node, "p1_y")));
  p2.SetValue(TVec2(FloatAttribute(node, "p2_x"), FloatAttribute(node, "p2_y")));
}

void CLineSprite::Update(float dt) {
  const TVec2 a = p1.GetValue();
  const TVec2 b = p2.GetValue();
  const TVec2 d = b - a;
  // Points (0, 0) and (300, 400) with height 100 give position (150, 200) and x scale 5. The base
  // update must come last, since it copies these handles into the sprite.
  pos.SetValue(a + d * 0.5f);
  const int32_t height = GetHeight();
  // Without a picture there is no unit length: the line collapses instead of dividing by 0.
  scale.SetX(height != 0 ? Vec2Length(a - b) / static_cast<float>(height) : 0.0f);
  angle.SetValue(Vec2Angle(d));
  CSpriteAnimModel::Update(dt);
}
