/*
 * Exercises CText from its input to its pixels. The first tests fill a model from XML attributes,
 * from a binary record or through the creator functions, and compare the resulting style, text,
 * handles and sprite. The TextDrawing tests render with real fonts and read the model's own
 * texture back, or draw into a target, to check bold text, colour, recovery of a lost texture,
 * text that does not fit and line layout. The last one sizes a CTalkBubble from a text's measured
 * size and checks that the two line up on screen.
 */
#include "anim/models/text_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "anim/core/animator.h"
#include "anim/models/talk_bubble.h"
#include "anim/models/text_model_creators.h"
#include "engine/app/application.h"
#include "engine/assets/texture_pool.h"
#include "engine/binary/binary.h"
#include "engine/strings/string_table.h"
#include "engine/text/font_manager.h"
#include "engine/xml/xml_node.h"
#include "platform/render/gpu_texture.h"
#include "tests/anim/font_fixture.h"
#include "tests/anim/localised.h"

namespace {

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

// Builds a model without an animator and loads it from the attributes alone; the caller owns it. A
// test that needs strings, fonts or assets must have them set up before calling this, because Load
// already resolves the label and renders the text.
std::unique_ptr<CText> Loaded(Attributes attributes) {
  TXmlNode node("MODEL");
  for (auto [name, value] : attributes) node.SetAttribute(name, value);
  auto model = std::make_unique<CText>(nullptr, "label");
  model->Load(node);
  return model;
}

}  // namespace

TEST(TextModel, ReadsItsAttributes) {
  anim_test::AssetFolder folder;
  anim_test::Localised strings(folder, "soup_ready", "Soup is ready!");
  // Sizes lose their fraction (200.9 becomes 200), and so do colour channels after scaling: 0.5 *
  // 255 = 127.5 gives 0x7F. Channels are clamped to 0..1 first, so 1.2 gives 0xFF and -0.3 gives
  // 0. A label that is not empty wins over the text, and an unknown label is shown as its own id.
  struct Case {
    Attributes attributes;
    int16_t boxWidth, boxHeight;
    uint32_t colour;
    const char* text;
  } cases[] = {
      {{{"w", "100"}, {"width", "200.9"}, {"h", "50.5"}}, 200, 50, 0xFF000000u, ""},  // width beats w
      {{{"height", "70"}, {"h", "10"}, {"w", ""}}, 0, 70, 0xFF000000u, ""},            // empty is absent
      {{{"red", "0.5"}}, 0, 0, 0xFF7F0000u, ""},
      {{{"red", "1.2"}, {"green", "-0.3"}, {"blue", "1"}, {"alpha", "0.5"}}, 0, 0, 0x7FFF00FFu, ""},  // clamped
      {{{"text", "Hi"}, {"label", "soup_ready"}}, 0, 0, 0xFF000000u, "Soup is ready!"},
      {{{"text", "Hi"}, {"label", "no_such_id"}}, 0, 0, 0xFF000000u, "no_such_id"},
      {{{"text", "Hi"}, {"label", ""}}, 0, 0, 0xFF000000u, "Hi"},
  };
  for (const Case& c : cases) {
    auto model = Loaded(c.attributes);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(model->Style().boxWidth, c.boxWidth);
    EXPECT_EQ(model->Style().boxHeight, c.boxHeight);
    EXPECT_EQ(model->Style().colour, c.colour);
    EXPECT_EQ(model->GetText(), c.text);
  }

  // The alignments become numbers: left or top is 0, the middle 1, right or bottom 2. The size
  // 18.7 is cut to 18 like the box sizes.
  auto styled = Loaded({{"align_x", "right"}, {"align_y", "top"}, {"wrap", "false"}, {"auto_size", "true"},
                        {"debug", "true"}, {"font", "Cambria"}, {"size", "18.7"}, {"texture_id", "auto"},
                        {"bold", "true"}, {"line_padding", "4"}});
  EXPECT_EQ(styled->Style().horizontalAlign, 2);
  EXPECT_EQ(styled->Style().verticalAlign, 0);
  EXPECT_EQ(styled->Style().wrap, 0);
  EXPECT_EQ(styled->Style().autoSize, 1);
  EXPECT_EQ(styled->Style().debug, 1);
  EXPECT_EQ(styled->Style().font, "Cambria");
  EXPECT_EQ(styled->Style().size, 18);
  EXPECT_EQ(styled->Style().textureName, "auto");
  EXPECT_EQ(styled->Style().bold, 0);  // only the tag sets it
  auto plain = Loaded({{"align_x", "middle"}, {"wrap", "yes"}});
  EXPECT_EQ(plain->Style().horizontalAlign, 1);
  EXPECT_EQ(plain->Style().wrap, 1);
  EXPECT_EQ(plain->Style().textureName, "");
}

