/*
 * Loading turns the border positions into fractions of the picture, a rebuild lays nine quads
 * around the inner area, and drawing sends them in one call. Texture and pieces come from Load, so
 * nothing is drawn before it has found a picture. Update rebuilds the vertices only when size,
 * position or opacity differ from the values last built. The fractions stay relative to the
 * picture and are mapped to its atlas page only while texture coordinates are written.
 */
#include "anim/models/talk_bubble.h"

#include <algorithm>
#include <cmath>

#include "anim/core/animator.h"
#include "anim/core/engine_access.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/channel_byte.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"

namespace {

// White with the opacity of trans (0..1), held to a byte.
uint32_t BubbleColour(float trans) { return (ChannelByte(trans * 255.0f) << 24) | 0x00FFFFFFu; }

}  // namespace

CTalkBubble::CTalkBubble(CAnimator* owner, const std::string& name)
    : CAnimModel(owner, name), vertices_(kVertexCount) {
  pos.SetValue(TVec2(400, 300));
  angleYPers.SetValue(0.5f);
  AddChild(&pos);
  AddChild(&size);
  AddChild(&dir);
  AddChild(&angleYPers);
  AddChild(&trans);
  // The buffer holds a bare pointer into vertices_, which therefore keeps the size given at
  // construction (9 pieces of 6 vertices, 54); growing it could move the storage and leave the
  // pointer dangling.
  buffer_.vertices = vertices_.data();
  buffer_.count = kVertexCount;
}

CTalkBubble::~CTalkBubble() = default;

void CTalkBubble::Load(TXmlNode& node) {
  // A bubble outside an animator has no owner to ask: the global pool, never null's.
  TTexturePool* pool = GetOwner() != nullptr ? GetOwner()->GetTexturePool() : GlobalTexturePool();
  const std::string tex = node.GetAttribute("tex");
  // Dropped first, so that loading again without a "tex" does not keep the earlier picture.
  texture_ = nullptr;
  if (pool != nullptr && !tex.empty()) texture_ = pool->GetTexture(tex);
  trans.SetValue(FloatAttribute(node, "trans"));

  imageWidth_ = imageHeight_ = 0;
  pageLeft_ = pageTop_ = 0;
  pageScaleX_ = pageScaleY_ = 1;
  if (texture_.IsSet() && texture_->GetWidth() > 0 && texture_->GetHeight() > 0) {
    const float textureWidth = static_cast<float>(texture_->GetWidth());
    const float textureHeight = static_cast<float>(texture_->GetHeight());
    // A picture on an atlas page is measured on its own item: the page's size would put
    // the borders in the neighbouring pictures.
    if (const TRect* item = AtlasRectOf(texture_)) {
      imageWidth_ = static_cast<float>(item->right - item->left);
      imageHeight_ = static_cast<float>(item->bottom - item->top);
      // For an item 64 wide at left 256 on a page 1024 wide, pageLeft_ is 0.25 and pageScaleX_
      // becomes 0.0625.
      pageLeft_ = item->left / textureWidth;
      pageTop_ = item->top / textureHeight;
    } else {
      imageWidth_ = textureWidth;
      imageHeight_ = textureHeight;
    }
    pageScaleX_ = imageWidth_ / textureWidth;
    pageScaleY_ = imageHeight_ / textureHeight;
  }
  if (imageWidth_ <= 0 || imageHeight_ <= 0) {
    // The borders are fractions of the picture: without one the bubble is only its
    // inner area, and draws nothing.
    LogError("Talk bubble '%s' has no picture '%s'", GetName().c_str(), tex.c_str());
    imageWidth_ = imageHeight_ = 0;
    pieces_ = {};
    leftWidth_ = rightWidth_ = topHeight_ = bottomHeight_ = 0;
    return;
  }

  // Pixels to fractions: with a picture 64 wide, left_out 4 and left_cent 20 give 0.0625 and
  // 0.3125, so leftWidth_ is 0.25. The return above keeps these divisions from a zero size.
  auto across = [&](const char* name) { return FloatAttribute(node, name) / imageWidth_; };
  auto down = [&](const char* name) { return FloatAttribute(node, name) / imageHeight_; };
  const float lo = across("left_out"), lc = across("left_cent"), rc = across("right_cent"), ro = across("right_out");
  const float to = down("top_out"), tc = down("top_cent"), bc = down("bottom_cent"), bo = down("bottom_out");
  const float at = down("angle_top");
  leftWidth_ = lc - lo;
  rightWidth_ = ro - rc;
  topHeight_ = tc - to;
  bottomHeight_ = bo - bc;
  const float middleWidth = rc - lc, middleHeight = bc - tc;
  pieces_[kTopLeft] = {lo, to, leftWidth_, topHeight_};
  pieces_[kTopRight] = {rc, to, rightWidth_, topHeight_};
  pieces_[kBottomRight] = {rc, bc, rightWidth_, bottomHeight_};
  pieces_[kBottomLeft] = {lo, bc, leftWidth_, bottomHeight_};
  pieces_[kTop] = {lc, to, middleWidth, topHeight_};
  pieces_[kBottom] = {lc, bc, middleWidth, bottomHeight_};
  // The left edge's strip ends at angle_top: what lies below it on the picture is not
  // stretched over the edge.
  pieces_[kLeft] = {lo, tc, leftWidth_, at - tc};
  pieces_[kRight] = {rc, tc, rightWidth_, middleHeight};
  pieces_[kCentre] = {lc, tc, middleWidth, middleHeight};
}

