// dyn_writer: writes the binary ".dyn" twin of an XML mesh file (DYNAMIC root).
//
//   dyn_writer <mesh.xml> <mesh.dyn>
//
// The binary form has no frame ids, so object frames and alpha frames must be numbered
// 0, 1, ... in the XML. The SCENE's range becomes the file's frame range; the
// "default" animation SCENE adds is not written, since the binary reader makes its
// own when the file has no named animation. What the reader of the XML form does to
// vertices (x cut to its integer part, u and v taken from unwrap_y and unwrap_x) is
// written as read, so both files load to the same mesh.

#include <cstdio>
#include <string>

#include "anim/mesh/dyn_mesh.h"
#include "engine/binary/binary.h"
#include "engine/xml/xml_node.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <mesh.xml> <mesh.dyn>\n", argv[0]);
    return 2;
  }
  const std::string input = argv[1], output = argv[2];
  TXmlNode document;
  if (!TXmlNode::ConvertXmlFile(input, document)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.c_str());
    return 1;
  }
  TDynMesh mesh;
  ReadDynamicXml(document, mesh, input);
  if (mesh.objects.empty()) {
    std::fprintf(stderr, "%s: %s holds no mesh object\n", argv[0], input.c_str());
    return 1;
  }
  SBinary payload;
  if (!WriteDynMesh(mesh, payload) || !payload.SaveToFile(output)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output.c_str());
    return 1;
  }
  return 0;
}