TEST(TextModel, SpriteFollowsTheHandlesOnWholePixels) {
  auto model = Loaded({{"x", "10.7"}, {"y", "-3.2"}, {"angle", "0.25"}, {"scale", "2"}, {"trans", "0.5"}});
  EXPECT_FLOAT_EQ(model->pos.GetValue().x, 10.7f);
  EXPECT_FLOAT_EQ(model->Sprite().GetPosition().x, 10.7f);  // right after loading: as it is
  EXPECT_FLOAT_EQ(model->Sprite().GetPosition().y, -3.2f);
  EXPECT_FLOAT_EQ(model->Sprite().GetAngle(), 0.25f);
  EXPECT_EQ(model->Sprite().GetScale(), TVec2(2, 2));
  EXPECT_FLOAT_EQ(model->Sprite().GetAlpha(), 0.5f);
  // Update cuts the position towards zero, so -3.2 becomes -3 where rounding down would give -4.
  // Only the sprite is put on whole pixels; the handle keeps its fraction.
  model->Update(0);
  EXPECT_EQ(model->Sprite().GetPosition().x, 10.0f);
  EXPECT_EQ(model->Sprite().GetPosition().y, -3.0f);
  model->trans.SetValue(1.0f);
  // Setting x alone leaves the y scale at the loaded 2.
  model->scale.SetX(3.0f);
  model->Update(0);
  EXPECT_EQ(model->Sprite().GetAlpha(), 1.0f);
  EXPECT_EQ(model->Sprite().GetScale(), TVec2(3, 2));
}

TEST(TextModel, ReadsTheBinaryRecord) {
  SBinary file;
  file.WriteByte(1), file.WriteByte(2), file.WriteString("label");  // a model record of type 2
  // Each optional field starts with a flag byte: 0 means that the value follows, 1 that it is
  // absent and the default stays. The fields have no names, so their order here must match the
  // order in which the model reads them.
  file.WriteByte(0), file.WriteString("Soup");
  file.WriteByte(0), file.WriteFloat(12.5f);  // x
  file.WriteByte(1);                          // no y
  file.WriteByte(0), file.WriteFloat(2.0f);   // scale
  file.WriteByte(1);                          // no angle
  file.WriteByte(0), file.WriteFloat(0.5f);   // trans
  file.WriteByte(0), file.WriteI16(120);      // box width
  file.WriteByte(1);                          // no box height
  file.WriteByte(0), file.WriteI16(20);       // size
  file.WriteByte(0), file.WriteByte(7);       // two bytes nobody reads
  file.WriteByte(1);
  CAnimator animator;
  ASSERT_TRUE(animator.LoadBinary(file));
  // The reader must use up exactly the bytes written; if it stopped early or late, whatever
  // followed in the same file would be read from the wrong place.
  EXPECT_TRUE(file.AtEnd());
  const CText* model = CastByTag<CText>(animator.GetModel("label"));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetText(), "Soup");
  EXPECT_EQ(model->pos.GetValue(), TVec2(12.5f, 0));
  EXPECT_EQ(model->scale.GetValue(), 2.0f);
  EXPECT_EQ(model->trans.GetValue(), 0.5f);
  EXPECT_EQ(model->Style().boxWidth, 120);
  EXPECT_EQ(model->Style().size, 20);
  EXPECT_EQ(model->GetTypeName(), "CAnimModel");  // a text has no type name of its own

  // A record cut inside the scale keeps what came before it and says so.
  SBinary cut;
  // LoadBinary is called on the model itself here, so the data begins at the text's flag, without
  // the record type and name that the animator reads above.
  cut.WriteByte(1);                            // no text: "Temp"
  cut.WriteByte(0), cut.WriteFloat(30.0f);     // x
  cut.WriteByte(1);
  // The flag promises a four-byte float but only two bytes follow, so the scale stays at its
  // default of 1.
  cut.WriteByte(0), cut.WriteU16(0);           // half a float
  testing_support::LogCapture log;
  CText truncated(nullptr, "label");
  truncated.LoadBinary(cut);
  EXPECT_FALSE(log.errors().empty());
  EXPECT_EQ(truncated.GetText(), "Temp");
  EXPECT_EQ(truncated.pos.GetValue().x, 30.0f);
  EXPECT_EQ(truncated.scale.GetValue(), 1.0f);
}