void CTalkBubble::Update(float) {
  if (size.GetValue() != drawnSize_ || pos.GetValue() != drawnPos_ || trans.GetValue() != drawnTrans_) Rebuild();
}

TVec2 CTalkBubble::GetPoint() const {
  const TVec2 s = size.GetValue();
  // Each fraction times the picture's size is a border in pixels again: 64 * 0.25 = 16.
  return TVec2(imageWidth_ * leftWidth_ + s.x + imageWidth_ * rightWidth_,
               s.y + imageHeight_ * topHeight_ + imageHeight_ * bottomHeight_);
}

void CTalkBubble::Rebuild() {
  TVec2 s = size.GetValue();
  // A negative size would turn the quads inside out. The held value goes back into the handle,
  // because drawnSize_ records it and Update would otherwise see a difference every frame.
  if (s.x < 0 || s.y < 0) {
    s = TVec2(std::max(s.x, 0.0f), std::max(s.y, 0.0f));
    size.SetValue(s);
  }
  const TVec2 p = pos.GetValue();
  // The inner area's edges: size (200, 100) at (400, 300) gives d 300, f 500, m 250 and j 350; a
  // left border of 16 pixels then puts outerLeft at 284.
  const float d = p.x - s.x / 2, f = p.x + s.x / 2, m = p.y - s.y / 2, j = p.y + s.y / 2;
  const float outerLeft = d - imageWidth_ * leftWidth_, outerRight = f + imageWidth_ * rightWidth_;
  const float outerTop = m - imageHeight_ * topHeight_, outerBottom = j + imageHeight_ * bottomHeight_;
  struct TCorners {
    float left, top, right, bottom;
  };
  // Listed in the order of the piece enum, since the loop pairs screen[i] with pieces_[i].
  const TCorners screen[kPieceCount] = {
      {outerLeft, outerTop, d, m}, {f, outerTop, outerRight, m},   {f, j, outerRight, outerBottom},
      {outerLeft, j, d, outerBottom}, {d, outerTop, f, m},         {d, j, f, outerBottom},
      {outerLeft, m, d, j},          {f, m, outerRight, j},        {d, m, f, j},
  };
  const uint32_t colour = BubbleColour(trans.GetValue());
  for (int i = 0; i < kPieceCount; ++i) {
    const TCorners& r = screen[i];
    const float x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    // From picture to page: a u of 0.0625 on the item above becomes 0.25 + 0.0625 * 0.0625, which
    // is texel 260 of 1024.
    const float u = pageLeft_ + pieces_[i].u * pageScaleX_, v = pageTop_ + pieces_[i].v * pageScaleY_;
    const float uw = pieces_[i].width * pageScaleX_, vh = pieces_[i].height * pageScaleY_;
    // Two triangles that share the diagonal from bottom left to top right, whose corners are
    // written twice because the list has no indices.
    const TVertex quad[6] = {
        {x, y + h, 0, colour, u, v + vh},     {x, y, 0, colour, u, v},
        {x + w, y, 0, colour, u + uw, v},     {x + w, y, 0, colour, u + uw, v},
        {x + w, y + h, 0, colour, u + uw, v + vh}, {x, y + h, 0, colour, u, v + vh},
    };
    std::copy(std::begin(quad), std::end(quad), vertices_.begin() + i * 6);
  }
  drawnSize_ = s;
  drawnPos_ = p;
  drawnTrans_ = trans.GetValue();
}

void CTalkBubble::Draw() {
  TRenderDevice* device = GetRenderDevice();
  // No device, no picture or one of no width: nothing drawn, rather than a draw through
  // null or texture coordinates divided by zero.
  if (device == nullptr || !texture_.IsSet() || imageWidth_ <= 0) return;
  texture_->Bind();
  device->SetFilterMode(0);
  device->SetBlendMode(0);
  // Two triangles per piece, 18 in all, use up the 54 vertices.
  device->DrawVertexBuffer(&buffer_, kTriangleList, 0, kPieceCount * 2);
}
