// Texts drawn into render textures on the real (offscreen) device, read back texel by texel.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image_file.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/render/render_device.h"
#include "engine/text/font_manager.h"
#include "engine/text/text_layout.h"
#include "platform/audio/audio.h"
#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"
#include "tests/engine/asset_fixture.h"
#include "tests/support/audio_probe.h"
#include "tests/support/shared_device.h"

using asset_fixture::AssetTree;

namespace {

constexpr uint32_t kTeal = 0xFF29A19Cu, kRed = 0xFFE4572Eu;

// A 16 × 8 glyph page with lines 6 high: 'A' is 4 wide at x 0..3 with an uneven shape
// (so a flipped or shifted cell shows), 'B' a full block 4 wide at x 4..7, ' ' 2 wide at
// x 8..9 and transparent. Every other texel is opaque white, so a cell read too wide shows.
constexpr int kPageWidth = 16, kPageHeight = 8, kLine = 6, kGlyphWidth = 4;

bool AInk(int x, int y) { return x == 0 || y == kLine - 1 || (x == 3 && y == 1); }

uint32_t PageTexel(int x, int y) {
  if (x < kGlyphWidth && y < kLine) return AInk(x, y) ? 0xFFFFFFFFu : 0u;
  if (x >= 8 && x < 10 && y < kLine) return 0u;
  return 0xFFFFFFFFu;
}

TGlyph Cell(int left, int width) {
  return TGlyph{static_cast<float>(left) / kPageWidth, static_cast<float>(left + width) / kPageWidth, 0.0f,
                static_cast<float>(kLine) / kPageHeight, static_cast<uint16_t>(width), kLine};
}

std::unique_ptr<TFont> MakeFont(const std::string& page) {
  auto font = std::make_unique<TFont>();
  auto record = std::make_unique<TFontSize>();
  record->size = 6;
  record->lineHeight = kLine;
  record->page = page;
  record->glyphs[u'A'] = Cell(0, kGlyphWidth);
  record->glyphs[u'B'] = Cell(4, kGlyphWidth);
  record->glyphs[u' '] = Cell(8, 2);
  font->sizes.insert(6);
  font->sizeRecords.emplace(6, std::move(record));
  font->name = "F";
  return font;
}

TTextStyle Style(int16_t boxWidth, int16_t boxHeight, uint32_t colour = kTeal) {
  TTextStyle style;
  style.colour = colour;
  style.boxWidth = boxWidth;
  style.boxHeight = boxHeight;
  style.size = 6;
  style.textureName = "auto";
  return style;
}

std::vector<uint32_t> Read(const TSafePointer<TTexture*>& texture) {
  std::vector<uint32_t> pixels(static_cast<size_t>(texture->GetWidth()) * texture->GetHeight());
  EXPECT_TRUE(GpuReadTexture(texture->GetDeviceTexture(), 0, 0, texture->GetWidth(), texture->GetHeight(),
                             pixels.data()));
  return pixels;
}

// The shared device; false without OpenGL.
bool EnsureDevice() {
  TRenderDevice* device = testing_support::SharedRenderDevice();
  if (!device) return false;
  UpdateViewport(device);
  return true;
}

class TextRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EnsureDevice()) GTEST_SKIP() << "no OpenGL device here";
    tree_ = std::make_unique<AssetTree>();
    tree_->Write("assets/fonts/page.png",
                 image_fixtures::PngBytes(image_fixtures::MakeImage(kPageWidth, kPageHeight, true, PageTexel)));
    font_ = MakeFont("page.png");
  }
  void TearDown() override {
    font_.reset();
    tree_.reset();
  }

  TTexturePool& RenderPool() { return *tree_->Manager().GetRenderTexturePool(); }

  std::unique_ptr<AssetTree> tree_;
  std::unique_ptr<TFont> font_;
};

}  // namespace

