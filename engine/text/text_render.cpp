// Drawing laid-out text into render textures.
#include <string>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/quad.h"
#include "engine/render/render_device.h"
#include "engine/text/font.h"
#include "engine/text/font_manager.h"
#include "engine/text/text_layout.h"

namespace {

constexpr int32_t kVerticesPerGlyph = 6;  // two triangles of a list

// A texture named after the text itself would be shared by every model showing that
// text, whatever its colour or box, and would stay cached for the whole run. Such a
// target gets an unnamed texture instead: its own, and released with its last pointer.
std::string RenderTextureName(const TTextStyle& style) {
  return style.textureName == "auto" ? std::string() : style.textureName;
}

// Without an asset manager (before start-up, after shutdown) the page is asked for again
// at the next render rather than read through null.
void FetchPage(TFontSize& sizeRecord) {
  if (sizeRecord.loaded) return;
  if (TAssetManager* assets = GetAssetManager()) {
    sizeRecord.pageTexture = assets->GetGlobalPool()->GetTexture("fonts/" + sizeRecord.page);
    sizeRecord.loaded = 1;
  }
}

// The cell's corners in triangle-strip order (left-bottom, left-top, right-bottom,
// right-top), written as the two triangles 0-1-2 and 2-1-3.
void WriteGlyphVertices(const TGlyphQuad& quad, uint32_t colour, TVertex* out) {
  const TGlyph& glyph = *quad.glyph;
  const float left = static_cast<float>(quad.x);
  const float top = static_cast<float>(quad.y);
  const float right = left + glyph.width;
  const float bottom = top + glyph.height;
  const TVertex corners[4] = {
      {left, bottom, 0.0f, colour, glyph.uLeft, glyph.vBottom},
      {left, top, 0.0f, colour, glyph.uLeft, glyph.vTop},
      {right, bottom, 0.0f, colour, glyph.uRight, glyph.vBottom},
      {right, top, 0.0f, colour, glyph.uRight, glyph.vTop},
  };
  static constexpr int kOrder[kVerticesPerGlyph] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < kVerticesPerGlyph; ++i) out[i] = corners[kOrder[i]];
}

}  // namespace

void TTextLayout::RenderToTexture(TSafePointer<TTexture*>& target, TFontSize& sizeRecord, const char* text) {
  FetchPage(sizeRecord);
  if ((!text || !*text) && target.IsNull()) return;

  if (target.IsNull() || target->GetWidth() != textureWidth || target->GetHeight() != textureHeight) {
    TAssetManager* assets = GetAssetManager();
    if (!assets) return;  // no manager, no device: nothing to render with, nothing read through null
    target = assets->CreateTexture(RenderTextureName(style), textureWidth, textureHeight, TTexture::kRenderTarget);
  }
  TRenderDevice* device = GetRenderDevice();
  if (!device || !device->PushRenderTarget(target.Get())) return;
  // The target is cleared; the glyphs are clipped by the texture, not by the screen: a
  // box wider or taller than the screen would lose the glyphs past the screen's size.
  device->SetClipRect(TQuad(0.0f, 0.0f, static_cast<float>(textureWidth), static_cast<float>(textureHeight)));
  // A page that did not load leaves the target clear: binding it would go through null.
  if (TTexture* page = sizeRecord.pageTexture.Get(); page && !quads.empty()) {
    TVertexBuffer vertices;
    device->CreateVertexBuffer(static_cast<int32_t>(quads.size()) * kVerticesPerGlyph, &vertices);
    for (size_t i = 0; i < quads.size(); ++i)
      WriteGlyphVertices(quads[i], style.colour, vertices.vertices + i * kVerticesPerGlyph);
    page->Bind();
    device->SetFilterMode(0);  // glyph texels map one to one
    device->DrawVertexBuffer(&vertices, kTriangleList, 0, static_cast<int32_t>(quads.size()) * 2);
    device->ReleaseVertexBuffer(&vertices);
  }
  device->EndRenderTarget();
}

void TFont::RenderText(TTextStyle& style, TSafePointer<TTexture*>& target, const char* text) {
  if (!text) text = "";  // a null text reads as empty, not through null
  TFontSize* chosen = nullptr;
  std::unique_ptr<TTextLayout> layout = ChooseLayout(style, text, &chosen);
  if (!layout) return;
  layout->RenderToTexture(target, *chosen, text);
  style.measuredWidth = static_cast<int16_t>(layout->measuredWidth);
  style.measuredHeight = static_cast<int16_t>(layout->measuredHeight);
  style.renderedSize = static_cast<int16_t>(chosen->size);
}

std::vector<int32_t> TFontManager::LineLengths(const char* text, TTextStyle style) const {
  std::vector<int32_t> lengths;
  TFont* font = ChooseFont(style);
  std::unique_ptr<TTextLayout> layout = font ? font->ChooseLayout(style, text ? text : "") : nullptr;
  if (!layout) return lengths;
  for (const auto& line : layout->lines) {
    int32_t units = 0;
    for (const TTextWord* word : line) units += static_cast<int32_t>(word->units.size());
    lengths.push_back(units);
  }
  return lengths;
}

void TFontManager::RenderText(TSafePointer<TTexture*>& target, const char* text, TTextStyle& style) {
  if (TFont* font = ChooseFont(style)) font->RenderText(style, target, text);
}
