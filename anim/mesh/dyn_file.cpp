// The binary mesh form. Little-endian; texts are u16-counted with their NUL.
//
//   i32 first_frame, i32 last_frame, i32 A, i32 M, i32 O
//   A × { text name; i32 start; i32 end; u8 loop; text next_anim }
//   M × { i32 id; text texture; i32 G; G × i16 alpha }               alpha frames 0..G-1
//   O × { text name; i32 material; f32 x, y, z;
//         i32 V; V × { f32 x, y; i16 u, v in thousandths }            the rest pose
//         i32 F; F × { i32 a, b, c }                                  face ids 0..F-1
//         i32 K; u8 positions_only;
//         K × V × (positions_only ? { f32 x, y } : { f32 x, y; i16 u, v }) }   frames 0..K-1

#include <algorithm>
#include <cmath>

#include "anim/mesh/dyn_mesh.h"
#include "engine/binary/binary.h"
#include "platform/runtime/log.h"

namespace {

// Smallest encodings, used to refuse counts that cannot fit in what is left.
constexpr int64_t kMinAnimationBytes = 2 + 4 + 4 + 1 + 2;
// Id, the length of an empty texture name and the alpha count, with no alpha frames.
constexpr int64_t kMinMaterialBytes = 4 + 2 + 4;
// 31 bytes: name length, material id, x y z, the vertex, face and frame counts, and the
// positions_only byte.
constexpr int64_t kMinObjectBytes = 2 + 4 + 12 + 4 + 4 + 4 + 1;
constexpr int64_t kVertexBytes = 12;
constexpr int64_t kPositionBytes = 8;
constexpr int64_t kFaceBytes = 12;

// Reads the payload in one forward pass and stops at the first error, leaving the mesh half filled
// for ReadDynMesh to clear. Each count is checked against the bytes left before it drives a loop
// or an allocation. The frame total is never reset, so a reader serves one mesh.
class TDynReader {
 public:
  TDynReader(SBinary& data, const std::string& where) : data_(data), where_(where) {}

  bool Read(TDynMesh& mesh) {
    mesh.firstFrame = data_.ReadI32();
    mesh.lastFrame = data_.ReadI32();
    const int32_t animations = data_.ReadI32();
    const int32_t materials = data_.ReadI32();
    const int32_t objects = data_.ReadI32();
    if (!Fits(animations, kMinAnimationBytes, "animation")) return false;
    for (int32_t i = 0; i < animations; ++i) {
      TMeshAnimationRecord animation;
      animation.name = data_.ReadString();
      animation.start = data_.ReadI32();
      animation.end = data_.ReadI32();
      animation.loop = data_.ReadByte() != 0;
      animation.nextAnim = data_.ReadString();
      // Fits has vouched for the smallest record size alone; longer names can still run out of
      // data, so each record is checked once it has been read.
      if (data_.Failed()) return Fail("an animation record");
      // The first record of a name wins. A repeated one is still read in full, because the next
      // record starts where it ends.
      const bool known = std::any_of(mesh.animations.begin(), mesh.animations.end(),
                                     [&](const TMeshAnimationRecord& a) { return a.name == animation.name; });
      if (!known) mesh.animations.push_back(std::move(animation));
    }
    if (!Fits(materials, kMinMaterialBytes, "material")) return false;
    for (int32_t i = 0; i < materials; ++i) {
      TMeshMaterialRecord material;
      material.id = data_.ReadI32();
      material.texture = data_.ReadString();
      const int32_t frames = data_.ReadI32();
      if (!Fits(frames, 2, "alpha frame")) return false;
      // The file stores no alpha frame ids; the position in the list becomes the id.
      for (int32_t k = 0; k < frames; ++k) material.frames.push_back({k, data_.ReadI16()});
      const bool known = std::any_of(mesh.materials.begin(), mesh.materials.end(),
                                     [&](const TMeshMaterialRecord& m) { return m.id == material.id; });
      if (!known) mesh.materials.push_back(std::move(material));
    }
    if (!Fits(objects, kMinObjectBytes, "object")) return false;
    for (int32_t i = 0; i < objects; ++i) {
      // The object joins the mesh before it is read, which avoids a copy. Objects are not compared
      // by name, so repeated names all stay.
      if (!ReadObject(mesh.objects.emplace_back())) return false;
    }
    if (data_.Failed()) return Fail("the records");
    // Left-over bytes mean that the counts and the content disagree, so the whole mesh is refused
    // even though every record was read.
    if (!data_.AtEnd()) {
      LogError("Mesh file %s: %d bytes follow the last record", where_.c_str(), data_.Remaining());
      return false;
    }
    return true;
  }

