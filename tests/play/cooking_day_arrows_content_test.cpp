// Every arrow a cooking day's tutorial draws ("CreateArrow" in a level's "orders.xml"),
// turned about its tip as the tutorial turns it, stays clear of the column of order
// cards, where it would hide the guests' dishes and ingredients.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/assets/image_file.h"
#include "tests/support/test_support.h"

namespace {

struct TBox {
  float left, top, right, bottom;
  bool Meets(const TBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

std::filesystem::path Assets() { return testing_support::SourceDir() / "assets"; }

float PictureSide(const char* file, bool width) {
  float w = 0, h = 0;
  if (FILE* png = std::fopen((Assets() / file).string().c_str(), "rb")) {
    ReadPngSize(png, &w, &h);
    std::fclose(png);
  }
  return width ? w : h;
}

// The first number the pattern's group catches in the file, or -1.
float NumberIn(const std::string& text, const std::string& pattern) {
  std::smatch found;
  return std::regex_search(text, found, std::regex(pattern)) ? std::stof(found[1].str()) : -1.0f;
}

TEST(CookingDayArrows, EveryTutorialArrowStaysClearOfTheOrderCards) {
  const std::string manager = testing_support::ReadFile(Assets() / "order_manager.xml");
  const std::string arrow = testing_support::ReadFile(Assets() / "tutorial/tutor_arrow.xml");
  const float startX = NumberIn(manager, "order_start_x=\"([-0-9.]+)\"");
  const float startY = NumberIn(manager, "order_start_y=\"([-0-9.]+)\"");
  const float cardW = PictureSide("order/card.png", true), cardH = PictureSide("order/card.png", false);
  const float arrowW = PictureSide("tutorial/arrow.png", true), arrowH = PictureSide("tutorial/arrow.png", false);
  const float tipX = NumberIn(arrow, "cent_x=\"([-0-9.]+)\""), tipY = NumberIn(arrow, "cent_y=\"([-0-9.]+)\"");
  ASSERT_GT(cardW, 0.0f);
  ASSERT_GT(arrowW, 0.0f);
  ASSERT_GE(tipX, 0.0f);

  int arrows = 0;
  for (const auto& level : std::filesystem::directory_iterator(Assets() / "levels")) {
    const std::filesystem::path file = level.path() / "orders.xml";
    if (!std::filesystem::exists(file)) continue;
    const std::string text = testing_support::ReadFile(file);
    const float cells = NumberIn(text, "<ORDER_COUNT count=\"([0-9]+)\"");
    const TBox column{startX, startY, startX + cardW, startY + cardH * std::max(cells, 1.0f)};
    const std::regex call("CreateArrow\\('([^']*)', *'([^']*)', *'([^']*)', *'([^']*)'\\)");
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      const std::smatch& found = *it;
      SCOPED_TRACE(level.path().filename().string() + ": arrow '" + found[1].str() + "'");
      ++arrows;
      // The picture's corners about its tip, turned counter-clockwise on the screen by
      // the angle in degrees (0 points right, 90 up).
      const float turn = std::stof(found[2].str()) * 3.14159265f / 180.0f;
      const float x = std::stof(found[3].str()), y = std::stof(found[4].str());
      TBox box{1e9f, 1e9f, -1e9f, -1e9f};
      for (float dx : {-tipX, arrowW - tipX})
        for (float dy : {-tipY, arrowH - tipY}) {
          const float sx = x + dx * std::cos(turn) + dy * std::sin(turn);
          const float sy = y - dx * std::sin(turn) + dy * std::cos(turn);
          box = TBox{std::min(box.left, sx), std::min(box.top, sy), std::max(box.right, sx), std::max(box.bottom, sy)};
        }
      EXPECT_FALSE(box.Meets(column)) << "the arrow covers the order cards (" << box.left << ", " << box.top << ") - ("
                                      << box.right << ", " << box.bottom << ")";
    }
  }
  EXPECT_GT(arrows, 0) << "no cooking day draws an arrow";
}

}  // namespace
