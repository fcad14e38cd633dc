#pragma once
// Writing a generated font: one PNG per page and the ".bft" glyph table.

#include <string>
#include <vector>

#include "tools/font_gen/glyph_page.h"

bool WritePagePng(const std::string& path, const TGlyphPage& page);

// The ".bft" file: a u32 payload length, then the size records, each naming its page.
bool WriteBft(const std::string& path, const std::vector<TGlyphPage>& pages,
              const std::vector<std::string>& pageNames);
