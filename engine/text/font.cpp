#include "engine/text/font.h"

#include <cstdlib>
#include <cstring>

#include "engine/text/text_layout.h"
#include "platform/runtime/log.h"

namespace {

constexpr size_t kGlyphRecordBytes = 20;

// Little-endian reads that refuse to pass the end of the payload.
class TPayloadReader {
 public:
  explicit TPayloadReader(const std::string& data) : data_(data) {}

  size_t Left() const { return data_.size() - at_; }

  template <typename T>
  bool Read(T& value) {
    if (Left() < sizeof(T)) return false;
    std::memcpy(&value, data_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool ReadBytes(size_t count, std::string& bytes) {
    if (Left() < count) return false;
    bytes.assign(data_, at_, count);
    at_ += count;
    return true;
  }

 private:
  const std::string& data_;
  size_t at_ = 0;
};

bool ReadSizeRecord(TPayloadReader& reader, TFontSize& record) {
  uint16_t nameLength = 0;
  int32_t glyphCount = 0;
  std::string name;
  if (!reader.Read(record.size) || !reader.Read(nameLength) ||
      !reader.ReadBytes(nameLength, name) || !reader.Read(glyphCount) ||
      !reader.Read(record.lineHeight))
    return false;
  record.page = name.substr(0, name.find('\0'));
  if (glyphCount < 0 || static_cast<size_t>(glyphCount) > reader.Left() / kGlyphRecordBytes)
    return false;
  for (int32_t i = 0; i < glyphCount; ++i) {
    uint16_t code = 0;
    TGlyph glyph;
    reader.Read(code);
    reader.Read(glyph.width);
    reader.Read(glyph.uLeft);
    reader.Read(glyph.uRight);
    reader.Read(glyph.vTop);
    reader.Read(glyph.vBottom);
    glyph.height = static_cast<uint16_t>(record.lineHeight);
    record.glyphs.emplace(code, glyph);  // a repeated code keeps its first record
  }
  return true;
}

}  // namespace

const TGlyph* TFontSize::FindGlyph(uint16_t code) const {
  auto found = glyphs.find(code);
  return found == glyphs.end() ? nullptr : &found->second;
}

bool TFont::Load(const std::string& payload, const std::string& fontName) {
  name = fontName;
  TPayloadReader reader(payload);
  int32_t count = 0;
  bool ok = reader.Read(count) && count >= 0;
  for (int32_t i = 0; ok && i < count; ++i) {
    auto record = std::make_unique<TFontSize>();
    ok = ReadSizeRecord(reader, *record);
    if (ok && !sizeRecords.count(record->size)) {  // a repeated size keeps its first record
      sizes.insert(record->size);
      sizeRecords.emplace(record->size, std::move(record));
    }
  }
  if (!ok) {
    LogError("Font %s: the glyph table is cut short or damaged", fontName.c_str());
    sizes.clear();
    sizeRecords.clear();
  }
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
