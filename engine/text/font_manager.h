#pragma once
// The process-wide registry of bitmap fonts and named text styles.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/text_style.h"

class TFontManager {
 public:
  // Reads every ".bft" file of the folder, in name order. The font name is the file name up
  // to its first '.'; of two files with the same font name the first one stays.
  void LoadFonts(const std::string& folder = "assets/fonts");

  // The first style stored under a name stays.
  void AddTextStyle(const std::string& name, const TTextStyle& style);
  // A copy of the named style; a default style for an unknown name.
  TTextStyle GetTextStyle(const std::string& name) const;

  // True when the font exists and its smallest size has a glyph for the code.
  bool HasGlyph(uint16_t code, const std::string& fontName) const;

  // The font text is drawn with: "Cambria", or "Cambria_b" for a bold style; the first font
  // in name order when that one is missing; null when there is no font at all.
  TFont* ChooseFont(const TTextStyle& style) const;

  // Renders a UTF-8 text (tags already taken out) with the font ChooseFont picks into the
  // texture the target holds; an empty target, or one of another size, is pointed at a
  // new render texture. Updates the style's measured size, and lowers its size when it
  // asks for more than the font has. Without any font nothing changes.
  void RenderText(TSafePointer<TTexture*>& target, const char* text, TTextStyle& style);

  // The number of UTF-16 units on each line of the text as RenderText would lay it out
  // in the style (wrapping and line-break tags as drawn); empty when it fits no size.
  std::vector<int32_t> LineLengths(const char* text, TTextStyle style) const;

  TFont* FindFont(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<TFont>>& fonts() const { return fonts_; }

 private:
  std::map<std::string, std::unique_ptr<TFont>> fonts_;
  std::map<std::string, TTextStyle> styles_;
};

// Null before CreateFontManager and after DestroyFontManager.
extern TFontManager* g_fontManager;

void CreateFontManager();
void DestroyFontManager();
