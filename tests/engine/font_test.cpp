/*
 * Builds font files in memory, loads them into TFont or through the global font manager, and
 * checks which sizes, glyphs and names survive, including from damaged input. TBftBuilder puts a
 * payload together field by field; LoadPayload hands it straight to a font, while the manager
 * tests write it to disk behind a length prefix. Tests on the manager use a fixture that creates
 * and destroys it around each one. The end covers the shipped fonts and the conversion of UTF-8
 * and Windows-1252 text to UTF-16.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/text/font_manager.h"
#include "engine/text/wide_text.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// Builds ".bft" payloads byte by byte.
class TBftBuilder {
 public:
  // Each writer appends the raw bytes of one fixed-width value and returns the builder, so a chain
  // of calls reads in the order of the file. The width is part of the format: writing an I32 where
  // the reader takes an I16 shifts every field after it.
  TBftBuilder& I32(int32_t value) { return Put(&value, 4); }
  TBftBuilder& U16(uint16_t value) { return Put(&value, 2); }
  TBftBuilder& I16(int16_t value) { return Put(&value, 2); }
  TBftBuilder& F32(float value) { return Put(&value, 4); }
  TBftBuilder& Bytes(const std::string& bytes) {
    data += bytes;
    return *this;
  }
  // One size record without its glyphs: size, page name count with the zero included, name, zero,
  // glyph count and line height. For "F_20.png" that is 4 + 2 + 9 + 4 + 2 = 21 bytes. The glyph
  // count is only a promise, so a test can pass one that does not match the glyphs it adds.
  TBftBuilder& SizeHeader(int32_t size, const std::string& page, int32_t glyphs, int16_t line) {
    return I32(size).U16(static_cast<uint16_t>(page.size() + 1)).Bytes(page).Bytes(std::string(1, '\0'))
        .I32(glyphs).I16(line);
  }
  // A glyph takes 2 + 2 + 4 * 4 = 20 bytes. The right edge is always u + 0.125, so the default
  // 0.25 gives 0.375.
  TBftBuilder& Glyph(uint16_t code, uint16_t width, float u = 0.25f) {
    return U16(code).U16(width).F32(u).F32(u + 0.125f).F32(0.5f).F32(0.75f);
  }
  // The whole file: payload length, then payload.
  std::string File() const {
    // The prefix is worked out from the data as it stands, so a payload cut beforehand still makes
    // a file whose length is right.
    uint32_t length = static_cast<uint32_t>(data.size());
    std::string prefix(4, '\0');
    std::memcpy(prefix.data(), &length, 4);
    return prefix + data;
  }

  // Open to the tests, which assign whole payloads to it or cut them short.
  std::string data;

 private:
  TBftBuilder& Put(const void* value, size_t count) {
    data.append(static_cast<const char*>(value), count);
    return *this;
  }
};

// The buffer only borrows the payload's bytes, so the string must outlive the load. The result is
// false for a damaged payload, though the font may still hold sizes.
bool LoadPayload(TFont& font, const std::string& payload) {
  SBinary buffer;
  buffer.Attach(reinterpret_cast<const uint8_t*>(payload.data()), static_cast<int32_t>(payload.size()));
  return font.Load(buffer, "F");
}

// The larger size comes first and has 'A' and 'B'; the smaller has only 'A'. Tests that cut the
// end or look at the smallest size depend on this order and on the missing 'B'.
std::string TwoSizes() {
  TBftBuilder bft;
  bft.I32(2).SizeHeader(20, "F_20.png", 2, 24).Glyph('A', 12).Glyph('B', 11);
  bft.SizeHeader(12, "F_12.png", 1, 14).Glyph('A', 7);
  return bft.data;
}

TEST(BftFont, ReadsSizesGlyphsAndPages) {
  TFont font;
  ASSERT_TRUE(LoadPayload(font, TwoSizes()));
  EXPECT_EQ(font.name, "F");
  EXPECT_EQ(font.sizes, (std::set<int32_t>{12, 20}));
  const TFontSize& large = *font.sizeRecords.at(20);
  EXPECT_EQ(large.page, "F_20.png");
  EXPECT_EQ(large.lineHeight, 24);
  EXPECT_EQ(large.loaded, 0);
  const TGlyph* a = large.FindGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 12);
  EXPECT_EQ(a->height, 24);  // every glyph is as high as its line
  EXPECT_FLOAT_EQ(a->uLeft, 0.25f);
  EXPECT_FLOAT_EQ(a->uRight, 0.375f);
  EXPECT_FLOAT_EQ(a->vTop, 0.5f);
  EXPECT_FLOAT_EQ(a->vBottom, 0.75f);
  EXPECT_EQ(large.FindGlyph('C'), nullptr);
  EXPECT_EQ(font.sizeRecords.at(12)->FindGlyph('B'), nullptr);
}

TEST(BftFont, RepeatedSizeOrCodeKeepsTheFirstRecord) {
  TBftBuilder bft;
  bft.I32(2).SizeHeader(20, "first.png", 2, 24).Glyph('A', 12).Glyph('A', 99);
  bft.SizeHeader(20, "second.png", 1, 30).Glyph('B', 5);
  TFont font;
  ASSERT_TRUE(LoadPayload(font, bft.data));
  ASSERT_EQ(font.sizeRecords.size(), 1u);
  const TFontSize& record = *font.sizeRecords.at(20);
  EXPECT_EQ(record.page, "first.png");
  EXPECT_EQ(record.FindGlyph('A')->width, 12);
  // The second record of size 20 is dropped whole and not merged, so its 'B' does not appear in
  // the first.
  EXPECT_EQ(record.FindGlyph('B'), nullptr);
}

TEST(BftFont, PageNameWithoutZeroTakesAllItsBytes) {
  TBftBuilder bft;
  // The count 6 covers just the six letters of the name, so the glyph count follows at once and
  // the name must end at the count.
  bft.I32(1).I32(20).U16(6).Bytes("page.p").I32(1).I16(24).Glyph('A', 12);
  TFont font;
  ASSERT_TRUE(LoadPayload(font, bft.data));
  EXPECT_EQ(font.sizeRecords.at(20)->page, "page.p");
}

// A damaged payload keeps the size records read whole before the damage; a negative
// count promises no records and is no damage.
TEST(BftFont, DamagedPayloadKeepsTheSizesReadWholeBeforeIt) {
  const std::string whole = TwoSizes();
  // The size count, the 21-byte header and two glyphs of 20 bytes make 65 bytes. From that length
  // on the first size is complete and must be kept.
  const size_t firstSizeEnds = 4 + (4 + 2 + 9 + 4 + 2) + 2 * 20;
  // Tries every cut from the empty payload to one byte short of the whole, so the damage falls
  // inside each field in turn. Every cut must report failure and log just one error.
  for (size_t length = 0; length < whole.size(); ++length) {
    LogCapture log;
    TFont font;
    EXPECT_FALSE(LoadPayload(font, whole.substr(0, length))) << "length " << length;
    const std::set<int32_t> kept = length >= firstSizeEnds ? std::set<int32_t>{20} : std::set<int32_t>{};
    EXPECT_EQ(font.sizes, kept) << "length " << length;
    EXPECT_EQ(font.sizeRecords.size(), kept.size());
    EXPECT_EQ(log.errors().size(), 1u);
  }
  // A negative glyph count gives a size without glyphs, which is kept. A huge glyph count runs out
  // of bytes inside its size, so that size is lost; a huge size count runs out after the first
  // size, which stays.
  TBftBuilder noSizes, noGlyphs, hugeGlyphs, hugeSizes;
  noSizes.I32(-1);
  noGlyphs.I32(1).SizeHeader(20, "p", -5, 24);
  hugeGlyphs.I32(1).SizeHeader(20, "p", 0x7FFFFFFF, 24).Glyph('A', 12);
  hugeSizes.I32(0x7FFFFFFF).SizeHeader(20, "p", 1, 24).Glyph('A', 12);
  const struct {
    std::string payload;
    bool whole;
    std::set<int32_t> sizes;
  } cases[] = {
      {noSizes.data, true, {}},
      {noGlyphs.data, true, {20}},
      {hugeGlyphs.data, false, {}},
      {hugeSizes.data, false, {20}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    TFont font;
    EXPECT_EQ(LoadPayload(font, c.payload), c.whole);
    EXPECT_EQ(font.sizes, c.sizes);
    // An error is logged exactly when the load reports damage.
    EXPECT_EQ(log.errors().empty(), c.whole);
  }
}

// Gives each test a fresh global manager and a temporary folder. Destroying the manager afterwards
// also matters to the lifetime test, which expects the global pointer to start out null.
class FontManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateFontManager(); }
  void TearDown() override { DestroyFontManager(); }
  void WriteFont(const std::string& file, const std::string& content) {
    // The "fonts" folder comes into being with the first file written, so a test that writes none
    // has no folder to load from.
    dir.Write("fonts/" + file, content);
  }
  std::string Folder() const { return (dir.path() / "fonts").string(); }

  TempDir dir;
};

TEST_F(FontManagerTest, NamesFontsByTheFileNameUpToItsFirstDot) {
  TBftBuilder good;
  good.data = TwoSizes();
  TBftBuilder other;
  other.I32(1).SizeHeader(40, "o.png", 1, 44).Glyph('Z', 20);
  TBftBuilder damaged;  // the second size is cut short
  // The cut takes 5 bytes off the only glyph of size 12, so size 20 remains. The file's length
  // prefix still matches, unlike that of "cut.bft" below, which promises more bytes than follow
  // and yields no font at all.
  damaged.data = TwoSizes().substr(0, TwoSizes().size() - 5);
  WriteFont("a.b.bft", good.File());
  WriteFont("x.bft", damaged.File());
  WriteFont("x.old.bft", other.File());
  WriteFont("Upper.BFT", good.File());
  WriteFont("notes.txt", good.File());
  WriteFont("cut.bft", good.File().substr(0, 30));
  WriteFont("short.bft", "\x01");
  LogCapture log;
  g_fontManager->LoadFonts(Folder());

  std::vector<std::string> names;
  for (const auto& [name, font] : g_fontManager->fonts()) names.push_back(name);
  // "Upper.BFT" shows that the extension is matched without regard to case, and "notes.txt" that
  // other files are passed over whatever they hold. Names sort by character code, so the capital
  // comes first.
  EXPECT_EQ(names, (std::vector<std::string>{"Upper", "a", "x"}));
  // The damaged x.bft is still x, with what it kept; x.old.bft does not take its name.
  EXPECT_EQ(g_fontManager->FindFont("x")->sizes, (std::set<int32_t>{20}));
  EXPECT_TRUE(log.Contains("Font x"));
  EXPECT_TRUE(log.Contains("cut.bft"));
  EXPECT_TRUE(log.Contains("short.bft"));
}

TEST_F(FontManagerTest, MissingFolderLoadsNothing) {
  g_fontManager->LoadFonts(Folder());
  EXPECT_TRUE(g_fontManager->fonts().empty());
  EXPECT_EQ(g_fontManager->ChooseFont(TTextStyle{}), nullptr);
}

TEST_F(FontManagerTest, ChoosesCambriaOrItsBoldElseTheFirstFontByName) {
  TBftBuilder bft;
  bft.data = TwoSizes();
  for (const char* file : {"Zeta.bft", "Cambria.bft", "Beta.bft"}) WriteFont(file, bft.File());
  g_fontManager->LoadFonts(Folder());
  TTextStyle plain, bold;
  bold.bold = 1;
  bold.font = "Zeta";  // the style's font name plays no part
  EXPECT_EQ(g_fontManager->ChooseFont(plain), g_fontManager->FindFont("Cambria"));
  // Without "Cambria_b" the bold style does not fall back to "Cambria" but to the first name in
  // order, "Beta".
  EXPECT_EQ(g_fontManager->ChooseFont(bold), g_fontManager->FindFont("Beta"));

  WriteFont("Cambria_b.bft", bft.File());
  // Loading the same folder again picks up the file added since, and the bold choice changes with
  // it.
  g_fontManager->LoadFonts(Folder());
  EXPECT_EQ(g_fontManager->ChooseFont(bold), g_fontManager->FindFont("Cambria_b"));
}

TEST_F(FontManagerTest, HasGlyphLooksAtTheSmallestSizeOnly) {
  TBftBuilder bft;
  bft.data = TwoSizes();  // 'B' exists at 20 only
  WriteFont("Cambria.bft", bft.File());
  TBftBuilder noSizes;
  noSizes.I32(0);
  WriteFont("Empty.bft", noSizes.File());
  g_fontManager->LoadFonts(Folder());
  EXPECT_TRUE(g_fontManager->HasGlyph('A', "Cambria"));
  // 'B' exists at size 20, but the smallest size, 12, lacks it, so the answer is no.
  EXPECT_FALSE(g_fontManager->HasGlyph('B', "Cambria"));
  EXPECT_FALSE(g_fontManager->HasGlyph('A', "Nothing"));
  ASSERT_TRUE(g_fontManager->FindFont("Empty"));
  // A font with no sizes is found by name, yet it has no smallest size to look at; the question
  // must still be answered with no.
  EXPECT_FALSE(g_fontManager->HasGlyph('A', "Empty"));
}

TEST_F(FontManagerTest, FirstStyleOfANameStaysAndUnknownNamesGiveDefaults) {
  TTextStyle first, second;
  first.size = 20;
  first.font = "Calibri";
  second.size = 30;
  g_fontManager->AddTextStyle("default", first);
  g_fontManager->AddTextStyle("default", second);
  // The second style of the same name is ignored as a whole, not merged into the first.
  EXPECT_EQ(g_fontManager->GetTextStyle("default").size, 20);
  EXPECT_EQ(g_fontManager->GetTextStyle("default").font, "Calibri");

  // An unknown name gives a usable style and no error: both alignments and the wrap setting are 1,
  // the rest is zero or empty.
  TTextStyle unknown = g_fontManager->GetTextStyle("nothing");
  EXPECT_EQ(unknown.verticalAlign, 1);
  EXPECT_EQ(unknown.horizontalAlign, 1);
  EXPECT_EQ(unknown.wrap, 1);
  EXPECT_EQ(unknown.size, 0);
  EXPECT_EQ(unknown.boxWidth, 0);
  EXPECT_EQ(unknown.boxHeight, 0);
  EXPECT_EQ(unknown.bold, 0);
  EXPECT_EQ(unknown.autoSize, 0);
  EXPECT_TRUE(unknown.font.empty());
  EXPECT_TRUE(unknown.textureName.empty());
}

// Stays outside the fixture on purpose, since the fixture would already have created a manager
// before the first check.
TEST(FontManagerLifetime, GlobalPointerFollowsCreateAndDestroy) {
  EXPECT_EQ(g_fontManager, nullptr);
  CreateFontManager();
  EXPECT_NE(g_fontManager, nullptr);
  DestroyFontManager();
  EXPECT_EQ(g_fontManager, nullptr);
}

// The fonts the game ships: the names the code asks for, several sizes each, and every
// character the string table uses.
TEST_F(FontManagerTest, ShippedFontsCoverLatin1AndTheStringTable) {
  const std::string folder = (testing_support::SourceDir() / "assets/fonts").string();
  g_fontManager->LoadFonts(folder);
  for (const char* name : {"Cambria", "Cambria_b", "Calibri"}) {
    const TFont* font = g_fontManager->FindFont(name);
    ASSERT_NE(font, nullptr) << name;
    EXPECT_GE(font->sizes.size(), 5u) << name;
    for (const auto& [size, record] : font->sizeRecords) {
      EXPECT_GT(record->lineHeight, size) << name;
      EXPECT_TRUE(std::filesystem::exists(folder + "/" + record->page)) << record->page;
      for (uint16_t code = 0x20; code <= 0xFF; ++code) {
        // Codes 0x7F to 0x9F are control characters in Latin-1 and have nothing to draw, so the
        // fonts need not hold them.
        if (code >= 0x7F && code < 0xA0) continue;
        EXPECT_NE(record->FindGlyph(code), nullptr) << name << " " << size << " " << code;
      }
      EXPECT_NE(record->FindGlyph(0x20AC), nullptr);  // typed in Windows-1252
    }
  }
  const std::filesystem::path strings = testing_support::SourceDir() / "assets/strings.xml";
  if (std::filesystem::exists(strings)) {
    for (char16_t unit : Utf8ToWide(testing_support::ReadFile(strings).c_str())) {
      // Line breaks and tabs in the file are not drawn and need no glyph.
      if (unit < 0x20) continue;
      EXPECT_TRUE(g_fontManager->HasGlyph(unit, "Cambria")) << int(unit);
    }
  }
}

TEST(WideText, Utf8ToWide) {
  struct TCase {
    const char* text;
    std::u16string expected;
  };
  // U+1F600 lies beyond 16 bits and becomes the pair D83D DE00. Broken input turns into U+FFFD and
  // reading goes on: the cut sequence E2 82 gives one replacement and keeps the 'z', the overlong
  // C0 AF gives one for each byte, and the encoded surrogate gives one for all three.
  const TCase cases[] = {
      {"", u""},
      {"Ab c", u"Ab c"},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80!", std::u16string{0xD83D, 0xDE00, u'!'}},
      {"a\xFFz", std::u16string{u'a', 0xFFFD, u'z'}},
      {"\xE2\x82z", std::u16string{0xFFFD, u'z'}},        // cut sequence
      {"\xC0\xAF", std::u16string{0xFFFD, 0xFFFD}},       // overlong slash
      {"\xED\xA0\x80", std::u16string{0xFFFD}},           // encoded surrogate
  };
  for (const TCase& c : cases) EXPECT_EQ(Utf8ToWide(c.text), c.expected) << c.text;
  EXPECT_EQ(Utf8ToWide(nullptr), u"");
}

// Bytes 0x80 to 0x9F are where Windows-1252 departs from Latin-1: 0x80 is the euro sign, U+20AC.
// The five bytes it leaves unassigned, such as 0x81, keep their own value, as do those from 0xA0
// up.
TEST(WideText, AnsiToWideUsesWindows1252) {
  EXPECT_EQ(AnsiToWide("a\x80\x8A\x93\x94\x9F"), (std::u16string{u'a', 0x20AC, 0x0160, 0x201C, 0x201D, 0x0178}));
  EXPECT_EQ(AnsiToWide("\xE9\xFF\xA0"), (std::u16string{0xE9, 0xFF, 0xA0}));
  EXPECT_EQ(AnsiToWide("\x81\x8D\x8F\x90\x9D"), (std::u16string{0x81, 0x8D, 0x8F, 0x90, 0x9D}));
}

}  // namespace
