// atlas_packer: packs rendered pictures into an asset folder's atlas.
//
//   atlas_packer <manifest> <picture folder> <output folder>
//
// Manifest lines ('#' at the start of a word starts a comment, so ids such as
// "seat#1" keep theirs):
//   item <id> <picture.png> [crop <x> <y> <w> <h>] [turn]
//   layer <id> <x> <y>
//   layer <id> <x> <y> <w> <h>   (a rectangle of the scene's layout, with no picture)
// "turn" stores the picture a quarter turn clockwise (the second half of a two-picture
// background is kept that way). Writes page0.png, page1.png..., batch.xml and, when
// there are layers, layers.xml into the output folder.

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/atlas_packer/packer.h"

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "atlas_packer: %s\n", message.c_str());
  return 1;
}

// The line up to a '#' that starts a word.
std::string WithoutComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: atlas_packer <manifest> <picture folder> <output folder>");
  const std::string pictures = std::string(argv[2]) + "/";
  const std::string output = std::string(argv[3]) + "/";
  std::ifstream manifest(argv[1]);
  if (!manifest) return Fail(std::string("cannot read ") + argv[1]);

  std::vector<TAtlasInput> inputs;
  std::map<std::string, std::pair<int, int>> shownSizes;
  std::vector<TAtlasLayer> layers;
  std::string line;
  int lineNumber = 0;
  while (std::getline(manifest, line)) {
    ++lineNumber;
    line = WithoutComment(line);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    const std::string where = std::string(argv[1]) + ":" + std::to_string(lineNumber) + ": ";
    if (kind == "item") {
      TAtlasInput input;
      std::string file;
      if (!(words >> input.id >> file)) return Fail(where + "item needs an id and a picture");
      if (!DecodeImageFile(pictures + file, &input.image)) return Fail(where + "cannot decode " + file);
      std::string option;
      while (words >> option) {
        if (option == "crop") {
          int x, y, w, h;
          if (!(words >> x >> y >> w >> h)) return Fail(where + "crop needs x y w h");
          input.image = CropImage(input.image, x, y, w, h);
        } else if (option == "turn") {
          shownSizes[input.id] = {input.image.width, input.image.height};
          input.image = TurnClockwise(input.image);
        } else {
          return Fail(where + "unknown option " + option);
        }
      }
      if (!shownSizes.count(input.id)) shownSizes[input.id] = {input.image.width, input.image.height};
      inputs.push_back(std::move(input));
    } else if (kind == "layer") {
      TAtlasLayer layer;
      if (!(words >> layer.id >> layer.x >> layer.y)) return Fail(where + "layer needs an id, x and y");
      if (words >> layer.w) {
        if (!(words >> layer.h) || layer.w < 0 || layer.h < 0) return Fail(where + "a sized layer needs w and h");
      } else {
        auto size = shownSizes.find(layer.id);
        if (size == shownSizes.end()) return Fail(where + "layer of an unknown item " + layer.id);
        layer.w = size->second.first;
        layer.h = size->second.second;
      }
      layers.push_back(layer);
    } else {
      return Fail(where + "unknown line kind " + kind);
    }
  }

  std::vector<TAtlasPlacement> placements;
  int pageCount = 0;
  std::string error;
  if (!PackAtlas(inputs, &placements, &pageCount, &error)) return Fail(error);
  const std::vector<TImage> pages = DrawAtlasPages(inputs, placements, pageCount);
  for (int page = 0; page < pageCount; ++page) {
    const std::string path = output + "page" + std::to_string(page) + ".png";
    if (!WritePngFile(path, pages[page])) return Fail("cannot write " + path);
  }
  if (!WriteText(output + "batch.xml", BatchXml(placements, pageCount, "page"))) return Fail("cannot write batch.xml");
  if (!layers.empty() && !WriteText(output + "layers.xml", LayersXml(layers))) return Fail("cannot write layers.xml");
  return 0;
}
