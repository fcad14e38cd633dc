#include "anim/models/sprite_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"

CSpriteProgress::CSpriteProgress(CAnimator* owner, const std::string& name) : CSpriteAnimModel(owner, name) {
  AddChild(&degree);
  sprite->SetLinearFilter();
}

void CSpriteProgress::Load(TXmlNode& node) {
  CSpriteAnimModel::Load(node);
  const std::string text = node.GetAttribute("degree");
  if (!text.empty()) degree.SetValue(StringToFloat(text));
}

void CSpriteProgress::Update(float dt) {
  CSpriteAnimModel::Update(dt);
  const TSafePointer<TTexture*> texture = sprite->GetTexture();
  if (!texture.IsSet()) return;  // no picture yet: no size to read through a null texture
  float w = 0, h = 0;
  if (const TRect* rect = AtlasRectOf(texture)) {
    w = static_cast<float>(rect->right - rect->left);
    h = static_cast<float>(rect->bottom - rect->top);
  } else {
    w = static_cast<float>(texture->GetWidth());
    h = static_cast<float>(texture->GetHeight());
  }
  const float d = degree.GetValue();
  sprite->position.x = pos.GetValue().x - w * 0.5f + w * d * 0.5f;
  sprite->position.y = pos.GetValue().y;
  // The shown columns start at 1; below one column the bar is empty (a rectangle of
  // no width) rather than turned inside out. A degree far past full is held to columns
  // an int can count: converting a larger float is undefined.
  constexpr float kMostColumns = 1 << 30;
  const float right = std::trunc(w * d);
  const auto shown = static_cast<int32_t>(std::isnan(right) ? 1.0f : std::clamp(right, 1.0f, kMostColumns));
  sprite->SetSourceRect(1, 1, shown, static_cast<int32_t>(std::trunc(h)));
}
