// font_gen --face FILE.ttf --name NAME --out DIR [--sizes 12,14,...] [--text FILE]...
//
// Writes DIR/NAME.bft and one page DIR/NAME_<size>.png per size. The font carries
// printable Latin-1, the characters of Windows-1252 and every character the --text files use.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/font_gen/charset.h"
#include "tools/font_gen/font_files.h"
#include "tools/font_gen/glyph_page.h"

namespace {

// The sizes here are defaults that --sizes replaces as a whole, while each --text adds one more
// file.
struct TOptions {
  std::string face, name, out;
  std::vector<int> sizes = {12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 48};
  std::vector<std::string> texts;
};

// Sizes keep their given order and must lie in 4 to 256. Text that is no number converts to 0 and
// is refused, as is the empty item in "12,,14". The list is cleared first, so the defaults are
// gone even on failure.
bool ParseSizes(const std::string& list, std::vector<int>& sizes) {
  sizes.clear();
  std::stringstream stream(list);
  std::string item;
  while (std::getline(stream, item, ',')) {
    int size = std::atoi(item.c_str());
    if (size < 4 || size > 256) return false;
    sizes.push_back(size);
  }
  return !sizes.empty();
}

bool ParseOptions(int argc, char** argv, TOptions& options) {
  // Arguments are taken in key and value pairs. A lone last key is not visited by the loop; the
  // parity test at the end refuses it, since argc counts the program name and must be odd.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i], value = argv[i + 1];
    if (key == "--face") options.face = value;
    else if (key == "--name") options.name = value;
    else if (key == "--out") options.out = value;
    else if (key == "--text") options.texts.push_back(value);
    else if (key == "--sizes") {
      if (!ParseSizes(value, options.sizes)) return false;
    } else return false;
  }
  return argc % 2 == 1 && !options.face.empty() && !options.name.empty() && !options.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: font_gen --face FILE.ttf --name NAME --out DIR [--sizes 12,14,...] "
                 "[--text FILE]...\n");
    return 2;
  }
  std::set<uint16_t> codes = BaseCharset();
  for (const std::string& text : options.texts) {
    if (!AddCharsOfFile(text, codes)) {
      std::fprintf(stderr, "font_gen: cannot read %s\n", text.c_str());
      return 1;
    }
  }

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, options.face.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "font_gen: cannot open face %s\n", options.face.c_str());
    return 1;
  }

  std::set<int> seen;
  std::vector<TGlyphPage> pages;
  std::vector<std::string> pageNames;
  std::set<uint16_t> missing;
  for (int size : options.sizes) {
    // A repeated size would write the same PNG again and add a second record for it to the table.
    if (!seen.insert(size).second) continue;
    TGlyphPage page;
    std::vector<uint16_t> lacking;
    if (!RenderGlyphPage(face, size, codes, page, lacking)) {
      std::fprintf(stderr, "font_gen: size %d does not fit a page\n", size);
      return 1;
    }
    // Gaps are gathered over all sizes so that each code is reported once; they are warnings and
    // do not stop the run.
    missing.insert(lacking.begin(), lacking.end());
    // The table stores this bare name; the output directory is added only for writing the file.
    std::string pageName = options.name + "_" + std::to_string(size) + ".png";
    if (!WritePagePng(options.out + "/" + pageName, page)) {
      std::fprintf(stderr, "font_gen: cannot write %s\n", pageName.c_str());
      return 1;
    }
    // The page is moved away, so it has to be written first. Both vectors grow together because
    // WriteBft pairs them by index.
    pages.push_back(std::move(page));
    pageNames.push_back(pageName);
  }
  for (uint16_t code : missing)
    std::fprintf(stderr, "font_gen: %s has no glyph for U+%04X\n", options.face.c_str(), code);

  // The table comes last, so a size that fails ends the run before a table naming its page is
  // written.
  std::string bft = options.out + "/" + options.name + ".bft";
  if (!WriteBft(bft, pages, pageNames)) {
    std::fprintf(stderr, "font_gen: cannot write %s\n", bft.c_str());
    return 1;
  }
  // The face goes first, since FT_Done_FreeType also destroys the faces its library still owns.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  std::printf("font_gen: %s with %zu sizes\n", bft.c_str(), pages.size());
  return 0;
}
