// xmlc: compiles an XML file into its precompiled ".xmla" form, the bytes the engine
// loads in place of parsing the text.
//
//   xmlc <input.xml> [output.xmla]
//
// Without an output path the file is written next to the input: its path up to the
// first '.' of the file name, then ".xmla".

#include <cstdio>
#include <string>

#include "engine/xml/xml_node.h"
#include "platform/fs/files.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: xmlc <input.xml> [output.xmla]\n");
    return 2;
  }
  std::string input = argv[1];
  std::string output = argc == 3 ? argv[2] : PrecompiledXmlPath(input);
  if (output == input) {
    std::fprintf(stderr, "xmlc: the output would replace the input\n");
    return 2;
  }

  TXmlNode file;
  if (!TXmlNode::ConvertXmlFile(input, file)) {
    std::fprintf(stderr, "xmlc: %s is missing or does not parse\n", input.c_str());
    return 1;
  }
  std::vector<uint8_t> content = file.CopyOutContent();
  if (!WriteFileAtomic(output, content.data(), content.size())) {
    std::fprintf(stderr, "xmlc: could not write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
