#include "engine/text/font_manager.h"

#include <cctype>

#include "platform/fs/files.h"
#include "platform/runtime/log.h"

TFontManager* gFontManager = nullptr;

namespace {

bool HasBftExtension(const std::string& file) {
  static const char kExtension[] = ".bft";
  if (file.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(file[file.size() - 4 + i])) != kExtension[i])
      return false;
  return true;
}

// The byte-buffer file form: a u32 little-endian payload length, then the payload.
bool PayloadOf(const std::string& file, std::string& payload) {
  if (file.size() < 4) return false;
  uint32_t length = 0;
  for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(file[i]);
  if (length > file.size() - 4) return false;
  payload.assign(file, 4, length);
  return true;
}

}  // namespace

void TFontManager::LoadFonts(const std::string& folder) {
  for (const std::string& file : ListFolder(folder)) {
    if (!HasBftExtension(file)) continue;
    std::string fontName = file.substr(0, file.find('.'));
    std::string path = folder + "/" + file;
    std::string content, payload;
    if (ReadWholeFile(path, content) != EReadResult::Ok) {
      LogError("Font file %s cannot be read", path.c_str());
      continue;
    }
    if (!PayloadOf(content, payload)) {
      LogError("Font file %s is cut short", path.c_str());
      continue;
    }
    if (fonts_.count(fontName)) continue;
    auto font = std::make_unique<TFont>();
    if (font->Load(payload, fontName)) fonts_.emplace(fontName, std::move(font));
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
  if (!font || font->sizeRecords.empty()) return false;
  return font->sizeRecords.begin()->second->FindGlyph(code) != nullptr;
}

TFont* TFontManager::ChooseFont(const TTextStyle& style) const {
  if (TFont* font = FindFont(style.bold ? "Cambria_b" : "Cambria")) return font;
  return fonts_.empty() ? nullptr : fonts_.begin()->second.get();
}

void CreateFontManager() {
  if (!gFontManager) gFontManager = new TFontManager();
}

void DestroyFontManager() {
  delete gFontManager;
  gFontManager = nullptr;
}
