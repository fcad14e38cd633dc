#include "engine/text/font.h"

#include <cstdlib>
#include <string>

#include "engine/text/text_layout.h"
#include "platform/runtime/log.h"

namespace {

constexpr int32_t kGlyphRecordBytes = 20;

// The page name: its n bytes up to the first zero byte among them, all n when they hold
// none (a buffer text would run on into the glyph count after them).
std::string ReadPageName(SBinary& buffer) {
  std::string name(buffer.ReadU16(), '\0');
  if (!buffer.ReadBytes(name.data(), static_cast<int32_t>(name.size()))) return {};
  return name.substr(0, name.find('\0'));
}

bool ReadSizeRecord(SBinary& buffer, TFontSize& record) {
  record.size = buffer.ReadI32();
  record.page = ReadPageName(buffer);
  const int32_t glyphCount = buffer.ReadI32();  // a negative count promises no glyphs
  record.lineHeight = buffer.ReadI16();
  if (buffer.Failed() || glyphCount > buffer.Remaining() / kGlyphRecordBytes) return false;
  for (int32_t i = 0; i < glyphCount; ++i) {
    const uint16_t code = buffer.ReadU16();
    TGlyph glyph;
    glyph.width = buffer.ReadU16();
    glyph.uLeft = buffer.ReadFloat();
    glyph.uRight = buffer.ReadFloat();
    glyph.vTop = buffer.ReadFloat();
    glyph.vBottom = buffer.ReadFloat();
    glyph.height = static_cast<uint16_t>(record.lineHeight);
    record.glyphs.emplace(code, glyph);  // a repeated code keeps its first record
  }
  return !buffer.Failed();
}

}  // namespace

const TGlyph* TFontSize::FindGlyph(uint16_t code) const {
  auto found = glyphs.find(code);
  return found == glyphs.end() ? nullptr : &found->second;
}

bool TFont::Load(SBinary& buffer, const std::string& fontName) {
  name = fontName;
  const int32_t count = buffer.ReadI32();  // a negative count promises no sizes
  bool ok = !buffer.Failed();
  for (int32_t i = 0; ok && i < count; ++i) {
    auto record = std::make_unique<TFontSize>();
    ok = ReadSizeRecord(buffer, *record);
    if (ok && !sizeRecords.count(record->size)) {  // a repeated size keeps its first record
      sizes.insert(record->size);
      sizeRecords.emplace(record->size, std::move(record));
    }
  }
  // The font keeps the sizes read whole before the damage.
  if (!ok) LogError("Font %s: the glyph table is cut short or damaged", fontName.c_str());
  return ok;
}

std::unique_ptr<TTextLayout> TFont::ChooseLayout(TTextStyle& style, const char* text,
                                                 TFontSize** chosen) {
  if (sizeRecords.empty()) return nullptr;
  const int32_t requested = style.size;
  const int32_t largest = sizeRecords.rbegin()->first;
  if (requested > largest) style.size = static_cast<int16_t>(largest);

  auto best = sizeRecords.begin();
  for (auto it = sizeRecords.begin(); it != sizeRecords.end(); ++it)
    if (std::abs(int64_t{it->first} - requested) < std::abs(int64_t{best->first} - requested))
      best = it;

  // Smaller sizes while the text does not fit.
  auto it = best;
  std::unique_ptr<TTextLayout> layout = style.MakeLayout(*it->second, text);
  const bool firstFitted = layout != nullptr;
  while (!layout) {
    if (it == sizeRecords.begin()) return nullptr;
    --it;
    layout = style.MakeLayout(*it->second, text);
  }
  // Larger sizes while it still fits.
  if (style.autoSize && firstFitted) {
    for (auto next = std::next(it); next != sizeRecords.end(); ++next) {
      std::unique_ptr<TTextLayout> larger = style.MakeLayout(*next->second, text);
      if (!larger) break;
      layout = std::move(larger);
      it = next;
    }
  }
  if (chosen) *chosen = it->second.get();
  return layout;
}
