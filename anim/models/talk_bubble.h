#pragma once
// A speech bubble of any size drawn from one picture by nine-slice scaling (MODEL
// type="talk_bubble"): four fixed corners, four edges stretched along one axis and a
// centre stretched along both. "size" is the inner (text) area, "pos" its centre.

#include <array>
#include <vector>

#include "anim/core/anim_model.h"
#include "engine/assets/texture.h"
#include "engine/math/vertex.h"
#include "engine/render/render_device.h"

class CTalkBubble : public CAnimModel {
 public:
  // One piece of the picture: fractions of the picture's width and height.
  struct TPiece {
    float u = 0, v = 0, width = 0, height = 0;
  };
  // Pieces and quads, in drawing order.
  enum : int { kTopLeft, kTopRight, kBottomRight, kBottomLeft, kTop, kBottom, kLeft, kRight, kCentre, kPieceCount };
  static constexpr int kVertexCount = kPieceCount * 6;

  CTalkBubble(CAnimator* owner, const std::string& name);
  ~CTalkBubble() override;

  // "tex" through the owner's pool, "trans", and the borders in pixels of the picture
  // ("left_out", "left_cent", "right_cent", "right_out", "top_out", "top_cent",
  // "bottom_cent", "bottom_out", "angle_top"). Without a picture the borders stay 0.
  void Load(TXmlNode& node) override;
  // Rebuilds the vertices when "size", "pos" or "trans" changed since the last build.
  void Update(float dt) override;
  void Draw() override;

  // The outer width and height in pixels, borders included.
  TVec2 GetPoint() const;
  void Rebuild();

  const TPiece& Piece(int index) const { return pieces_[index]; }
  const TVertex* Vertices() const { return vertices_.data(); }
  const TSafePointer<TTexture*>& Texture() const { return texture_; }

  CVectorHandle pos{"pos"};
  CVectorHandle size{"size"};
  CFloatHandle dir{"dir"};                 // held for animations only
  CFloatHandle angleYPers{"angle_y_pers"};  // held for animations only
  CFloatHandle trans{"trans"};

 private:
  TSafePointer<TTexture*> texture_;
  // The picture's size in pixels (an atlas item's own size), and where it sits on the
  // texture it is drawn from, as fractions of that texture. Measured on the whole page,
  // the borders and pieces of an atlas item came out wrong.
  float imageWidth_ = 0, imageHeight_ = 0;
  float pageLeft_ = 0, pageTop_ = 0, pageScaleX_ = 1, pageScaleY_ = 1;
  // Border widths as fractions of the picture.
  float leftWidth_ = 0, rightWidth_ = 0, topHeight_ = 0, bottomHeight_ = 0;
  std::array<TPiece, kPieceCount> pieces_{};
  TVec2 drawnSize_, drawnPos_;
  float drawnTrans_ = 0;
  std::vector<TVertex> vertices_;
  TVertexBuffer buffer_;  // views vertices_
};