 private:
  bool Fail(const char* what) {
    LogError("Mesh file %s ends inside %s", where_.c_str(), what);
    return false;
  }

  // A count of records of at least `size` bytes each that what is left can hold.
  bool Fits(int64_t count, int64_t size, const char* what) {
    // The parameters are 64-bit, so the product of a 32-bit count and a record size cannot
    // overflow. With 100 bytes left, 3 objects of 31 bytes pass (93) and 4 do not (124). A
    // negative count is refused before it could make the product look small.
    if (count >= 0 && count * size <= data_.Remaining() && !data_.Failed()) return true;
    LogError("Mesh file %s: %lld %s records do not fit in what is left", where_.c_str(),
             static_cast<long long>(count), what);
    return false;
  }

  // The rest pose passes no rest vertex and always carries u and v. z is not in the file and stays
  // 0.
  TMeshVertex ReadVertex(int32_t id, bool withTexture, const TMeshVertex* rest) {
    TMeshVertex vertex;
    vertex.id = id;
    vertex.x = data_.ReadFloat();
    vertex.y = data_.ReadFloat();
    if (withTexture) {
      // A stored 500 becomes 0.5; the 16-bit range covers -32.768 to 32.767.
      vertex.u = static_cast<float>(data_.ReadI16()) / 1000.0f;
      vertex.v = static_cast<float>(data_.ReadI16()) / 1000.0f;
    } else if (rest != nullptr) {
      // A positions-only frame takes its texture coordinates from the same vertex of the rest
      // pose, which must therefore be read first.
      vertex.u = rest->u;
      vertex.v = rest->v;
    }
    return vertex;
  }

  bool ReadObject(TMeshObjectRecord& object) {
    object.name = data_.ReadString();
    object.materialId = data_.ReadI32();
    object.x = data_.ReadFloat();
    object.y = data_.ReadFloat();
    object.z = data_.ReadFloat();
    const int32_t vertices = data_.ReadI32();
    if (!Fits(vertices, kVertexBytes, "vertex")) return false;
    for (int32_t k = 0; k < vertices; ++k) object.rest.vertices.push_back(ReadVertex(k, true, nullptr));
    const int32_t faces = data_.ReadI32();
    if (!Fits(faces, kFaceBytes, "face")) return false;
    for (int32_t k = 0; k < faces; ++k) {
      TFace face;
      // Face ids follow the file order. The corners are taken as they come; CheckDynMesh later
      // drops faces that point outside the rest pose.
      face.id = k;
      face.a = data_.ReadI32();
      face.b = data_.ReadI32();
      face.c = data_.ReadI32();
      object.faces.push_back(face);
    }
    const int32_t frames = data_.ReadI32();
    const bool positionsOnly = data_.ReadByte() != 0;
    const int64_t frameBytes = static_cast<int64_t>(vertices) * (positionsOnly ? kPositionBytes : kVertexBytes);
    // Dividing what is left, instead of multiplying by the frame count, keeps the test free of
    // overflow: 100 vertices of positions take 800 bytes a frame, so 4000 bytes left allow 5
    // frames. An object without vertices has frameBytes 0 and must skip the division; the running
    // total below bounds it instead.
    if (frames < 0 || (frameBytes > 0 && frames > data_.Remaining() / frameBytes) || data_.Failed()) {
      LogError("Mesh file %s: %d frames of object '%s' do not fit in what is left", where_.c_str(), frames,
               object.name.c_str());
      return false;
    }
    // The total runs over all objects and is tested before the resize, so many small claims cannot
    // add up to a huge allocation. After an object of 200000 frames, one of 100000 is refused, as
    // the limit is 262144.
    framesSoFar_ += frames;
    if (framesSoFar_ > kMaxMeshFrames) {
      LogError("Mesh file %s: object '%s' brings the mesh to more than %lld frames", where_.c_str(),
               object.name.c_str(), static_cast<long long>(kMaxMeshFrames));
      return false;
    }
    object.frames.resize(static_cast<size_t>(frames));
    for (int32_t f = 0; f < frames; ++f) {
      TVertexSet& set = object.frames[static_cast<size_t>(f)];
      set.frame = f;
      set.vertices.reserve(static_cast<size_t>(vertices));
      for (int32_t k = 0; k < vertices; ++k) {
        // The index is in range because the rest pose was filled with exactly this many vertices
        // above.
        set.vertices.push_back(ReadVertex(k, !positionsOnly, &object.rest.vertices[static_cast<size_t>(k)]));
      }
    }
    // Fail runs, and logs, only when the data has failed; it returns false, which becomes the
    // result.
    return !data_.Failed() || Fail("an object record");
  }

