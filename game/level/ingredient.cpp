#include "game/level/ingredient.h"

#include "engine/assets/batch.h"

CIngridient::CIngridient(int32_t x, int32_t y, int32_t level, const std::string& type, const std::string& id,
                         CPlace* place)
    : IObject(x, y, level), type_(type), id_(id), place_(place) {}

void CIngridient::SetTexture(const std::string& name, TBatch* atlas) {
  textureName_ = name;
  // An image the table atlas lacks leaves the ingredient without a picture and without
  // a hit, rather than a quad read from no page.
  TBatchItem* item = atlas ? atlas->FindItem(name) : nullptr;
  if (!item) return;
  source_ = item->rect;
  texture_ = item->Get();
  BuildQuad();
}

void CIngridient::BuildQuad() {
  const TTexture* page = texture_.Get();
  // An empty page has no texel coordinates: dividing by its 0 size would fill the quad
  // with infinities.
  if (!page || page->GetWidth() <= 0 || page->GetHeight() <= 0) return;
  const float w = float(page->GetWidth());
  const float h = float(page->GetHeight());
  const float l = float(source_.left), t = float(source_.top), r = float(source_.right), b = float(source_.bottom);
  const float g = float((source_.right - source_.left) / 2);
  const float left = float(x), top = float(y), bottom = float(y) + (b - t);
  quad_[0] = {left, bottom, 0.0f, 0, l / w, b / h};
  quad_[1] = {left, top, 0.0f, 0, l / w, t / h};
  quad_[2] = {left + g, bottom, 0.0f, 0, (r - g) / w, b / h};
  quad_[3] = {left + g, top, 0.0f, 0, (r - g) / w, t / h};
  ColourQuad();
}

void CIngridient::ColourQuad() {
  const auto opacity = static_cast<uint8_t>(alpha * 255.0f);
  for (TVertex& vertex : quad_) vertex.colour = PackColour(255, 255, 255, opacity);
}

void CIngridient::Draw() {
  TRenderDevice* device = GetRenderDevice();
  TTexture* page = texture_.Get();
  // No device (a day run without a window) or no picture: nothing to draw with.
  if (!device || !page) return;
  device->SetBlendMode(0);
  page->Bind();  // binding a page on a scaled screen turns linear filtering on
  device->SetFilterMode(0);
  device->DrawVertexBuffer(&buffer_, kTriangleStrip, 0, 2);
}

void CIngridient::Update(float dt) {
  if (fade == kFadingIn) {
    alpha += 0.5f * dt;
    if (alpha > 1.0f) alpha = 1.0f, fade = kSteady;
  } else if (fade == kFadingOut) {
    alpha -= 0.5f * dt;
    if (alpha < 0.0f) alpha = 0.0f, removed_ = true;
  }
  ColourQuad();
}

bool CIngridient::HitTest(int32_t px, int32_t py) const {
  const int32_t halfWidth = (source_.right - source_.left) / 2;
  // The drawn columns are x .. x + halfWidth - 1 and rows y .. y + height - 1: a test to
  // x + halfWidth inclusive took clicks on the first column of the picture beside it.
  if (px < x || px >= x + halfWidth || py < y || py >= y + (source_.bottom - source_.top)) return false;
  const TTexture* page = texture_.Get();
  if (!page || page->GetWidth() <= 0 || page->GetHeight() <= 0) return false;
  // Asked as the texel's centre in fractions of the page: a pixel position of 0 or 1
  // would read as a fraction and test the page's far edge instead.
  const float column = float(source_.left + px - x) + 0.5f;
  const float row = float(source_.top + py - y) + 0.5f;
  return page->IsOpaqueAt(column / float(page->GetWidth()), row / float(page->GetHeight()));
}
