#pragma once
// The content of a mesh file, as both forms describe it: the binary ".dyn" file and the
// XML file with a DYNAMIC root. Textured triangle meshes whose vertices are stored
// whole for every frame, materials with optional alpha frames, and named frame ranges.
// The readers fill it; the mesh model plays it; the ".dyn" writer writes it.

#include <cstdint>
#include <string>
#include <vector>

class SBinary;
class TXmlNode;

struct TMeshVertex {
  int32_t id = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float u = 0.0f, v = 0.0f;
};

// The vertices of one frame (frame -1: the rest pose), in list order; faces address
// them by position.
struct TVertexSet {
  int32_t frame = -1;
  std::vector<TMeshVertex> vertices;
};

struct TFace {
  int32_t id = 0;
  int32_t a = 0, b = 0, c = 0;
};

struct TMeshAnimationRecord {
  std::string name;
  int32_t start = 0;
  int32_t end = 0;  // inclusive
  bool loop = false;
  std::string nextAnim;
  bool fromScene = false;  // the "default" an XML SCENE adds
};

struct TAlphaFrame {
  int32_t frame = 0;
  int32_t alpha = 0;
};

struct TMeshMaterialRecord {
  int32_t id = 0;
  std::string texture;
  std::vector<TAlphaFrame> frames;  // ascending frame ids
};

struct TMeshObjectRecord {
  std::string name;
  int32_t materialId = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  TVertexSet rest;
  std::vector<TFace> faces;        // ascending ids
  std::vector<TVertexSet> frames;  // ascending frame ids, each as many vertices as rest
};

struct TDynMesh {
  int32_t firstFrame = 0;
  int32_t lastFrame = 0;
  int32_t tickPerFrame = 160;
  bool hasTickPerFrame = false;
  std::vector<TMeshAnimationRecord> animations;  // file order, names unique
  std::vector<TMeshMaterialRecord> materials;    // file order, ids unique
  std::vector<TMeshObjectRecord> objects;        // file order
  std::string startAnimation;                    // the animation the reader starts ("" none)
};

// Frames of all objects of a mesh together. A frame of an object without vertices takes
// no bytes in the binary form, so its count alone cannot bound what reading allocates;
// the reader and the writer both refuse meshes with more.
constexpr int64_t kMaxMeshFrames = int64_t{1} << 18;

// The ".dyn" payload (the bytes after the file's size field). A malformed payload (a
// count or length beyond what is left, bytes left over) is a logged error and false;
// `mesh` is then empty.
bool ReadDynMesh(SBinary& data, TDynMesh& mesh, const std::string& where);
// The ".dyn" payload of the mesh. Frame ids of objects and alpha frames must run 0, 1,
// ... (the binary form has no ids), u and v must fit thousandths in 16 bits, every
// frame must have the rest pose's vertex count, and the objects may have at most
// kMaxMeshFrames frames together; false (logged) otherwise.
bool WriteDynMesh(const TDynMesh& mesh, SBinary& out);
// The DYNAMIC elements of a parsed document (an element whose children are the
// file's top-level elements).
void ReadDynamicXml(TXmlNode& document, TDynMesh& mesh, const std::string& where);

// Drops what the model could not play safely, each with a logged error: faces whose
// corners name no rest vertex, and frames whose vertex count differs from the rest
// pose's.
void CheckDynMesh(TDynMesh& mesh, const std::string& where);
