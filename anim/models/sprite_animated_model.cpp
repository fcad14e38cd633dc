#include "anim/models/sprite_animated_model.h"

#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

CSpriteAnimatedModel::CSpriteAnimatedModel(CAnimator* owner, const std::string& name) : CSpriteAnimModel(owner, name) {
  AddChild(&state);
  AddChild(&cycle);
  AddChild(&curr_frame);
  sprite->SetLinearFilter();
}

void CSpriteAnimatedModel::Load(TXmlNode& node) {
  CSpriteAnimModel::Load(node);
  curr_frame.SetValue(0);
  state.SetValue(kPlayOnce);
  LoadFrames(node.GetAttribute("anim"));
}

namespace {

constexpr float kFrameLimit = 1 << 30;

// Converting a float no int can hold is undefined.
bool HoldsFrameNumber(float value) { return value > -kFrameLimit && value < kFrameLimit; }

// The frame number a handle holds; a value no int can hold counts as past the end.
int32_t FrameNumber(float value) { return HoldsFrameNumber(value) ? static_cast<int32_t>(value) : -1; }

}  // namespace

std::string FrameListTextureName(const std::string& listPath, const std::string& savedname) {
  const size_t slash = listPath.rfind('/');
  if (slash == std::string::npos) return savedname;
  return listPath.substr(0, slash) + "/" + savedname;
}

void CSpriteAnimatedModel::LoadFrames(const std::string& path) {
  curr_frame.SetValue(0);
  state.SetValue(kPlayOnce);
  TXmlNode list;
  TXmlNode::LoadXml(path, list);
  frames.clear();
  for (TXmlNode& sequence : ChildElements(list, "sequence")) {
    for (TXmlNode& child : ChildElements(sequence)) {
      if (child.IsName("img")) {
        savedname = child.GetAttribute("savedname");
      } else if (child.IsName("framelist")) {
        for (TXmlNode& frame : ChildElements(child, "frame")) {
          // Held to the content range: x + w must stay inside 32 bits.
          auto pixels = [&](const char* attribute) {
            return PixelAttribute(frame, attribute, path, "frame");
          };
          const int32_t x = pixels("x");
          const int32_t y = pixels("y");
          const int32_t w = pixels("w");
          const int32_t h = pixels("h");
          frames.push_back(Frame{x, x + w, y, y + h});
        }
      }
    }
  }
  if (!savedname.empty()) SetTexture(FrameListTextureName(path, savedname));
}

TRect CSpriteAnimatedModel::GetFrame(int32_t i) const {
  // A frame past the list is empty rather than read past its end.
  if (i < 0 || static_cast<size_t>(i) >= frames.size()) return TRect(0, 0, 0, 0);
  const Frame& f = frames[static_cast<size_t>(i)];
  return TRect(f.left, f.top, f.right, f.bottom);
}

void CSpriteAnimatedModel::Update(float dt) {
  const int32_t s = FrameNumber(state.GetValue());
  if (s == kStop) running = false;
  if (s == kPlayOnce || s == kLoop) running = true;
  // A negative frame number counts as past the end, never as an index.
  const auto n = static_cast<uint32_t>(frames.size());
  auto f = static_cast<uint32_t>(FrameNumber(curr_frame.GetValue()));

  if (running && (s == kPlayOnce || s == kLoop)) {
    elapsed += dt;
    if (elapsed >= kFramePeriod) {
      if (s == kPlayOnce && f == 0) started = true;
      // Play-once stops one past the last frame and stays there, rather than creeping
      // on every update; a frame before the first still steps up towards it.
      const float frame = curr_frame.GetValue();
      const bool beforeEnd = HoldsFrameNumber(frame) && FrameNumber(frame) < static_cast<int64_t>(n);
      const bool advance = s == kLoop || (started && beforeEnd);
      if (advance) {
        curr_frame.SetValue(static_cast<float>(FrameNumber(curr_frame.GetValue() + 1.0f)));
        f = static_cast<uint32_t>(FrameNumber(curr_frame.GetValue()));
      }
      const auto c = static_cast<uint32_t>(FrameNumber(curr_frame.GetValue()));
      if (c < n) {
        f = c;
      } else if (s == kLoop) {
        curr_frame.SetValue(0);
        f = 0;
      } else {
        running = false;
      }
      elapsed = 0.0f;
    }
  }
  if ((running || f != 0) && f < n) {
    const Frame& frame = frames[f];
    SetSourceRect(frame.left, frame.top, frame.right, frame.bottom);
  }
  CSpriteAnimModel::Update(dt);
}

void CSpriteAnimatedModel::SetTexture(const TSafePointer<TTexture*>& texture) {
  CSpriteAnimModel::SetTexture(texture);
  Update(0.0f);
}

void CSpriteAnimatedModel::SetTexture(const std::string& name) {
  CSpriteAnimModel::SetTexture(name);
  Update(0.0f);
}
