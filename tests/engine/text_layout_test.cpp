#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/text_layout.h"

namespace {

constexpr int16_t kLine = 20;

// Letters 10 pixels wide, a space 4, the tag brackets 6 (so that a drawn tag would show).
TFontSize MakeSize(int32_t size = 20, int16_t line = kLine, uint16_t letter = 10) {
  TFontSize record;
  record.size = size;
  record.lineHeight = line;
  auto add = [&](char16_t code, uint16_t width) {
    record.glyphs[code] = TGlyph{0, 0, 0, 0, width, static_cast<uint16_t>(line)};
  };
  for (char16_t c = u'a'; c <= u'z'; ++c) add(c, letter);
  for (char16_t c = u'A'; c <= u'Z'; ++c) add(c, letter);
  add(u' ', 4);
  add(u'<', 6);
  add(u'>', 6);
  return record;
}

std::string Narrow(std::u16string_view units) {
  std::string text;
  for (char16_t unit : units)
    if (unit != 0) text += static_cast<char>(unit);
  return text;
}

// The lines as their words' texts, joined with '|'.
std::string Lines(const TTextLayout& layout) {
  std::string text;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    if (i) text += '|';
    for (const TTextWord* word : layout.lines[i]) text += Narrow(word->units);
  }
  return text;
}

std::string Drawn(const TTextLayout& layout, const TFontSize& record) {
  std::string text;
  for (const TGlyphQuad& quad : layout.quads)
    for (const auto& [code, glyph] : record.glyphs)
      if (&glyph == quad.glyph) text += static_cast<char>(code);
  return text;
}

TEST(TextLayout, TextureSideIsThePowerOfTwoAboveTheBox) {
  const int32_t cases[][2] = {{0, 16}, {15, 16}, {16, 32}, {100, 128}, {128, 256},
                              {1500, 2048}, {2048, 2048}, {3000, 2048}};
  for (const auto& c : cases) EXPECT_EQ(TTextLayout::TextureSide(c[0]), c[1]) << c[0];
}

TEST(TextLayout, WordsLinesAndMeasuredSize) {
  struct TCase {
    const char* text;
    int16_t boxWidth, boxHeight;
    uint8_t wrap;
    bool fits;
    const char* lines;  // with fits
    const char* drawn;
    int measuredWidth, measuredHeight;
  };
  const TCase cases[] = {
      {"A<br>B", 100, 100, 1, true, "A|B", "AB", 10, 40},
      {"a<br>", 100, 100, 1, true, "a|", "a", 10, 40},           // a closing tag still breaks
      {"<t>x", 100, 100, 1, true, "  x", "  x", 18, 20},         // tab: two spaces in the word
      {"a<b", 100, 100, 1, true, "ab", "ab", 20, 20},            // an unmatched '<' disappears
      {"a<bt>", 100, 100, 1, true, "a  >", "a  >", 24, 20},      // tab test after a partial tag
      {"", 100, 100, 1, true, "", "", 0, 20},
      {"aaa bbb", 60, 100, 1, true, "aaa |bbb", "aaa bbb", 34, 40},
      {"aaaa bbb", 40, 100, 1, true, "aaaa|bbb", "aaaabbb", 40, 40},  // wrapped before a space
      {"aaaa<br> bbb", 100, 100, 1, true, "aaaa| bbb", "aaaa bbb", 40, 40},  // not trimmed
      // A space that wraps alone makes a line of its own, which trimming empties.
      {"aa bb cc", 20, 100, 1, true, "aa||bb||cc", "aabbcc", 20, 100},
      {"abcdefghijk", 100, 100, 1, false, "", "", 0, 0},         // one word wider than the box
      {"aaa bbb", 60, 100, 0, false, "", "", 0, 0},              // no wrap: never cut
      {"aaa bbb", 64, 100, 0, true, "aaa bbb", "aaa bbb", 64, 20},
      {"abc", 100, 5, 1, true, "abc", "abc", 30, 20},            // the first line ignores the height
      {"a<br>b", 100, 39, 1, false, "", "", 0, 0},
      {"aaa bbb", 60, 39, 1, false, "", "", 0, 0},
      {"a", 0, 0, 1, false, "", "", 0, 0},                       // a 0x0 box shows no glyph
      {"", 0, 0, 1, true, "", "", 0, 20},
  };
  const TFontSize record = MakeSize();
  for (const TCase& c : cases) {
    TTextStyle style;
    style.boxWidth = c.boxWidth;
    style.boxHeight = c.boxHeight;
    style.wrap = c.wrap;
    std::unique_ptr<TTextLayout> layout = style.MakeLayout(record, c.text);
    ASSERT_EQ(layout != nullptr, c.fits) << c.text << " in " << c.boxWidth << "x" << c.boxHeight;
    if (!layout) continue;
    EXPECT_EQ(Lines(*layout), c.lines) << c.text;
    EXPECT_EQ(Drawn(*layout, record), c.drawn) << c.text;
    EXPECT_EQ(layout->measuredWidth, c.measuredWidth) << c.text;
    EXPECT_EQ(layout->measuredHeight, c.measuredHeight) << c.text;
  }
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
  // Box 50x100 in a 64x128 texture: origin (7, 14). "aa " stays on line 1 (24 wide, its
  // trailing space counts), "bbbb" is line 2 (40 wide); the block is 40 high.
  struct TCase {
    int32_t horizontal, vertical;
    int32_t firstX, secondX, firstY;
  };
  const TCase cases[] = {
      {0, 0, 7, 7, 14},
      {1, 1, 7 + 13, 7 + 5, 14 + 30},
      {2, 2, 7 + 26, 7 + 10, 14 + 60},
  };
  const TFontSize record = MakeSize();
  for (const TCase& c : cases) {
    TTextStyle style;
    style.boxWidth = 50;
    style.boxHeight = 100;
    style.horizontalAlign = c.horizontal;
    style.verticalAlign = c.vertical;
    std::unique_ptr<TTextLayout> layout = style.MakeLayout(record, "aa bbbb");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->textureWidth, 64);
    EXPECT_EQ(layout->textureHeight, 128);
    EXPECT_EQ(Lines(*layout), "aa |bbbb");
    ASSERT_EQ(layout->quads.size(), 7u);
    EXPECT_EQ(layout->quads[0].x, c.firstX) << c.horizontal;
    EXPECT_EQ(layout->quads[1].x, c.firstX + 10);
    EXPECT_EQ(layout->quads[2].x, c.firstX + 20);  // the space
    EXPECT_EQ(layout->quads[3].x, c.secondX) << c.horizontal;
    EXPECT_EQ(layout->quads[0].y, c.firstY) << c.vertical;
    EXPECT_EQ(layout->quads[3].y, c.firstY + kLine);
  }
}