  // Both references are borrowed from the caller and have to outlive the reader.
  SBinary& data_;
  const std::string& where_;
  int64_t framesSoFar_ = 0;
};

// Rounds in the same way as Thousandths, so the test and the written value agree: 32.767 fits,
// 32.768 does not. NaN fails both comparisons and is refused.
bool FitsThousandths(float value) {
  const float scaled = std::round(value * 1000.0f);
  return scaled >= -32768.0f && scaled <= 32767.0f;
}

// Valid only for values FitsThousandths accepts; a larger one would not survive the narrowing to
// 16 bits. 0.25 gives 250.
int16_t Thousandths(float value) { return static_cast<int16_t>(std::lround(value * 1000.0f)); }

}  // namespace

// The mesh is emptied first because the reader appends to its lists and looks for duplicates in
// them, and emptied again on failure so that no partial content escapes.
bool ReadDynMesh(SBinary& data, TDynMesh& mesh, const std::string& where) {
  mesh = TDynMesh();
  if (!TDynReader(data, where).Read(mesh)) {
    mesh = TDynMesh();
    return false;
  }
  CheckDynMesh(mesh, where);
  // A file without named animations plays its whole range once.
  for (const TMeshAnimationRecord& animation : mesh.animations) {
    // The first animation with a name, in file order, is the one that starts.
    if (!animation.name.empty()) {
      mesh.startAnimation = animation.name;
      return true;
    }
  }
  const bool hasDefault = std::any_of(mesh.animations.begin(), mesh.animations.end(),
                                      [](const TMeshAnimationRecord& a) { return a.name == "default"; });
  // The added range is not marked fromScene, so WriteDynMesh writes it out like one read from the
  // file.
  if (!hasDefault) mesh.animations.push_back({"default", mesh.firstFrame, mesh.lastFrame, false, "", false});
  mesh.startAnimation = "default";
  return true;
}

