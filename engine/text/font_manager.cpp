/*
 * Loads bitmap fonts from a folder into a registry keyed by name, keeps named text styles beside
 * them, and answers which font or glyph a text can use. The lookups find no font until LoadFonts
 * has run. The pointers they hand out stay owned by the registry, so they end with
 * DestroyFontManager.
 */
#include "engine/text/font_manager.h"

#include <cctype>

#include "platform/fs/files.h"
#include "platform/runtime/log.h"

TFontManager* g_fontManager = nullptr;

namespace {

bool HasBftExtension(const std::string& file) {
  static const char kExtension[] = ".bft";
  // Without this test the index below would wrap round for a name shorter than four characters.
  if (file.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(file[file.size() - 4 + i])) != kExtension[i])
      return false;
  return true;
}

}  // namespace

void TFontManager::LoadFonts(const std::string& folder) {
  for (const std::string& file : ListFolder(folder)) {
    if (!HasBftExtension(file)) continue;
    std::string fontName = file.substr(0, file.find('.'));
    // Tested before the file is opened, so "Cambria.v2.bft" is not read once "Cambria.bft" is in.
    // A file that cannot be read leaves its name free for a later one.
    if (fonts_.count(fontName)) continue;
    const std::string path = folder + "/" + file;
    SBinary buffer;
    if (!buffer.LoadFromFile(path)) {
      LogError("Font file %s cannot be read", path.c_str());
      continue;
    }
    auto font = std::make_unique<TFont>();
    font->Load(buffer, fontName);  // a damaged font keeps what it read, and its name
    fonts_.emplace(fontName, std::move(font));
  }
}

void TFontManager::AddTextStyle(const std::string& name, const TTextStyle& style) {
  styles_.emplace(name, style);
}

TTextStyle TFontManager::GetTextStyle(const std::string& name) const {
  auto found = styles_.find(name);
  return found == styles_.end() ? TTextStyle{} : found->second;
}

TFont* TFontManager::FindFont(const std::string& name) const {
  auto found = fonts_.find(name);
  return found == fonts_.end() ? nullptr : found->second.get();
}

bool TFontManager::HasGlyph(uint16_t code, const std::string& fontName) const {
  const TFont* font = FindFont(fontName);
  // A font without sizes has no smallest size to look in.
  if (!font || font->sizeRecords.empty()) return false;
  return font->sizeRecords.begin()->second->FindGlyph(code) != nullptr;
}

TFont* TFontManager::ChooseFont(const TTextStyle& style) const {
  // A missing bold font does not fall back to the regular one: with only "Arial" and "Cambria"
  // loaded, a bold style gets "Arial".
  if (TFont* font = FindFont(style.bold ? "Cambria_b" : "Cambria")) return font;
  return fonts_.empty() ? nullptr : fonts_.begin()->second.get();
}

void CreateFontManager() {
  // A second registry would drop the first with its loaded fonts, never freed.
  if (!g_fontManager) g_fontManager = new TFontManager();
}

void DestroyFontManager() {
  delete g_fontManager;
  g_fontManager = nullptr;
}
