// The XML mesh form: DYNAMIC elements holding SCENE, ANIMATION, MATERIAL and OBJECT.
// Its vertices differ from the binary form's: x keeps only its integer part, and the
// texture coordinates are swapped (u is "unwrap_y", v is "unwrap_x").

#include <algorithm>
#include <map>

#include "anim/mesh/dyn_mesh.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

namespace {

// Only the integer part of "x" survives: "12.7" is stored as 12, while "12.7" in "y" keeps its
// fraction.
TMeshVertex ReadVertex(const TXmlNode& node) {
  TMeshVertex vertex;
  vertex.id = IntAttribute(node, "id");
  vertex.x = static_cast<float>(IntAttribute(node, "x"));
  vertex.y = FloatAttribute(node, "y");
  vertex.z = FloatAttribute(node, "z");
  vertex.u = FloatAttribute(node, "unwrap_y");
  vertex.v = FloatAttribute(node, "unwrap_x");
  return vertex;
}

// Appends in document order and keeps repeated vertex ids, unlike faces and frames, which are
// sorted and stripped of repeats. The set is not cleared first, so a caller wanting only this
// node's vertices must pass an empty one.
void ReadVertices(TXmlNode& node, TVertexSet& set) {
  for (TXmlNode& child : ChildElements(node, "VERTEX")) set.vertices.push_back(ReadVertex(child));
}

// An exact, linear name search. It lets the first animation of a name win in ReadScene and
// ReadAnimation, and decides whether "default" can be started.
bool HasAnimation(const TDynMesh& mesh, const std::string& name) {
  return std::any_of(mesh.animations.begin(), mesh.animations.end(),
                     [&](const TMeshAnimationRecord& a) { return a.name == name; });
}

void ReadScene(const TXmlNode& node, TDynMesh& mesh) {
  // The current value is the fallback, so a second SCENE without "first_frame" keeps the first
  // one's number.
  mesh.firstFrame = IntAttribute(node, "first_frame", mesh.firstFrame);
  mesh.lastFrame = IntAttribute(node, "last_frame", mesh.lastFrame);
  // The flag is raised only when the attribute has text, which keeps a given tick length distinct
  // from the preset one.
  if (!node.GetAttribute("tick_per_frame").empty()) {
    mesh.tickPerFrame = IntAttribute(node, "tick_per_frame");
    mesh.hasTickPerFrame = true;
  }
  // Adds a "default" covering the scene's range: frames 0 and 40 give 0 to 40. An ANIMATION named
  // "default" placed before the SCENE is kept instead; one placed after it is dropped by
  // ReadAnimation. A later SCENE changes the mesh's range but not this entry.
  if (!HasAnimation(mesh, "default")) mesh.animations.push_back({"default", mesh.firstFrame, mesh.lastFrame, true, "", true});
}

void ReadAnimation(const TXmlNode& node, TDynMesh& mesh) {
  TMeshAnimationRecord animation;
  animation.name = node.GetAttribute("name");
  animation.start = IntAttribute(node, "start");
  animation.end = IntAttribute(node, "end");
  animation.loop = FlagFromText(node.GetAttribute("loop"), true);
  animation.nextAnim = node.GetAttribute("next_anim");
  if (!HasAnimation(mesh, animation.name)) mesh.animations.push_back(std::move(animation));
}

void ReadMaterial(TXmlNode& node, TDynMesh& mesh) {
  const std::string id = node.GetAttribute("id");
  const std::string texture = node.GetAttribute("texture");
  // Without an id or a texture the whole element is skipped, its FRAME children included.
  if (id.empty() || texture.empty()) return;
  TMeshMaterialRecord material;
  material.id = StringToInt(id);
  material.texture = texture;
  std::map<int32_t, int32_t> frames;  // a repeated frame id keeps its first value
  for (TXmlNode& child : ChildElements(node, "FRAME")) {
    frames.emplace(IntAttribute(child, "id"), IntAttribute(child, "trans"));
  }
  // Walking the map yields ascending ids, the order the model's material frames are kept in. FRAME
  // ids 20, 5, 20 become 5, 20, with the alpha of the first 20.
  for (const auto& [frame, alpha] : frames) material.frames.push_back({frame, alpha});
  const bool known = std::any_of(mesh.materials.begin(), mesh.materials.end(),
                                 [&](const TMeshMaterialRecord& m) { return m.id == material.id; });
  // The first material with an id wins whole; a repeat's frames are not merged into it.
  if (!known) mesh.materials.push_back(std::move(material));
}

void ReadObject(TXmlNode& node, TDynMesh& mesh) {
  TMeshObjectRecord object;
  object.materialId = IntAttribute(node, "meterial_id");
  object.name = node.GetAttribute("id");
  object.x = FloatAttribute(node, "x");
  object.y = FloatAttribute(node, "y");
  object.z = FloatAttribute(node, "z");
  std::map<int32_t, TFace> faces;       // by id; a repeated id keeps its first face
  std::map<int32_t, TVertexSet> frames;  // by id; likewise
  // Several OBJDEF elements add to the same faces and rest vertices.
  for (TXmlNode& child : ChildElements(node)) {
    if (child.IsName("OBJDEF")) {
      for (TXmlNode& part : ChildElements(child)) {
        if (part.IsName("FACE")) {
          const int32_t id = IntAttribute(part, "id");
          faces.emplace(id, TFace{id, IntAttribute(part, "a"), IntAttribute(part, "b"), IntAttribute(part, "c")});
        } else if (part.IsName("VERTEX")) {
          object.rest.vertices.push_back(ReadVertex(part));
        }
      }
    } else if (child.IsName("FRAME")) {
      const int32_t id = IntAttribute(child, "id");
      // Tested before frames[id], which would return the existing set and let ReadVertices append
      // to it: two FRAMEs of id 5 with 4 vertices each would give one set of 8.
      if (frames.count(id) != 0) continue;
      TVertexSet& set = frames[id];
      set.frame = id;
      ReadVertices(child, set);
    }
  }
  for (auto& [id, face] : faces) object.faces.push_back(face);
  for (auto& [id, set] : frames) object.frames.push_back(std::move(set));
  // Objects are appended without a check for repeated names, so their document order is kept.
  mesh.objects.push_back(std::move(object));
}

}  // namespace

// Starts from an empty mesh, then merges every DYNAMIC element into it. Children are handled in
// document order, which settles who wins among repeated names and ids.
void ReadDynamicXml(TXmlNode& document, TDynMesh& mesh, const std::string& where) {
  mesh = TDynMesh();
  for (TXmlNode& dynamic : ChildElements(document, "DYNAMIC")) {
    for (TXmlNode& child : ChildElements(dynamic)) {
      if (child.IsName("SCENE")) {
        ReadScene(child, mesh);
      } else if (child.IsName("ANIMATION")) {
        ReadAnimation(child, mesh);
      } else if (child.IsName("MATERIAL")) {
        ReadMaterial(child, mesh);
      } else if (child.IsName("OBJECT")) {
        ReadObject(child, mesh);
      }
    }
  }
  // Runs after the loops, on the complete mesh, because an OBJECT may come before the MATERIAL it
  // refers to.
  CheckDynMesh(mesh, where);
  // The XML form always starts "default"; without a SCENE there is none, and nothing plays.
  mesh.startAnimation = HasAnimation(mesh, "default") ? "default" : "";
}
