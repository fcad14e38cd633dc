// The restaurant buttons of the map's chooser: each restaurant of a city map has a button
// picture in the chooser's atlas that shows the restaurant as the map draws it, on the
// same round tile as every other button (a plain house, or a tile of another colour,
// reads as some other place).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "engine/assets/image_file.h"
#include "tests/play/text_fit.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The button's round tile: its centre and the radius of the light disc inside its rim.
constexpr float kTileCentre = 42.0f, kTileDisc = 34.0f;
// The ring just inside the disc's edge where the tile's own colour shows.
constexpr float kTileRing = 31.0f;
constexpr int kRingSamples = 32;
// The share of the ring that shows the same colour as the first restaurant's button.
constexpr float kLeastSameTile = 0.75f;
// The share of the disc the map picture's main colour covers on the button.
constexpr float kLeastMainColour = 0.08f;

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The pictures of an atlas folder: name → its page file and cell.
std::map<std::string, std::pair<std::string, TRect>> AtlasCells(const std::string& folder) {
  std::map<std::string, std::pair<std::string, TRect>> cells;
  const std::string text = ReadText(testing_support::SourceDir() / "assets" / folder / "batch.xml");
  const std::regex batch(R"re(<BATCH name="([^"]+)")re"),
      item(R"re(<ITEM id="([^"]+)" left="(\d+)" top="(\d+)" right="(\d+)" bottom="(\d+)")re");
  std::string page;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, batch)) page = "assets/" + folder + "/" + m[1].str() + ".png";
    if (std::regex_search(line, m, item))
      cells[m[1]] = {page, TRect(std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]))};
  }
  return cells;
}

bool Near(const uint8_t* a, const uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 24;
}
const uint8_t* At(const TImage& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

// The colour that covers most of a picture's opaque pixels, the dark outline left out.
std::array<uint8_t, 4> MainColour(const TImage& image) {
  std::map<uint32_t, int> counts;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = At(image, x, y);
      if (p[3] < 200 || p[0] + p[1] + p[2] < 0x5B + 0x3A + 0x29 + 40) continue;
      ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
    }
  uint32_t best = 0;
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) best = colour, most = count;
  return {static_cast<uint8_t>(best >> 16), static_cast<uint8_t>(best >> 8), static_cast<uint8_t>(best), 255};
}

TEST(LocationButtons, EveryRestaurantsButtonShowsItsMapPictureOnTheCommonTile) {
  const auto buttons = AtlasCells("locs");
  const std::regex location(R"re(<LOCATION id="([^"]+)" tex="([^"]+)")re");
  TImage firstTile;
  std::string firstName;
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(testing_support::SourceDir() / "assets/maps")) {
    const fs::path mapFile = entry.path() / "map.xml";
    if (!fs::exists(mapFile)) continue;
    const std::string city = entry.path().filename().string();
    const auto pictures = AtlasCells("maps/" + city);
    const std::string text = ReadText(mapFile);
    for (std::sregex_iterator it(text.begin(), text.end(), location), end; it != end; ++it) {
      const std::string id = (*it)[1], tex = (*it)[2];
      SCOPED_TRACE(city + " " + id);
      const auto button = buttons.find(id);
      const auto marker = pictures.find(tex);
      ASSERT_NE(button, buttons.end()) << "no chooser button picture";
      ASSERT_NE(marker, pictures.end()) << "no map picture";
      TImage tile, map;
      ASSERT_TRUE(text_fit::PictureCell(button->second.first, button->second.second, &tile));
      ASSERT_TRUE(text_fit::PictureCell(marker->second.first, marker->second.second, &map));
      ++checked;
      if (firstName.empty()) {
        firstTile = tile, firstName = id;
      } else {
        int same = 0;
        for (int i = 0; i < kRingSamples; ++i) {
          const float angle = 6.2831853f * i / kRingSamples;
          const int x = static_cast<int>(kTileCentre + kTileRing * std::cos(angle));
          const int y = static_cast<int>(kTileCentre + kTileRing * std::sin(angle));
          same += Near(At(tile, x, y), At(firstTile, x, y)) ? 1 : 0;
        }
        EXPECT_GE(same, kLeastSameTile * kRingSamples)
            << "the button's tile shows the colour of " << firstName << "'s tile at " << same << " of " << kRingSamples
            << " points of its ring";
      }
      const auto main = MainColour(map);
      int disc = 0, shown = 0;
      for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x) {
          if (std::hypot(x + 0.5f - kTileCentre, y + 0.5f - kTileCentre) > kTileDisc) continue;
          ++disc;
          shown += Near(At(tile, x, y), main.data()) ? 1 : 0;
        }
      EXPECT_GE(shown, kLeastMainColour * disc)
          << "the map picture's main colour (" << int(main[0]) << ", " << int(main[1]) << ", " << int(main[2])
          << ") covers " << shown << " of the button disc's " << disc << " pixels";
    }
  }
  EXPECT_GE(checked, 2);
}

}  // namespace