TEST(TextLayout, UnitsWithoutAGlyphTakeNoSpace) {
  const TFontSize record = MakeSize();
  TTextStyle style;
  style.boxWidth = 100;
  style.boxHeight = 100;
  style.horizontalAlign = 0;
  std::unique_ptr<TTextLayout> layout = style.MakeLayout(record, "a1b");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->measuredWidth, 20);
  ASSERT_EQ(layout->quads.size(), 2u);
  EXPECT_EQ(layout->quads[1].x - layout->quads[0].x, 10);
}

// A font whose size s has letters s/2 wide and lines s high.
TFont MakeFont(std::initializer_list<int32_t> sizes) {
  TFont font;
  for (int32_t size : sizes) {
    auto record = std::make_unique<TFontSize>(
        MakeSize(size, static_cast<int16_t>(size), static_cast<uint16_t>(size / 2)));
    font.sizes.insert(size);
    font.sizeRecords.emplace(size, std::move(record));
  }
  return font;
}

int32_t ChosenSize(TFont& font, TTextStyle& style, const char* text) {
  TFontSize* chosen = nullptr;
  std::unique_ptr<TTextLayout> layout = font.ChooseLayout(style, text, &chosen);
  return layout ? chosen->size : 0;
}

TEST(FontSizeChoice, NearestSizeThenSmallerUntilItFitsThenLargerWhenAutoSized) {
  struct TCase {
    std::vector<int32_t> sizes;
    int16_t requested;
    int16_t boxWidth;
    uint8_t autoSize;
    const char* text;
    int32_t chosen;  // 0: nothing fits
    int16_t styleSizeAfter;
  };
  const TCase cases[] = {
      {{12, 20, 30}, 40, 500, 0, "ab", 30, 30},   // above the largest: lowered in the style too
      {{20, 30}, 25, 500, 0, "ab", 20, 25},       // a tie goes to the smaller size
      {{12, 20, 30}, 21, 500, 0, "ab", 20, 21},
      {{12, 20, 30}, 0, 500, 0, "ab", 12, 0},
      {{12, 20, 30}, 30, 50, 0, "abcd", 20, 30},  // 4 x 15 > 50: try the next smaller
      {{12, 20, 30}, 30, 20, 0, "abcd", 0, 30},   // nothing fits
      {{12, 20, 30}, 12, 50, 1, "abcd", 20, 12},  // grows while it fits
      {{12, 20, 30}, 12, 500, 1, "abcd", 30, 12},
      {{12, 20, 30}, 30, 50, 1, "abcd", 20, 30},  // the first try failed: no growing
      {{}, 20, 500, 0, "ab", 0, 20},
  };
  for (const TCase& c : cases) {
    TFont font = MakeFont({});
    for (int32_t size : c.sizes) {
      TFont one = MakeFont({size});
      font.sizes.insert(size);
      font.sizeRecords.emplace(size, std::move(one.sizeRecords.at(size)));
    }
    TTextStyle style;
    style.size = c.requested;
    style.boxWidth = c.boxWidth;
    style.boxHeight = 100;
    style.autoSize = c.autoSize;
    EXPECT_EQ(ChosenSize(font, style, c.text), c.chosen) << c.requested << " box " << c.boxWidth;
    EXPECT_EQ(style.size, c.styleSizeAfter) << c.requested;
  }
}

}  // namespace
