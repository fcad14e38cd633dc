#pragma once
// Checks made on XML text before TinyXML sees it. TinyXML stops without an error, and
// drops the rest, at text outside any element (as after a document type that carries
// declarations of its own); and it parses nesting by recursion, so text nested without
// bound would run it out of stack.

#include <cstddef>
#include <string>

// Elements nested deeper than this are refused before parsing.
inline constexpr int kMaxXmlNesting = 256;
// The longest XML text read. The parsed tree costs about forty times the text (a 30 MB
// map file took 1.3 GB), and the largest document the game ships is tens of kilobytes:
// a longer text is refused before it is read, so a damaged or hostile file cannot take
// the memory of the whole machine.
inline constexpr size_t kMaxXmlTextBytes = 4u << 20;

// The most elements one content document may hold. Each element of a map or a room
// becomes something drawn or updated every frame (a map of 51,120 animations drew at
// 0.37 frames a second), and the largest document the game reads through the compact
// tree holds a few hundred: a document with more is refused whole, as damaged.
inline constexpr size_t kMaxXmlElements = 4096;

// Blanks the internal subset of the document type ("<!DOCTYPE r [ ... ]>" becomes
// "<!DOCTYPE r   ...  >" with spaces, line breaks kept): its declarations are not used.
// True when there was one.
bool BlankInternalSubset(std::string& text);

struct TXmlTextFault {
  size_t offset = std::string::npos;  // npos: none
  std::string what;
  // True when TinyXML ends the document there by itself, keeping what came before.
  bool endsDocument = false;
};

// The first of these, scanning the text as TinyXML reads it: a start tag that opens an
// element nested deeper than maxNesting, or text outside every element.
TXmlTextFault FindXmlTextFault(const std::string& text, int maxNesting);