// Mends: colour bytes written where fractions are read saturated every label's colour.
TEST(TextModel, CreatorsWriteColourFractionsThatComeBackAsTheSameBytes) {
  // Loading cuts the scaled channel down, so a fraction written with too few digits comes back one
  // lower: 1 / 255 written as 0.0039 would give 0.99 and then 0. The colours cover very low,
  // middle and very high channel values to catch that.
  for (uint32_t colour : {0x80FF8000u, 0x00010203u, 0xFF5B3A29u, 0xFFFEFDFCu}) {
    std::unique_ptr<CText> made(
        CreateTextModel(nullptr, "label", "Hi", "Cambria", 20.9f, colour, "left", "bottom", 3, 200, 40.5f));
    SCOPED_TRACE(colour);
    EXPECT_EQ(made->Style().colour, 0xFF000000u | (colour & 0xFFFFFFu));  // the alpha is not passed
    EXPECT_EQ(made->GetText(), "Hi");
    EXPECT_EQ(made->Style().size, 20);
    EXPECT_EQ(made->Style().boxWidth, 200);
    EXPECT_EQ(made->Style().boxHeight, 40);
    EXPECT_EQ(made->Style().horizontalAlign, 0);
    EXPECT_EQ(made->Style().verticalAlign, 2);
    EXPECT_EQ(made->Style().textureName, "");
  }
  // The two creators differ in the texture name: this one sets "auto", the plain one leaves it
  // empty.
  std::unique_ptr<CText> own(
      CreateTextModelEx(nullptr, "label", "Hi", "Cambria", 20, 0xFF000000u, "center", "center", 0, 100, 40));
  EXPECT_EQ(own->Style().textureName, "auto");
}

namespace {

// The game's own fonts, on the real device.
class TextDrawing : public anim_test::FontReadbackTest {
 protected:
  // Copies the model's rendered texture into memory, row by row, one 32-bit value per pixel. The
  // texture is dereferenced without a check, so callers assert first that it is set.
  static std::vector<uint32_t> Pixels(const CText& model) {
    const TSafePointer<TTexture*>& texture = model.Texture();
    std::vector<uint32_t> pixels(static_cast<size_t>(texture->GetWidth()) * texture->GetHeight());
    EXPECT_TRUE(GpuReadTexture(texture->GetDeviceTexture(), 0, 0, texture->GetWidth(), texture->GetHeight(),
                               pixels.data()));
    return pixels;
  }
  static std::unique_ptr<CText> Label(const char* text, const char* colour = "0") {
    return Loaded({{"text", text}, {"width", "300"}, {"height", "120"}, {"size", "28"}, {"red", colour},
                   {"x", "160"}, {"y", "80"}});
  }
  // Counts the pixels whose alpha is not 0, which includes the half-transparent ones at the edges
  // of the letters.
  static size_t Ink(const std::vector<uint32_t>& pixels) {
    return std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
  }
};

}  // namespace

TEST_F(TextDrawing, BoldTagsRenderTheWordWithTheBoldFontAndStay) {
  auto plain = Label("Soup");
  auto bold = Label("<b>Soup</b>");
  ASSERT_TRUE(plain->Texture().IsSet());
  ASSERT_TRUE(bold->Texture().IsSet());
  EXPECT_EQ(bold->GetText(), "<b>Soup</b>");  // stored with its tags
  EXPECT_EQ(bold->Style().bold, 1);
  // Bold strokes must cover over a tenth more pixels: with 1000 in the plain word, at least 1101.
  EXPECT_GT(Ink(Pixels(*bold)), Ink(Pixels(*plain)) * 11 / 10);

  auto stays = Label("<b>Stew</b>");
  // The new text has no tags, yet the style stays bold and the picture equals that of the tagged
  // word, which also shows that the tags themselves are not drawn.
  stays->SetText("Soup");
  EXPECT_EQ(stays->Style().bold, 1);
  EXPECT_EQ(Pixels(*stays), Pixels(*bold));
}

