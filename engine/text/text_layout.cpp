/*
 * Lays a text out in a style's box with one font size, or reports that it does not fit. MakeLayout
 * centres the box in a power-of-two texture and converts the text to UTF-16. Build then cuts it
 * into words, breaks these into lines and turns the lines into glyph quads, in that order, since
 * each step reads what the one before left in the layout. Lines point at the layout's own words
 * and quads at the size record's glyphs, so the size record must outlive the layout.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/wide_text.h"

namespace {

constexpr int32_t kMinTextureSide = 16;
constexpr int32_t kMaxTextureSide = 2048;

// A word's text ends at its first zero unit: the text's terminator joins the last word,
// and a closing line-break tag would otherwise be drawn as "<br>".
std::u16string_view Visible(const TTextWord& word) {
  std::u16string_view units(word.units);
  return units.substr(0, units.find(u'\0'));
}

bool IsLineBreak(const TTextWord& word) { return Visible(word) == u"<br>"; }

// Drops the single-space words at the front of a line, then a leading space of the first
// word left. Word widths are kept as they were measured.
void TrimLine(std::vector<TTextWord*>& line) {
  auto first = std::find_if(line.begin(), line.end(),
                            [](const TTextWord* word) { return Visible(*word) != u" "; });
  line.erase(line.begin(), first);
  if (!line.empty() && !line.front()->units.empty() && line.front()->units.front() == u' ')
    line.front()->units.erase(0, 1);
}

}  // namespace

int32_t TTextLayout::TextureSide(int32_t boxSide) {
  // A side that is itself a power of two gets the next one: 100 gives 128, but 128 gives 256.
  // Sides from 1024 up all give 2048.
  int32_t side = kMinTextureSide;
  while (boxSide >= side && side < kMaxTextureSide) side *= 2;
  return side;
}

std::unique_ptr<TTextLayout> TTextStyle::MakeLayout(const TFontSize& sizeRecord,
                                                    const char* text) const {
  auto layout = std::make_unique<TTextLayout>();
  layout->style = *this;
  layout->boxWidth = boxWidth;
  layout->boxHeight = boxHeight;
  layout->wrap = wrap;
  layout->textureWidth = TTextLayout::TextureSide(boxWidth);
  layout->textureHeight = TTextLayout::TextureSide(boxHeight);
  // A box 100 wide in a texture of 128 starts at 14, with the same margin on both sides.
  layout->originX = (layout->textureWidth - layout->boxWidth) / 2;
  layout->originY = (layout->textureHeight - layout->boxHeight) / 2;
  layout->penX = layout->originX;
  layout->penY = layout->originY;
  std::u16string wide = Utf8ToWide(text);
  if (!layout->Build(wide.c_str(), static_cast<int32_t>(wide.size()), sizeRecord)) return nullptr;
  return layout;
}

bool TTextLayout::Build(const char16_t* text, int32_t length, const TFontSize& sizeRecord) {
  SplitWords(text, length);
  if (!BreakLines(sizeRecord)) return false;
  PlaceGlyphs(sizeRecord);
  return true;
}

// Runs of text, single spaces and "<br>" tags each become a word: "a b<br>c" gives "a", " ", "b",
// "<br>" and "c". The loop goes one step past the last unit, which is how the terminator gets into
// the last word.
void TTextLayout::SplitWords(const char16_t* text, int32_t n) {
  words.clear();
  words.push_back(std::make_unique<TTextWord>());
  auto current = [this]() -> std::u16string& { return words.back()->units; };
  auto startWord = [this] { words.push_back(std::make_unique<TTextWord>()); };
  // Units at or past the end read as the terminator.
  auto at = [text, n](int32_t i) -> char16_t { return i < n ? text[i] : u'\0'; };

  for (int32_t i = 0; i <= n; ++i) {
    char16_t unit = at(i);
    if (unit == u'<') {
      int32_t matched = 0;  // how much of "br>" follows the '<'
      if (i + 1 < n && at(i + 1) == u'b') {
        matched = 1;
        if (i + 2 < n && at(i + 2) == u'r') {
          matched = 2;
          // A "<br>" ending the text breaks too: stopping one unit short, the tag
          // would be drawn as text.
          if (i + 3 < n && at(i + 3) == u'>') matched = 3;
        }
      }
      if (matched == 3) {
        if (!current().empty()) startWord();
        current() += u"<br>";
        if (i + 3 < n - 1) startWord();
        i += 3;
        continue;
      }
      // "<t>" becomes two spaces inside the current word, so no line can break there. A '<' that
      // opens neither tag is dropped and the units after it are read as text: "a<b" gives "ab".
      int32_t k = i + 1 + matched;
      if (i + 1 < n && at(k) == u't' && k + 1 < n && at(k + 1) == u'>') {
        current() += u"  ";
        i += 2;
      }
      continue;
    }
    // A space that ends the text joins the current word instead of becoming one of its own.
    if (unit == u' ' && i != n - 1) {
      if (!current().empty()) startWord();
      current() += u' ';
      startWord();
      continue;
    }
    current() += unit;
  }
}

// Adds words to the last line until one does not fit, then opens a new line with it. lineStart is
// 1 on the first line and after a "<br>", where leading spaces are kept, and 0 after a wrap. It is
// not reset here, so a layout is built once, as MakeLayout does.
bool TTextLayout::BreakLines(const TFontSize& sizeRecord) {
  measuredWidth = 0;
  measuredHeight = 0;
  lines.assign(1, {});
  int32_t w = 0;
  int32_t h = sizeRecord.lineHeight;
  for (size_t index = 0; index < words.size(); ++index) {
    TTextWord& word = *words[index];
    if (IsLineBreak(word)) {
      measuredWidth = std::max(measuredWidth, w);
      lines.emplace_back();
      h += sizeRecord.lineHeight;
      w = 0;
      lineStart = 1;
      if (h > boxHeight) return false;
    } else {
      int32_t sum = 0;
      for (char16_t unit : word.units)
        if (const TGlyph* glyph = sizeRecord.FindGlyph(unit)) sum += glyph->width;
      word.width = static_cast<int16_t>(sum);
      const int32_t g = word.width;
      if (!wrap && w + g > boxWidth) return false;
      // A word that fills the box exactly still fits: with 70 of 100 used, a word of 30 stays and
      // one of 31 starts the next line.
      if (w + g <= boxWidth) {
        w += g;
        lines.back().push_back(&word);
      } else {
        // No line could hold this word, so the whole font size is refused and ChooseLayout settles
        // on another.
        if (g > boxWidth) return false;
        // The space that no longer fitted opens a wrapped line; dropping it keeps the line from
        // starting indented.
        if (!lineStart) TrimLine(lines.back());
        lineStart = 0;
        measuredWidth = std::max(measuredWidth, w);
        lines.emplace_back(1, &word);
        w = g;
        h += sizeRecord.lineHeight;
        if (h > boxHeight) return false;
      }
    }
    // No wrap closes the last line, so it gets its trimming here.
    if (index + 1 == words.size() && !lineStart) TrimLine(lines.back());
  }
  measuredWidth = std::max(measuredWidth, w);
  measuredHeight = h;
  return true;
}

void TTextLayout::PlaceGlyphs(const TFontSize& sizeRecord) {
  // Two lines of 20 make a block of 40; centred in a box 100 high, it starts 30 below the box's
  // top.
  const int32_t blockHeight =
      static_cast<int16_t>(static_cast<int32_t>(lines.size()) * sizeRecord.lineHeight);
  switch (style.verticalAlign) {
    case 1: penY = originY + (boxHeight - blockHeight) / 2; break;
    case 2: penY = originY + boxHeight - blockHeight; break;
    default: penY = originY; break;
  }
  quads.clear();
  for (const std::vector<TTextWord*>& line : lines) {
    int32_t lineWidth = 0;
    for (const TTextWord* word : line) lineWidth += word->width;
    switch (style.horizontalAlign) {
      case 1: penX = originX + (boxWidth - lineWidth) / 2; break;
      case 2: penX = originX + boxWidth - lineWidth; break;
      default: penX = originX; break;
    }
    for (const TTextWord* word : line) {
      for (char16_t unit : word->units) {
        const TGlyph* glyph = sizeRecord.FindGlyph(unit);
        // BreakLines gives a unit without a glyph no width either, so the pen stays in step with
        // the word widths.
        if (!glyph) continue;
        quads.push_back({penX, penY, glyph});
        penX += glyph->width;
      }
    }
    penY += sizeRecord.lineHeight;
  }
}
