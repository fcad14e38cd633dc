#pragma once
// Packs pictures into 1024 x 1024 atlas pages and describes them in batch.xml and
// layers.xml.

#include <string>
#include <vector>

#include "engine/assets/image_file.h"

constexpr int kAtlasPageSize = 1024;
constexpr int kAtlasGutter = 2;  // transparent texels around every item, for linear filtering

struct TAtlasInput {
  std::string id;
  TImage image;  // as it is to be stored (already cropped and turned)
};

struct TAtlasPlacement {
  std::string id;
  int page = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct TAtlasLayer {
  std::string id;
  int x = 0, y = 0, w = 0, h = 0;
};

// Places every input on pages; false (with a message) when one does not fit a page.
bool PackAtlas(const std::vector<TAtlasInput>& inputs, std::vector<TAtlasPlacement>* placements,
               int* pageCount, std::string* error);

// The page pictures for a packing.
std::vector<TImage> DrawAtlasPages(const std::vector<TAtlasInput>& inputs,
                                   const std::vector<TAtlasPlacement>& placements, int pageCount);

std::string BatchXml(const std::vector<TAtlasPlacement>& placements, int pageCount, const std::string& pagePrefix);
std::string LayersXml(const std::vector<TAtlasLayer>& layers);

TImage CropImage(const TImage& image, int x, int y, int w, int h);
// A quarter turn clockwise: the left column becomes the top row.
TImage TurnClockwise(const TImage& image);
