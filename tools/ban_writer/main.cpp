// ban_writer: writes the binary (".ban") twin of an XML animation file.
//
//   ban_writer <input.xml> <output.ban>
//
// Files that use what the binary form cannot carry are refused with the reason.

#include <cstdio>
#include <string>

#include "engine/binary/binary.h"
#include "engine/xml/xml_node.h"
#include "tools/ban_writer/ban_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ban_writer <input.xml> <output.ban>\n");
    return 2;
  }
  TXmlNode document;
  if (!TXmlNode::LoadXmlFile(argv[1], document)) {
    std::fprintf(stderr, "ban_writer: %s is missing or does not parse\n", argv[1]);
    return 1;
  }
  SBinary payload;
  std::string error;
  if (!WriteBinaryAnimation(document, payload, error)) {
    std::fprintf(stderr, "ban_writer: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!payload.SaveToFile(argv[2])) {
    std::fprintf(stderr, "ban_writer: could not write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
