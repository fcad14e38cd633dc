/*
 * Draws seven money labels in different formats over a running day and writes the frame to an
 * image file to be looked at. It checks nothing itself.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/strings/money_text.h"
#include "engine/strings/string_table.h"
#include "game/level/game_panel.h"
#include "game/world/effects/money_string.h"
#include "tests/level/orders_day_fixture.h"
namespace {
class ZzDump : public level_test::OrdersDay {};
// Writes a binary PPM with a fixed 1024 by 768 header, so px must hold exactly that many pixels,
// row by row.
void Save(const char* file, const std::vector<uint32_t>& px) {
  FILE* f = std::fopen(file, "wb");
  std::fprintf(f, "P6 1024 768 255\n");
  // Drops the top byte and writes red, green, blue: 0xFFF3A712 becomes F3 A7 12.
  for (uint32_t p : px) { unsigned char c[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p}; std::fwrite(c, 1, 3, f); }
  std::fclose(f);
}
TEST_F(ZzDump, Labels) {
  game_->StartLevel(1, 0, 150, 3);
  Orders().RefillOrders();
  Run(3.0f);
  const std::string m = Localize("money_template");
  const std::vector<std::pair<std::string, TVec2>> labels = {
      {" " + FormatMoneyText(m, 25) + "+^\n@", {200, 150}},
      {" " + FormatMoneyText(m, 45) + "\n@", {400, 150}},
      {FormatMoneyText(m, 60) + "+" + FormatMoneyText(m, 15) + "\n@", {600, 150}},
      {" " + FormatMoneyText(m, 50) + "\n#", {200, 300}},
      {"   " + FormatMoneyText(m, 50) + "\n*", {400, 300}},
      {"  +^\n@", {600, 300}},
      {"+" + FormatMoneyText(m, 200), game_->GetPanel().GetAnimator().GetHandleVector("scale.pos")},
  };
  // The labels belong to this list and not to the game, so they are updated and drawn by hand.
  std::vector<std::unique_ptr<CMoneyString>> shown;
  for (auto& [t, at] : labels) {
    shown.push_back(std::make_unique<CMoneyString>(game_->GetTexturePool(), t, nullptr, 1.0f, 0.8f, "font_yellow.xml", at.x, at.y));
    // Ten steps of 0.03 bring each label to 0.3 of its animation time before the picture.
    for (int i = 0; i < 10; ++i) shown.back()->Update(0.03f);
  }
  Save("/tmp/g90c_shots/labels.ppm", DrawInto(1024, 768, [&] { game_->Draw(); for (auto& s : shown) s->Draw(); }));
}
}
