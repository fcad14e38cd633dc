// The pictures of the uncle's house that move about the scenes (what the player carries,
// what a card shows, the magnet and what it lifts): each shows its whole drawing. A
// drawing that runs past its picture's box is cut there by a straight edge, as the
// silver key's ring was cut flat where it lay in the sand. And a part the player turns
// keeps its shadow close all round.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/image_file.h"
#include "tests/support/test_support.h"

namespace {

struct TAtlasItem {
  std::string view, id, page;
  int left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<TAtlasItem> ItemsOfTheUnclesAtlases() {
  std::vector<TAtlasItem> items;
  const std::filesystem::path quest = testing_support::SourceDir() / "assets" / "quests" / "quest_uncle";
  const std::regex batch(R"(<BATCH name="([^"]+)\")");
  const std::regex item(R"re(<ITEM id="([^"]+)" left="(\d+)" top="(\d+)" right="(\d+)" bottom="(\d+)")re");
  for (const auto& folder : std::filesystem::directory_iterator(quest)) {
    if (!folder.is_directory()) continue;
    const std::string text = testing_support::ReadFile(folder.path() / "batch.xml");
    std::string page;
    const std::regex element(R"(<BATCH name="[^"]+"|<ITEM [^>]+>)");
    for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it) {
      const std::string found = it->str();
      std::smatch match;
      if (std::regex_search(found, match, batch)) {
        page = (folder.path() / (match[1].str() + ".png")).string();
      } else if (std::regex_search(found, match, item)) {
        items.push_back({folder.path().filename().string(), match[1].str(), page, std::stoi(match[2].str()),
                         std::stoi(match[3].str()), std::stoi(match[4].str()), std::stoi(match[5].str())});
      }
    }
  }
  return items;
}

// Pictures the scenes move: carried pictures ("_c") and their twins, the cards' pictures,
// and the aquarium's magnet.
bool Moves(const TAtlasItem& item, const std::vector<TAtlasItem>& all) {
  const auto ends = [](const std::string& text, const std::string& tail) {
    return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (item.id.rfind("card_", 0) == 0 || (item.view == "lock_vid" && item.id == "magnet")) return true;
  // A carried picture and the one it is carried for ("fish_c", the third fish, is neither).
  const std::string twin = ends(item.id, "_c") ? item.id.substr(0, item.id.size() - 2) : item.id + "_c";
  for (const TAtlasItem& other : all)
    if (other.view == item.view && other.id == twin) return true;
  return false;
}

// The longest run of pixels along one edge of the item that are mostly opaque.
int LongestOpaqueRunOnAnEdge(const TImage& page, const TAtlasItem& item, std::string* edge) {
  const auto alpha = [&](int x, int y) { return page.rgba[(static_cast<size_t>(y) * page.width + x) * 4 + 3]; };
  int longest = 0;
  const auto walk = [&](const char* name, int x0, int y0, int dx, int dy, int count) {
    int run = 0;
    for (int i = 0; i < count; ++i) {
      run = alpha(x0 + dx * i, y0 + dy * i) >= 160 ? run + 1 : 0;
      if (run > longest) {
        longest = run;
        *edge = name;
      }
    }
  };
  const int w = item.right - item.left, h = item.bottom - item.top;
  walk("top", item.left, item.top, 1, 0, w);
  walk("bottom", item.left, item.bottom - 1, 1, 0, w);
  walk("left", item.left, item.top, 0, 1, h);
  walk("right", item.right - 1, item.top, 0, 1, h);
  return longest;
}

TEST(UnclePictures, EveryPictureTheScenesMoveShowsItsWholeDrawingInsideItsBox) {
  const std::vector<TAtlasItem> items = ItemsOfTheUnclesAtlases();
  std::map<std::string, TImage> pages;
  int checked = 0;
  for (const TAtlasItem& item : items) {
    if (!Moves(item, items)) continue;
    SCOPED_TRACE(item.view + "." + item.id);
    TImage& page = pages[item.page];
    if (page.rgba.empty()) ASSERT_TRUE(DecodeImageFile(item.page, &page)) << item.page;
    ASSERT_LE(item.right, page.width);
    ASSERT_LE(item.bottom, page.height);
    std::string edge;
    // A stroke's soft end may touch the box; a cut shows as a straight run of ink.
    EXPECT_LT(LongestOpaqueRunOnAnEdge(page, item, &edge), 3)
        << "'" << item.id << "' is cut by its box's " << edge << " edge";
    ++checked;
  }
  EXPECT_GT(checked, 10) << "the walk found too few pictures";
}

// A part the player turns is drawn turned whole, its shadow with it: a shadow cast to one
// side falls on the other once the part is turned over, its square end standing out past
// the part's rounded edge. Kept within a few pixels all round, it looks the same whichever
// way the part lies. Every half-seen pixel (the shadow) must lie that near the part's ink.
TEST(UnclePictures, EveryPartThePlayerTurnsKeepsItsShadowCloseAllRound) {
  constexpr int kReach = 6;
  const std::string quest =
      testing_support::ReadFile(testing_support::SourceDir() / "assets" / "quests" / "quest_uncle" / "uncle.xml");
  std::vector<std::string> turned;
  const std::regex rotable(R"re(<ROTABLE id="([^"]+)")re");
  for (std::sregex_iterator it(quest.begin(), quest.end(), rotable), end; it != end; ++it) turned.push_back((*it)[1]);
  ASSERT_FALSE(turned.empty());
  std::map<std::string, TImage> pages;
  int checked = 0;
  for (const TAtlasItem& item : ItemsOfTheUnclesAtlases()) {
    bool isPart = false;
    for (const std::string& id : turned) isPart = isPart || item.id == id || item.id == id + "#1";
    if (!isPart) continue;
    SCOPED_TRACE(item.view + "." + item.id);
    TImage& page = pages[item.page];
    if (page.rgba.empty()) ASSERT_TRUE(DecodeImageFile(item.page, &page)) << item.page;
    const auto alpha = [&](int x, int y) { return page.rgba[(static_cast<size_t>(y) * page.width + x) * 4 + 3]; };
    int far = 0, firstX = 0, firstY = 0;
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.right; ++x) {
        if (alpha(x, y) < 24 || alpha(x, y) >= 230) continue;
        bool near = false;
        for (int dy = -kReach; dy <= kReach && !near; ++dy)
          for (int dx = -kReach; dx <= kReach && !near; ++dx) {
            const int nx = x + dx, ny = y + dy;
            near = nx >= item.left && nx < item.right && ny >= item.top && ny < item.bottom &&
                   dx * dx + dy * dy <= kReach * kReach && alpha(nx, ny) >= 230;
          }
        if (!near && ++far == 1) {
          firstX = x - item.left;
          firstY = y - item.top;
        }
      }
    EXPECT_EQ(far, 0) << far << " pixels of '" << item.id << "''s shadow lie over " << kReach
                      << " px from the part, the first at (" << firstX << ", " << firstY << ")";
    ++checked;
  }
  EXPECT_GE(checked, 2) << "the walk found too few turned parts";
}

}  // namespace
