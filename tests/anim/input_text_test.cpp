/*
 * Feeds character codes to a text field built from an XML node and compares the field's text with
 * that of its text model. Real fonts are loaded first because the field takes only characters that
 * have a glyph.
 */
#include "anim/models/input_text.h"

#include <gtest/gtest.h>

#include "engine/xml/xml_node.h"
#include "tests/anim/font_fixture.h"

namespace {

// The game's own fonts and talk bubble picture.
class InputText : public anim_test::FontReadbackTest {
 protected:
  void SetUp() override {
    FontReadbackTest::SetUp();
    // A skip in the base returns only from its own SetUp, so it is checked again before the asset
    // tree is touched.
    if (IsSkipped()) return;
    LinkAssets("bubbles");
  }

  static std::unique_ptr<CInputText> Field(const char* font, const char* length) {
    TXmlNode node("MODEL");
    node.SetAttribute("font", font);
    node.SetAttribute("length", length);
    node.SetAttribute("width", "200");
    node.SetAttribute("height", "40");
    node.SetAttribute("size", "20");
    node.SetAttribute("texture_active", "bubbles/talk_bubble");
    auto field = std::make_unique<CInputText>(nullptr, "name");
    field->Load(node);
    return field;
  }
};

}  // namespace

TEST_F(InputText, TakesTypedCharactersTheFontCanShowUpToItsLength) {
  auto field = Field("Cambria", "3.9");
  EXPECT_TRUE(field->ActivePicture().GetSprite()->GetTexture().IsSet());
  EXPECT_FALSE(field->InactivePicture().GetSprite()->GetTexture().IsSet());
  field->OnChar(8);  // nothing to take
  // Refused codes use up no length: A, d and a fill the three places that "3.9" allows, and m is
  // dropped.
  for (int code : {int{'A'}, 0x1F, 0xE9, int{'d'}, int{'a'}, int{'m'}}) field->OnChar(code);  // no glyph for 0x1F; 0xE9 alone is no UTF-8
  EXPECT_EQ(field->GetText(), "Ada");  // three at most
  EXPECT_EQ(field->TextModel().GetText(), "Ada");
  // Code 8 removes the last character, which frees a place for the next one.
  field->OnChar(8);
  field->OnChar('!');
  EXPECT_EQ(field->GetText(), "Ad!");
  EXPECT_EQ(field->TextModel().GetText(), "Ad!");

  auto unlimited = Field("Cambria", "");
  for (char c : std::string("Kestrivon")) unlimited->OnChar(c);
  EXPECT_EQ(unlimited->GetText(), "Kestrivon");
  auto unknownFont = Field("NoSuchFont", "0");
  unknownFont->OnChar('A');
  EXPECT_EQ(unknownFont->GetText(), "");
}
