// xmlc: compiles an XML file into its precompiled ".xmla" form, the bytes the engine
// loads in place of parsing the text.
//
//   xmlc <input.xml> [output.xmla]
//
// Without an output path the file is written next to the input, its last extension
// replaced by ".xmla". Nothing is written, and the exit status is 1, when the input does
// not parse, holds no element, or anything in it was refused (each reason is logged).

#include <cstdio>
#include <string>

#include "engine/xml/xml_node.h"
#include "platform/fs/files.h"
#include "platform/runtime/log.h"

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

  int errors = 0;
  SetLogSink([&errors](LogLevel level, const std::string& message) {
    if (level == LogLevel::Error) ++errors;
    std::fprintf(stderr, "%s\n", message.c_str());
  });
  TXmlNode file;
  bool parsed = TXmlNode::ConvertXmlFile(input, file);
  std::vector<uint8_t> content = file.CopyOutContent();
  if (!parsed) {
    std::fprintf(stderr, "xmlc: %s is missing or does not parse\n", input.c_str());
    return 1;
  }
  if (errors > 0) {
    std::fprintf(stderr, "xmlc: %s was not converted whole; nothing written\n", input.c_str());
    return 1;
  }
  if (content.empty()) {
    std::fprintf(stderr, "xmlc: %s holds no element; nothing written\n", input.c_str());
    return 1;
  }
  if (!WriteFileAtomic(output, content.data(), content.size())) {
    std::fprintf(stderr, "xmlc: could not write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