// The one glyph lands on exactly its texels, in the style's colour, everything else
// transparent; the box sits in the middle of its power-of-two texture, also when that
// texture is wider than the screen.
TEST_F(TextRenderTest, OneGlyphLandsOnItsTexelsInTheStyleColour) {
  struct TCase {
    int16_t boxWidth, boxHeight;
    int32_t horizontal, vertical;
    int32_t textureWidth, textureHeight;
    int32_t x, y;  // where the cell's top-left corner lands
  };
  const TCase cases[] = {
      {20, 10, 1, 1, 32, 16, 6 + 8, 3 + 2},
      {20, 10, 0, 0, 32, 16, 6, 3},
      {20, 10, 2, 2, 32, 16, 6 + 16, 3 + 4},
      {100, 10, 0, 1, 128, 16, 14, 5},
      {128, 4, 2, 0, 256, 16, 64 + 124, 6},  // one line fits a lower box
      {1500, 10, 2, 1, 2048, 16, 274 + 1496, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.boxWidth << " x " << c.boxHeight << " align " << c.horizontal << "/"
                                    << c.vertical);
    TTextStyle style = Style(c.boxWidth, c.boxHeight);
    style.horizontalAlign = c.horizontal;
    style.verticalAlign = c.vertical;
    TSafePointer<TTexture*> target;
    font_->RenderText(style, target, "A");
    ASSERT_TRUE(target.IsSet());
    ASSERT_EQ(target->GetWidth(), c.textureWidth);
    ASSERT_EQ(target->GetHeight(), c.textureHeight);
    EXPECT_EQ(style.measuredWidth, kGlyphWidth);
    EXPECT_EQ(style.measuredHeight, kLine);
    const std::vector<uint32_t> pixels = Read(target);
    int wrong = 0;
    for (int y = 0; y < c.textureHeight; ++y) {
      for (int x = 0; x < c.textureWidth; ++x) {
        const int gx = x - c.x, gy = y - c.y;
        const bool ink = gx >= 0 && gx < kGlyphWidth && gy >= 0 && gy < kLine && AInk(gx, gy);
        const uint32_t expected = ink ? kTeal : 0u;
        const uint32_t actual = pixels[static_cast<size_t>(y) * c.textureWidth + x];
        if (actual != expected && ++wrong <= 5)
          ADD_FAILURE() << "texel " << x << "," << y << ": " << std::hex << actual << " instead of " << expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// However many glyphs and lines, the text goes to the GPU as one draw.
TEST_F(TextRenderTest, GlyphsOfOneTextGoInOneDraw) {
  TTextStyle style = Style(30, 30);
  TSafePointer<TTexture*> target;
  font_->RenderText(style, target, "A");  // fetches the page and makes the texture
  ASSERT_TRUE(target.IsSet());
  GpuFlush();
  const int32_t before = GpuDrawCallCount();
  font_->RenderText(style, target, "AB BA<br>BAB AB AB");
  GpuFlush();
  EXPECT_EQ(GpuDrawCallCount() - before, 1);
  EXPECT_EQ(style.measuredHeight, 3 * kLine);  // "AB BA" | "BAB AB " | "AB"
  // The second texel row of the first line, centred in the 32 × 32 texture's box.
  const std::vector<uint32_t> pixels = Read(target);
  const int lineX = 1 + (30 - 18) / 2, rowY = 1 + (30 - 3 * kLine) / 2 + 1;
  std::string row;
  for (int x = lineX - 1; x < lineX + 19; ++x)
    row += pixels[static_cast<size_t>(rowY) * target->GetWidth() + x] == kTeal ? 'X' : '.';
  EXPECT_EQ(row, ".X..XXXXX..XXXXX..X.");
}

// "auto" gives every target a texture of its own: two models showing the same text with
// other colours or boxes keep their pictures, and the textures go once nothing holds them.
// Mends: every text drew into one shared texture and overwrote the others.
TEST_F(TextRenderTest, AutoNamedTexturesBelongToTheirTargetAndAreReleased) {
  TSafePointer<TTexture*> warm;
  TTextStyle warmStyle = Style(20, 10);
  font_->RenderText(warmStyle, warm, "A");  // the page is now in the global pool
  warm = nullptr;
  ReleaseUnusedAssets();
  const size_t baseline = RenderPool().Size();

  TTextStyle teal = Style(20, 10, kTeal), red = Style(20, 10, kRed), wide = Style(40, 10, kRed);
  TSafePointer<TTexture*> first, second, third;
  font_->RenderText(teal, first, "A");
  font_->RenderText(red, second, "A");
  TTexture* firstTexture = first.Get();
  font_->RenderText(wide, third, "A");
  font_->RenderText(teal, first, "A");
  ASSERT_TRUE(first.IsSet() && second.IsSet() && third.IsSet());
  EXPECT_EQ(first.Get(), firstTexture);  // not replaced by the other box size
  EXPECT_NE(first.Get(), second.Get());
  const int x = 6 + 8, y = 3 + 2 + kLine - 1;  // a texel of the glyph's bottom row
  EXPECT_EQ(Read(first)[y * 32 + x], kTeal);
  EXPECT_EQ(Read(second)[y * 32 + x], kRed);

  font_->RenderText(teal, first, "B");  // another text reuses the target's texture
  EXPECT_EQ(first.Get(), firstTexture);
  EXPECT_EQ(RenderPool().Size(), baseline + 3);

  // A name given by the data is still shared.
  TTextStyle named = Style(20, 10);
  named.textureName = "label";
  TSafePointer<TTexture*> labelA, labelB;
  font_->RenderText(named, labelA, "A");
  font_->RenderText(named, labelB, "B");
  EXPECT_EQ(labelA.Get(), labelB.Get());

  first = second = third = nullptr;
  ReleaseUnusedAssets();
  EXPECT_EQ(RenderPool().Size(), baseline + 1);
}

// What leaves the target and the measured size alone: a text that fits no size, an
// empty text without a texture yet, and a registry without fonts. A page that does not
// load still clears the texture.
TEST_F(TextRenderTest, TextsThatDoNotRenderLeaveTargetAndStyleAlone) {
  TTextStyle style = Style(20, 10);
  TSafePointer<TTexture*> target;
  font_->RenderText(style, target, "A");
  TTexture* texture = target.Get();
  ASSERT_NE(texture, nullptr);

  TTextStyle narrow = style;
  narrow.boxWidth = 6;
  narrow.wrap = 0;
  font_->RenderText(narrow, target, "AB");
  EXPECT_EQ(target.Get(), texture);
  EXPECT_EQ(narrow.measuredWidth, kGlyphWidth);
  EXPECT_EQ(Read(target)[(3 + 2 + kLine - 1) * 32 + 6 + 8], kTeal);  // the old picture stays

  TSafePointer<TTexture*> empty;
  TTextStyle emptyStyle = Style(20, 10);
  font_->RenderText(emptyStyle, empty, "");
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(emptyStyle.measuredHeight, kLine);

  CreateFontManager();
  TTextStyle unchanged = Style(20, 10);
  unchanged.size = 99;
  g_fontManager->RenderText(target, "B", unchanged);
  EXPECT_EQ(target.Get(), texture);
  EXPECT_EQ(unchanged.size, 99);
  EXPECT_EQ(unchanged.measuredWidth, 0);
  DestroyFontManager();

  std::unique_ptr<TFont> pageless = MakeFont("missing.png");
  TSafePointer<TTexture*> blank;
  TTextStyle blankStyle = Style(20, 10);
  pageless->RenderText(blankStyle, blank, "AB");
  ASSERT_TRUE(blank.IsSet());
  const std::vector<uint32_t> pixels = Read(blank);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0; }));
}

// The shipped fonts, a paragraph in every size of each, stacked on a light ground into
// "text_sizes.png" in the build folder for a person to look at.
TEST(ShippedFontPicture, ParagraphInEverySize) {
  if (!EnsureDevice()) GTEST_SKIP() << "no OpenGL device here";
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(testing_support::SourceDir());
  testing_support::ManualMixing manualMixing;
  CreateAssetManager();
  CreateFontManager();
  g_fontManager->LoadFonts("assets/fonts");

  const char* paragraph =
      "The café opens at dawn: crêpes, plum jam and iced tea for 3,50 €. "
      "Über zwölf Tische, señor? ¿Qué más? Garçon — l'addition, s'il vous plaît!";
  constexpr int kWidth = 720, kGap = 8;
  TImage picture;
  picture.width = kWidth;
  picture.hasAlpha = false;
  for (const char* fontName : {"Cambria", "Cambria_b"}) {
    const TFont* font = g_fontManager->FindFont(fontName);
    ASSERT_NE(font, nullptr) << fontName;
    for (int32_t size : font->sizes) {
      TTextStyle style;
      style.colour = 0xFF1E2A3Au;
      style.boxWidth = kWidth - 2 * kGap;
      style.boxHeight = 700;
      style.size = static_cast<int16_t>(size);
      style.bold = std::string(fontName) == "Cambria_b";
      style.horizontalAlign = 0;
      style.verticalAlign = 0;
      TSafePointer<TTexture*> target;
      g_fontManager->RenderText(target, paragraph, style);
      ASSERT_TRUE(target.IsSet()) << fontName << " " << size;
      EXPECT_EQ(style.size, size);
      EXPECT_GT(style.measuredHeight, font->sizeRecords.at(size)->lineHeight) << "wraps";
      const std::vector<uint32_t> pixels = Read(target);
      EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; }));

      // Box origin inside the texture, then the measured block, over a light ground.
      const int originX = (target->GetWidth() - style.boxWidth) / 2;
      const int originY = (target->GetHeight() - style.boxHeight) / 2;
      const int top = picture.height + kGap;
      picture.height = top + style.measuredHeight;
      picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4, 0xF4);
      for (int y = 0; y < style.measuredHeight; ++y) {
        for (int x = 0; x < style.boxWidth; ++x) {
          const uint32_t p = pixels[static_cast<size_t>(originY + y) * target->GetWidth() + originX + x];
          const uint32_t alpha = p >> 24;
          uint8_t* out = &picture.rgba[(static_cast<size_t>(top + y) * picture.width + kGap + x) * 4];
          for (int k = 0; k < 3; ++k) {
            const uint32_t ink = (p >> (16 - 8 * k)) & 0xFF;  // already weighted by alpha
            out[k] = static_cast<uint8_t>(ink + out[k] * (255 - alpha) / 255);
          }
          out[3] = 0xFF;
        }
      }
    }
  }
  picture.height += kGap;
  picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4, 0xF4);
  EXPECT_TRUE(WritePngFile((testing_support::BuildDir() / "text_sizes.png").string(), picture));

  DestroyFontManager();
  ShutdownAssetManager();
  std::filesystem::current_path(previous);
}
