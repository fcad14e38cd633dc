// Binary mesh files (".dyn" payloads): any input must be read into a checked mesh or
// refused, and a mesh that was read must write out and read back alike.

#include <cstdint>
#include <cstdlib>

#include "anim/mesh/dyn_mesh.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TExactInput exact(data, size);
  SBinary& input = exact.binary;
  TDynMesh mesh;
  if (!ReadDynMesh(input, mesh, "fuzz")) return 0;
  for (const TMeshObjectRecord& object : mesh.objects) {
    for (const TFace& face : object.faces) {
      for (int32_t corner : {face.a, face.b, face.c}) {
        if (corner < 0 || static_cast<size_t>(corner) >= object.rest.vertices.size()) std::abort();
      }
    }
    for (const TVertexSet& set : object.frames) {
      if (set.vertices.size() != object.rest.vertices.size()) std::abort();
    }
  }
  SBinary written;
  if (!WriteDynMesh(mesh, written)) return 0;  // u, v beyond thousandths in 16 bits
  TDynMesh again;
  if (!ReadDynMesh(written, again, "fuzz again")) std::abort();
  if (again.objects.size() != mesh.objects.size()) std::abort();
  for (size_t k = 0; k < mesh.objects.size(); ++k) {
    if (again.objects[k].frames.size() != mesh.objects[k].frames.size()) std::abort();
    if (again.objects[k].faces.size() != mesh.objects[k].faces.size()) std::abort();
  }
  return 0;
}
