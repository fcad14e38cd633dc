#pragma once
// A sprite that plays a list of frames cut from one texture, about 24 frames a second
// at most one frame per update, once or in a loop as its "state" handle says. The
// frames and the texture name come from a frame-list file:
//   <sequence><img savedname="walk"/><framelist><frame x= y= w= h=/>...</framelist></sequence>

#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "engine/math/rect.h"

class CSpriteAnimatedModel : public CSpriteAnimModel {
 public:
  // Values of the "state" handle.
  enum : int32_t { kStop = 0, kPlayOnce = 1, kPause = 2, kLoop = 4 };
  static constexpr float kFramePeriod = 0.042f;

  // A frame as the file gives it: left, right (x + w), top, bottom (y + h).
  struct Frame {
    int32_t left, right, top, bottom;
  };

  CSpriteAnimatedModel(CAnimator* owner, const std::string& name);

  // The sprite attributes, then the frame list named by "anim", playing once.
  void Load(TXmlNode& node) override;
  void Update(float dt) override;
  void SetTexture(const TSafePointer<TTexture*>& texture) override;
  void SetTexture(const std::string& name) override;

  // Reads a frame list (a path under the asset folder) and takes its texture.
  void LoadFrames(const std::string& path);
  // Frame i as a source rectangle; an empty rectangle when there is no such frame.
  TRect GetFrame(int32_t i) const;  // empty past the list, rather than a read past it
  size_t GetFrameCount() const { return frames.size(); }

  std::string savedname;
  std::vector<Frame> frames;
  bool running = false;
  float elapsed = 0.0f;
  bool started = false;
  CFloatHandle state{"state"};
  CFloatHandle cycle{"cycle"};
  CFloatHandle curr_frame{"curr_frame"};
};

// The texture a frame list names: its savedname in the list's own folder.
std::string FrameListTextureName(const std::string& listPath, const std::string& savedname);