// Writes the fields in the order TDynReader reads them; a change to either side needs the same
// change in the other. Most checks run while writing, so after false the output may already hold
// part of a payload.
bool WriteDynMesh(const TDynMesh& mesh, SBinary& out) {
  // Counted before the first byte goes out, in 64 bits, against the same limit the reader applies.
  int64_t frames = 0;
  for (const TMeshObjectRecord& object : mesh.objects) frames += static_cast<int64_t>(object.frames.size());
  if (frames > kMaxMeshFrames) {
    LogError("Mesh of %lld frames cannot be written: the binary form holds at most %lld", static_cast<long long>(frames),
             static_cast<long long>(kMaxMeshFrames));
    return false;
  }
  std::vector<const TMeshAnimationRecord*> animations;
  for (const TMeshAnimationRecord& animation : mesh.animations) {
    // Scene defaults are left out. The list is built first because the header needs the number of
    // animations that remain.
    if (!animation.fromScene) animations.push_back(&animation);
  }
  out.WriteI32(mesh.firstFrame);
  out.WriteI32(mesh.lastFrame);
  out.WriteI32(static_cast<int32_t>(animations.size()));
  out.WriteI32(static_cast<int32_t>(mesh.materials.size()));
  out.WriteI32(static_cast<int32_t>(mesh.objects.size()));
  for (const TMeshAnimationRecord* animation : animations) {
    out.WriteString(animation->name);
    out.WriteI32(animation->start);
    out.WriteI32(animation->end);
    out.WriteByte(animation->loop ? 1 : 0);
    out.WriteString(animation->nextAnim);
  }
  for (const TMeshMaterialRecord& material : mesh.materials) {
    out.WriteI32(material.id);
    out.WriteString(material.texture);
    out.WriteI32(static_cast<int32_t>(material.frames.size()));
    for (size_t k = 0; k < material.frames.size(); ++k) {
      const TAlphaFrame& frame = material.frames[k];
      // Without stored ids, the id must equal the position: ids 0, 1, 3 fail at the third frame,
      // which would come back as 2.
      if (frame.frame != static_cast<int32_t>(k) || frame.alpha < -32768 || frame.alpha > 32767) {
        LogError("Material %d: alpha frame %d cannot be written in the binary form", material.id, frame.frame);
        return false;
      }
      out.WriteI16(static_cast<int16_t>(frame.alpha));
    }
  }
  for (const TMeshObjectRecord& object : mesh.objects) {
    out.WriteString(object.name);
    out.WriteI32(object.materialId);
    out.WriteFloat(object.x);
    out.WriteFloat(object.y);
    out.WriteFloat(object.z);
    const std::vector<TMeshVertex>& rest = object.rest.vertices;
    out.WriteI32(static_cast<int32_t>(rest.size()));
    // Frames whose texture coordinates all equal the rest pose's are written as positions.
    bool positionsOnly = true;
    for (const TVertexSet& set : object.frames) {
      // The format has one vertex count per object, and the comparison below indexes both lists
      // with the same k.
      if (set.vertices.size() != rest.size()) {
        LogError("Object '%s': frame %d has %zu vertices, the rest pose %zu", object.name.c_str(), set.frame,
                 set.vertices.size(), rest.size());
        return false;
      }
      for (size_t k = 0; k < rest.size(); ++k) {
        if (set.vertices[k].u != rest[k].u || set.vertices[k].v != rest[k].v) positionsOnly = false;
      }
    }
    for (const TMeshVertex& vertex : rest) {
      if (!FitsThousandths(vertex.u) || !FitsThousandths(vertex.v)) {
        LogError("Object '%s': texture coordinates out of the binary form's range", object.name.c_str());
        return false;
      }
      out.WriteFloat(vertex.x);
      out.WriteFloat(vertex.y);
      out.WriteI16(Thousandths(vertex.u));
      out.WriteI16(Thousandths(vertex.v));
    }
    out.WriteI32(static_cast<int32_t>(object.faces.size()));
    // The face's own id is not written; reading numbers the faces again from 0.
    for (size_t k = 0; k < object.faces.size(); ++k) {
      const TFace& face = object.faces[k];
      out.WriteI32(face.a);
      out.WriteI32(face.b);
      out.WriteI32(face.c);
    }
    out.WriteI32(static_cast<int32_t>(object.frames.size()));
    out.WriteByte(positionsOnly ? 1 : 0);
    for (size_t f = 0; f < object.frames.size(); ++f) {
      const TVertexSet& set = object.frames[f];
      if (set.frame != static_cast<int32_t>(f)) {
        LogError("Object '%s': frame ids must run 0, 1, ... in the binary form (found %d)", object.name.c_str(),
                 set.frame);
        return false;
      }
      for (const TMeshVertex& vertex : set.vertices) {
        // With positions only, u and v are not written, so their range does not matter here.
        if (!positionsOnly && (!FitsThousandths(vertex.u) || !FitsThousandths(vertex.v))) {
          LogError("Object '%s': texture coordinates out of the binary form's range", object.name.c_str());
          return false;
        }
        out.WriteFloat(vertex.x);
        out.WriteFloat(vertex.y);
        if (!positionsOnly) {
          out.WriteI16(Thousandths(vertex.u));
          out.WriteI16(Thousandths(vertex.v));
        }
      }
    }
  }
  return !out.Failed();
}

// Works in place and keeps the object even if it loses all its faces or frames.
void CheckDynMesh(TDynMesh& mesh, const std::string& where) {
  for (TMeshObjectRecord& object : mesh.objects) {
    const auto count = static_cast<int32_t>(object.rest.vertices.size());
    auto outside = [count](int32_t corner) { return corner < 0 || corner >= count; };
    const size_t faces = object.faces.size();
    // Corners are used as plain indices when the triangles are built, so one equal to the count is
    // already out: 4 vertices allow 0 to 3.
    std::erase_if(object.faces, [&](const TFace& f) { return outside(f.a) || outside(f.b) || outside(f.c); });
    if (object.faces.size() != faces) {
      LogError("Mesh %s: object '%s' drops %zu faces whose corners name no vertex", where.c_str(),
               object.name.c_str(), faces - object.faces.size());
    }
    const size_t frames = object.frames.size();
    // With every frame as long as the rest pose, a corner valid there is valid in each frame. The
    // frames that stay keep their ids, so gaps can appear.
    std::erase_if(object.frames, [&](const TVertexSet& s) { return s.vertices.size() != object.rest.vertices.size(); });
    if (object.frames.size() != frames) {
      LogError("Mesh %s: object '%s' drops %zu frames whose vertex count differs from the rest pose", where.c_str(),
               object.name.c_str(), frames - object.frames.size());
    }
  }
}