TEST_F(TextDrawing, ColourComesOutTheSameFromTheCreatorAndFromAFile) {
  std::unique_ptr<CText> made(
      CreateTextModel(nullptr, "a", "Wm", "Cambria", 40, 0x80E4572Eu, "center", "center", 0, 200, 80));
  auto loaded = Loaded({{"text", "Wm"}, {"size", "40"}, {"width", "200"}, {"height", "80"},
                        {"red", "0.896"}, {"green", "0.343"}, {"blue", "0.182"}});  // 228, 87, 46
  for (const CText* model : {made.get(), loaded.get()}) {
    ASSERT_TRUE(model->Texture().IsSet());
    std::set<uint32_t> opaque;
    for (uint32_t p : Pixels(*model)) {
      // Only fully opaque pixels are compared, because the smoothed edges of the letters have a
      // lower alpha. The set must hold exactly one colour, so an empty picture fails as well.
      if ((p >> 24) == 0xFF) opaque.insert(p);
    }
    EXPECT_EQ(opaque, std::set<uint32_t>{0xFFE4572Eu});
  }
}

TEST_F(TextDrawing, ALostRenderTextureIsRenderedAgain) {
  auto model = Label("Soup");
  ASSERT_TRUE(model->Sprite().GetTexture().IsSet());
  const auto before = Pixels(*model);
  // Emptying the pool takes the texture away from the sprite while the model lives on; the pixels
  // were copied to memory before this, so they can still be compared. The next Update finds the
  // texture gone and renders the text again.
  GetAssetManager()->GetRenderTexturePool()->DeleteAll();
  EXPECT_FALSE(model->Sprite().GetTexture().IsSet());
  model->Update(0);
  ASSERT_TRUE(model->Sprite().GetTexture().IsSet());
  EXPECT_EQ(Pixels(*model), before);
  // What it shows on the screen is the text again.
  const auto drawn = DrawInto(320, 160, [&] { model->Draw(); });
  EXPECT_GT(Ink(drawn), Ink(before) / 2);
}

TEST_F(TextDrawing, ATextThatFitsNowhereKeepsThePreviousPicture) {
  auto model = Loaded({{"text", "Soup"}, {"width", "120"}, {"height", "40"}, {"size", "20"}, {"wrap", "false"}});
  ASSERT_TRUE(model->Texture().IsSet());
  const auto before = Pixels(*model);
  const int16_t width = model->Style().measuredWidth;
  // SetText returns true and stores the new text even though it cannot be laid out: wrapping is
  // off and the box is 120 wide. The measured size and the picture still belong to the old text,
  // so the result does not tell whether the picture changed.
  EXPECT_TRUE(model->SetText("A soup far too long for a box of this width"));
  EXPECT_EQ(model->GetText(), "A soup far too long for a box of this width");
  EXPECT_EQ(model->Style().measuredWidth, width);
  EXPECT_EQ(Pixels(*model), before);
}

// The lines of a text as it is drawn, for what must follow them (a strike-through), and
// the size it was drawn with.
TEST_F(TextDrawing, LineLengthsFollowTheLayoutAndTheRenderedSizeIsKept) {
  auto model = Loaded({{"text", "Sweep the whole floor"}, {"width", "96"}, {"height", "50"}, {"size", "16"}});
  ASSERT_TRUE(model->Texture().IsSet());
  // The rendered size may be smaller than the requested 16, as the text is made to fit its box.
  EXPECT_GT(model->Style().renderedSize, 0);
  EXPECT_LE(model->Style().renderedSize, 16);
  const std::vector<int32_t> wrapped = g_fontManager->LineLengths("Sweep the whole floor", model->Style());
  ASSERT_EQ(wrapped.size(), 2u);
  // The lengths count characters. The sentence has 21, and the space at the line break may be
  // dropped, which leaves 20.
  EXPECT_GE(wrapped[0] + wrapped[1], 20);  // the trimmed space may go
  EXPECT_EQ(g_fontManager->LineLengths("Soup<br>Stew", model->Style()).size(), 2u);
  EXPECT_EQ(g_fontManager->LineLengths("Soup", model->Style()).size(), 1u);
  TTextStyle narrow = model->Style();
  // The style is copied, so the model keeps its own box. In 4 pixels nothing fits, and the answer
  // is an empty list instead of a line of length 0.
  narrow.boxWidth = 4;
  EXPECT_TRUE(g_fontManager->LineLengths("Soup", narrow).empty());
}

