// Compares a captured frame (binary PPM) with the splash picture: the picture must fill
// the logical screen, placed through the letterbox the program uses. With "dialog" the
// frame must show a dialog over the splash instead: the cream panel of a small dialog
// (420 × 240) in the middle, and the splash darkened by the fade layer around it. With
// "menu" the frame must show the main menu: its cream board, its mustard title and a name
// on the greeting's second line; with
// "film" a comic film: its black bars around a page; with "map" the city map's welcome:
// the cream message in the middle over the darkened green hills and the chooser along
// the bottom.
//   e2e_splash_check <capture.ppm> <splash.png> [dialog|menu|film|map]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/image_file.h"
#include "tests/e2e/captured_frame.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <capture.ppm> <splash.png> [dialog|menu|film|map]\n", argv[0]);
    return 2;
  }
  TCapturedFrame frame;
  if (!frame.Read(argv[1])) return 1;
  TImage splash;
  if (!DecodeImageFile(argv[2], &splash) || splash.width != 1024 || splash.height != 768) {
    std::fprintf(stderr, "cannot read the splash picture %s\n", argv[2]);
    return 2;
  }
  const std::string mode = argc == 4 ? argv[3] : "";
  if (mode == "menu") {
    // The main menu: the cream board under its buttons and the mustard title ribbon.
    const unsigned char* board = frame.At(75, 604);
    const unsigned char* ribbon = frame.At(260, 60);
    const bool cream = board && board[0] >= 235 && board[1] >= 225 && board[2] >= 190;
    const bool mustard = ribbon && ribbon[0] >= 220 && ribbon[1] >= 140 && ribbon[1] <= 190 && ribbon[2] <= 60;
    // The player's name on the greeting's second line, in its orange-red letters.
    int nameTexels = 0;
    for (int y = 192; y < 216; ++y)
      for (int x = 150; x < 350; ++x) {
        const unsigned char* p = frame.At(x, y);
        nameTexels += p && std::abs(p[0] - 228) < 30 && std::abs(p[1] - 87) < 30 && std::abs(p[2] - 46) < 30;
      }
    const bool named = nameTexels >= 20;
    std::printf("menu board %s, title %s, name %s (%d pixels)\n", cream ? "shown" : "missing",
                mustard ? "shown" : "missing", named ? "shown" : "missing", nameTexels);
    return cream && mustard && named ? 0 : 1;
  }
  if (mode == "film") {
    // A comic film: black bars above and below a page that is not black.
    auto dark = [&](int x, int y) {
      const unsigned char* p = frame.At(x, y);
      return p && p[0] < 24 && p[1] < 24 && p[2] < 24;
    };
    const bool bars = dark(300, 50) && dark(20, 720);
    const bool page = !dark(512, 384) && !dark(200, 300);
    std::printf("film bars %s, page %s\n", bars ? "shown" : "missing", page ? "shown" : "missing");
    return bars && page ? 0 : 1;
  }
  if (mode == "map") {
    auto cream = [&](int x, int y) {
      const unsigned char* p = frame.At(x, y);
      return p && p[0] >= 235 && p[1] >= 225 && p[2] >= 190;
    };
    auto darkGreen = [&](int x, int y) {
      const unsigned char* p = frame.At(x, y);
      return p && p[1] > p[0] && p[1] > p[2] && p[1] < 160;
    };
    auto darkBeige = [&](int x, int y) {
      const unsigned char* p = frame.At(x, y);
      return p && p[0] > p[1] && p[1] > p[2] && p[0] >= 120 && p[0] < 210;
    };
    const bool message = cream(330, 290) && cream(600, 450);
    const bool hills = darkGreen(600, 600) && darkGreen(900, 550);
    const bool chooser = darkBeige(500, 710);
    std::printf("welcome %s, hills %s, chooser %s\n", message ? "shown" : "missing", hills ? "shown" : "missing",
                chooser ? "shown" : "missing");
    return message && hills && chooser ? 0 : 1;
  }
  const bool dialog = mode == "dialog";
  int compared = 0, matching = 0;
  for (int y = 4; y < 768; y += 16) {
    for (int x = 4; x < 1024; x += 16) {
      // The dialog's panel and its shadow are left out.
      if (dialog && x >= 290 && x < 740 && y >= 250 && y < 520) continue;
      const unsigned char* got = frame.At(x, y);
      if (!got) continue;
      const unsigned char* want = &splash.rgba[(static_cast<size_t>(y) * 1024 + x) * 4];
      ++compared;
      bool match = true;
      if (dialog) {
        // Under the fade layer every pixel is darker than the splash's own.
        match = got[0] + got[1] + got[2] < (want[0] + want[1] + want[2]) * 95 / 100 + 2;
      } else {
        for (int c = 0; c < 3; ++c) match = match && std::abs(got[c] - want[c]) <= 3;
      }
      if (match) ++matching;
    }
  }
  std::printf("frame %dx%d: %d of %d sampled pixels show the splash%s\n", frame.width, frame.height, matching, compared,
              dialog ? " darkened" : "");
  if (dialog) {
    // The panel's left margin, beside its text and above its buttons.
    const unsigned char* panel = frame.At(317, 404);
    const bool cream = panel && panel[0] >= 235 && panel[1] >= 225 && panel[2] >= 190;
    std::printf("dialog panel %s\n", cream ? "shown" : "missing");
    if (!cream) return 1;
  }
  return compared > 0 && matching * 100 >= compared * 98 ? 0 : 1;
}