TEST_F(TextDrawing, BubbleLaidOutAroundATwoLineText) {
  constexpr uint32_t kCorner = 0xFFE4572Eu, kEdge = 0xFF29A19Cu, kMiddle = 0xFFFFF3D6u, kText = 0xFF5B3A29u;
  Assets().Png("assets/bubble.png", 64, 64, [&](int x, int y) {
    const bool midX = x >= 16 && x < 48, midY = y >= 16 && y < 48;
    return midX && midY ? kMiddle : (midX || midY ? kEdge : kCorner);
  });
  CAnimator animator;
  std::unique_ptr<CText> text(CreateTextModel(&animator, "bubble_text", "Fresh soup<br>is ready", "Cambria", 24,
                                              kText, "center", "center", 0, 240, 120));
  text->pos.SetValue(TVec2(200, 150));
  text->Update(0);
  const TVec2 measured(text->Style().measuredWidth, text->Style().measuredHeight);
  ASSERT_GT(measured.x, 0);

  CTalkBubble bubble(&animator, "bubble");
  TXmlNode node("MODEL");
  const std::pair<const char*, const char*> attributes[] = {
      {"tex", "bubble"},   {"trans", "1"},        {"left_out", "0"},    {"left_cent", "16"},
      {"right_cent", "48"}, {"right_out", "64"},  {"top_out", "0"},     {"top_cent", "16"},
      {"bottom_cent", "48"}, {"bottom_out", "64"}, {"angle_top", "48"}};
  for (auto [name, value] : attributes) node.SetAttribute(name, value);
  bubble.Load(node);
  bubble.pos.SetValue(text->pos.GetValue());
  // The bubble shares the text's centre, and 8 extra pixels in each dimension leave 4 on each side
  // between the text and the border.
  bubble.size.SetValue(measured + TVec2(8, 8));
  bubble.Update(0);

  const auto pixels = DrawInto(400, 300, [&] {
    // The bubble must be drawn first, or its opaque middle would cover the text.
    bubble.Draw();
    text->Draw();
  });
  // The limits start inside out so that the first text pixel found sets all four; right stays -1
  // when there is none.
  int left = 400, top = 300, right = -1, bottom = -1;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      // Only pixels in the exact text colour count; smoothed edges blend with the cream behind
      // them and are skipped, so the box found can be slightly smaller than the letters.
      if (pixels[y * 400 + x] != kText) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no text drawn";
  // Two lines: twice the height of the first line alone, and the ink spans more than one.
  std::unique_ptr<CText> oneLine(
      CreateTextModel(&animator, "line", "Fresh soup", "Cambria", 24, kText, "center", "center", 0, 240, 120));
  // Two pixels of slack allow for rounding in the measured heights.
  EXPECT_GE(measured.y, 2 * oneLine->Style().measuredHeight - 2);
  EXPECT_GT(bottom - top, oneLine->Style().measuredHeight);
  // The text sits on the bubble's middle, inside its inner area, with the borders around.
  const TVec2 size = bubble.size.GetValue();
  EXPECT_GE(left, 200 - size.x / 2);
  EXPECT_LT(right, 200 + size.x / 2);
  EXPECT_GE(top, 150 - size.y / 2);
  EXPECT_LT(bottom, 150 + size.y / 2);
  // Eight pixels beyond the inner area is the middle of a 16-pixel border, well away from its
  // seams. The three samples take the top, bottom and left edges.
  EXPECT_EQ(pixels[static_cast<int>(150 - size.y / 2 - 8) * 400 + 200], kEdge);
  EXPECT_EQ(pixels[static_cast<int>(150 + size.y / 2 + 8) * 400 + 200], kEdge);
  EXPECT_EQ(pixels[150 * 400 + static_cast<int>(200 - size.x / 2 - 8)], kEdge);
  const TVec2 outer = bubble.GetPoint();
  // The outer size is the text plus the 8 pixels of room and two borders of 16, so 40 more than
  // measured in each dimension.
  EXPECT_EQ(outer, measured + TVec2(8 + 32, 8 + 32));
}
