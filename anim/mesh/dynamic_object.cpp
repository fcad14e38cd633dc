/*
 * Plays a textured mesh whose vertices change from frame to frame. Both Load and LoadBinary read
 * the mesh file first, let Adopt turn its records into animations, materials and objects, and then
 * apply the model's own settings over the result. Update spends elapsed time in fixed frame steps
 * that move the cursors of objects and materials together, and rewrites triangle corners either
 * per step or blended between two frames. Draw sets the colours and submits the corners that are
 * already there.
 */
#include "anim/mesh/dynamic_object.h"

#include <algorithm>

#include "anim/core/binary_fields.h"
#include "anim/core/model_factory.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/asset_path.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/binary/binary.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "platform/fs/case_lookup.h"
#include "platform/runtime/log.h"

namespace {

// Only the low eight bits of alpha are kept, so it has to lie in 0..255: 128 gives 0x80FFFFFF,
// while 256 would wrap to fully transparent.
uint32_t WhiteWithAlpha(int32_t alpha) { return (static_cast<uint32_t>(static_cast<uint8_t>(alpha)) << 24) | 0xFFFFFFu; }

// The index of the frame with this id; a missing id takes the nearest frame inside
// the range (from the start upward, from the end downward).
template <class T, class Id>
int32_t IndexAtOrAfter(const std::vector<T>& frames, int32_t id, Id frameId) {
  // Relies on ascending ids. With ids 0, 5, 10, an id of 3 gives index 1 and an id of 12 the last
  // index, 2. An empty list would give -1, which StartRange rules out beforehand.
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frameId(frames[i]) >= id) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(frames.size()) - 1;
}

template <class T, class Id>
int32_t IndexAtOrBefore(const std::vector<T>& frames, int32_t id, Id frameId) {
  // The test lowers i before the body uses it, so the unsigned index reaches 0 without wrapping.
  // With ids 0, 5, 10, an id of 7 gives index 1 and an id of -1 gives 0.
  for (size_t i = frames.size(); i-- > 0;) {
    if (frameId(frames[i]) <= id) return static_cast<int32_t>(i);
  }
  return 0;
}

// Turns an animation's frame ids into indices of this list, since lists may skip ids or have
// different lengths. An empty list leaves the cursor as it was.
template <class T, class Id>
void StartRange(CDynamicObject::TFrameCursor& cursor, const std::vector<T>& frames, const CDynamicObject::TAnimation& animation,
                Id frameId) {
  if (frames.empty()) return;
  cursor.start = IndexAtOrAfter(frames, animation.start, frameId);
  // A range that falls between two frames would end before it starts: for 6..8 in ids 0, 5, 10 the
  // start is index 2 and the end index 1. The maximum makes it a range of the single frame 2.
  cursor.end = std::max(cursor.start, IndexAtOrBefore(frames, animation.end, frameId));
  cursor.current = cursor.start;
}

}  // namespace

CDynamicObject::CDynamicObject(CAnimator* owner, std::string name) : CSpriteTransformModel(owner, name) {}

CDynamicObject::~CDynamicObject() = default;

// ---- loading ----

void CDynamicObject::Load(TXmlNode& node) {
  // The attribute can only switch interpolation on; a false or absent value leaves the setting
  // alone. The binary record can also switch it off.
  if (FlagFromText(node.GetAttribute("interpol"), false)) interpol_ = true;
  const std::string speed = node.GetAttribute("anim_speed");
  if (!speed.empty()) animSpeed_ = StringToInt(speed);
  // The mesh has to come before the attributes: Adopt sets the centre and the position from the
  // mesh's objects and would overwrite x, y, cent_x and cent_y.
  LoadMesh(node.GetAttribute("script"));
  angle.SetValue(0.0f);
  // An absent or empty attribute keeps the value in force, such as the centre found from the mesh.
  auto apply = [&](const char* attribute, auto set) {
    const std::string text = node.GetAttribute(attribute);
    if (!text.empty()) set(StringToFloat(text));
  };
  apply("angle", [&](float v) { angle.SetValue(v); });
  apply("x", [&](float v) { pos.SetX(v); });
  apply("y", [&](float v) { pos.SetY(v); });
  apply("cent_x", [&](float v) { centX_ = v; });
  apply("cent_y", [&](float v) { centY_ = v; });
  apply("trans", [&](float v) { trans.SetValue(v); });
  apply("scale", [&](float v) { scale.SetValue(v); });
  FinishLoad();
}

void CDynamicObject::LoadBinary(SBinary& data) {
  std::string path;
  float x = 0, y = 0, scaleValue = 0, angleValue = 0, transValue = 0;
  int16_t centX = 0, centY = 0, speed = 0;
  uint8_t interpol = 0;
  ReadOptionalString(data, path);
  // Declarators are evaluated from left to right, so the calls take the fields in the record's
  // order. Reordering them would shift every later field.
  const bool hasX = ReadOptionalFloat(data, x), hasY = ReadOptionalFloat(data, y);
  const bool hasScale = ReadOptionalFloat(data, scaleValue), hasAngle = ReadOptionalFloat(data, angleValue);
  const bool hasTrans = ReadOptionalFloat(data, transValue);
  const bool hasCentX = ReadOptionalI16(data, centX), hasCentY = ReadOptionalI16(data, centY);
  const bool hasSpeed = ReadOptionalI16(data, speed);
  const bool hasInterpol = ReadOptionalByte(data, interpol);
  // Values read past the end of the record are no data to apply.
  if (data.Failed()) {
    LogError("Mesh model '%s': its binary record is cut short", GetName().c_str());
    return;
  }
  // From here the order is that of Load: mesh first, then the values that override what Adopt
  // derived from it.
  LoadMesh(path);
  angle.SetValue(0.0f);
  if (hasX) pos.SetX(x);
  if (hasY) pos.SetY(y);
  if (hasScale) scale.SetValue(scaleValue);
  if (hasAngle) angle.SetValue(angleValue);
  if (hasTrans) trans.SetValue(transValue);
  if (hasCentX) centX_ = centX;
  if (hasCentY) centY_ = centY;
  if (hasSpeed) animSpeed_ = speed;
  if (hasInterpol) interpol_ = interpol != 0;
  FinishLoad();
}

// Runs last in both loaders, because the matrix depends on the position they may just have changed
// and each object carries its own copy of the interpolation flag for StepObject.
void CDynamicObject::FinishLoad() {
  if (animSpeed_ <= 0 && !objects_.empty()) {
    LogError("Mesh model '%s': a frame time of %d ms holds the first frame", GetName().c_str(), animSpeed_);
  }
  for (auto& object : objects_) {
    RebuildMatrix(*object);
    object->interpol = interpol_;
  }
}

void CDynamicObject::LoadMesh(const std::string& path) {
  const size_t dot = path.find('.');
  if (dot == std::string::npos) return;
  // The kind is the three characters after the first dot in the path: "meshes/x.dyn" gives "dyn".
  // A path without a dot, or of another kind, loads nothing and logs nothing.
  const std::string kind = path.substr(dot + 1, 3);
  if (kind == "dyn") {
    LoadDynFile(path);
  } else if (kind == "xml") {
    LoadDynamicXml(path);
  }
}

void CDynamicObject::LoadDynFile(const std::string& path) {
  // A binary mesh is named from the working folder, as it stands: "assets/meshes/x.dyn".
  // A path climbing out of the folder would read any file of the disk.
  if (!StaysInsideRoot(path)) {
    LogError("Mesh file '%s' lies outside the game's folder; it is not read", path.c_str());
    return;
  }
  // Names in content were written for a file system that ignores case; ours does not.
  const std::string found = FindFileIgnoringCase(path);
  SBinary data;
  if (found.empty() || !data.LoadFromFile(found)) return;
  TDynMesh mesh;
  // A malformed file leaves the model as it was; ReadDynMesh has already logged the reason.
  if (ReadDynMesh(data, mesh, path)) Adopt(mesh);
}

void CDynamicObject::LoadDynamicXml(const std::string& path) {
  if (!StaysInsideRoot(path)) {
    LogError("Mesh file '%s' lies outside the asset folder; it is not read", path.c_str());
    return;
  }
  TXmlNode document;
  TXmlNode::LoadXml(path, document);
  TDynMesh mesh;
  ReadDynamicXml(document, mesh, path);
  if (mesh.startAnimation.empty() && !mesh.objects.empty()) {
    LogError("Mesh file '%s' has no SCENE: no animation plays", path.c_str());
  }
  Adopt(mesh);
}

// Adds the content to what the model already has and moves the vertex, face and frame lists out of
// the mesh, which is used up afterwards. For a name or material id that is already known, the
// earlier entry stays.
void CDynamicObject::Adopt(TDynMesh& mesh) {
  firstFrame_ = mesh.firstFrame;
  lastFrame_ = mesh.lastFrame;
  // The default frame tick holds unless the file named one.
  if (mesh.hasTickPerFrame) tickPerFrame_ = mesh.tickPerFrame;
  for (TMeshAnimationRecord& record : mesh.animations) {
    if (animations_.count(record.name) != 0) continue;
    // Each animation is held by its own pointer, so current_ stays valid when more entries are
    // added to the map.
    auto animation = std::make_unique<TAnimation>();
    animation->start = record.start;
    animation->end = record.end;
    animation->nextAnim = record.nextAnim;
    animation->name = record.name;
    animation->loop = record.loop;
    animations_.emplace(record.name, std::move(animation));
  }
  // Without an asset manager or a pool the materials get no texture; the objects still load and
  // animate, and Draw passes over them.
  TTexturePool* pool = GetAssetManager() != nullptr ? GetAssetManager()->GetGlobalPool() : nullptr;
  for (TMeshMaterialRecord& record : mesh.materials) {
    if (materials_.count(record.id) != 0) continue;
    auto material = std::make_unique<TMaterial>();
    material->id = record.id;
    material->textureName = record.texture;
    if (pool != nullptr) material->texture = pool->GetTexture(record.texture);
    material->frames = std::move(record.frames);
    material->hasFrames = !material->frames.empty();
    if (material->hasFrames) {
      material->cursor.current = 0;
      // Gives Draw an alpha to use before the first step.
      material->alpha = material->frames[0].alpha;
    }
    materials_.emplace(record.id, std::move(material));
  }
  const size_t firstNew = objects_.size();
  for (TMeshObjectRecord& record : mesh.objects) {
    auto object = std::make_unique<TMeshObject>();
    object->materialId = record.materialId;
    object->name = record.name;
    object->x = record.x;
    object->y = record.y;
    object->z = record.z;
    object->rest = std::move(record.rest);
    object->faces = std::move(record.faces);
    object->frames = std::move(record.frames);
    object->scale = scale.GetValue();
    object->angle = angle.GetValue();
    // WriteCorners places the vertices through this matrix, so it must be built first, from the
    // scale and angle just copied.
    RebuildMatrix(*object);
    TVertex white;
    white.colour = 0xFFFFFFFFu;
    // Every face gets three vertices of its own, with none shared, so no index list is needed: 2
    // faces make 6 vertices. The size stays fixed from here on.
    object->vertices.assign(object->faces.size() * 3, white);
    // The buffer points straight into the vector's storage. Anything that makes the vector
    // reallocate has to set this pointer again.
    object->buffer.vertices = object->vertices.empty() ? nullptr : object->vertices.data();
    object->buffer.count = static_cast<int32_t>(object->vertices.size());
    WriteCorners(*object, object->rest);
    auto material = materials_.find(object->materialId);
    if (material != materials_.end()) object->texture = material->second->texture;
    if (!object->frames.empty()) {
      object->cursor.current = 0;
      // With a single frame, next equals current, which InterpolateObject takes as nothing to
      // blend.
      object->cursor.next = object->frames.size() > 1 ? 1 : 0;
    }
    objects_.push_back(std::move(object));
  }
  // A mesh that brought no objects leaves the centre, the position and the running animation
  // alone.
  if (objects_.size() == firstNew) return;
  // Draw follows this order, so objects with a smaller z are submitted first; equal z keeps the
  // order of loading. Sorting moves only the pointers, so the buffers still point at their
  // vertices.
  std::stable_sort(objects_.begin(), objects_.end(), [](const auto& a, const auto& b) { return a->z < b->z; });
  CentreOnObjects();
  // Comes after the objects and materials are stored, because it places the cursors of every one
  // of them.
  if (!mesh.startAnimation.empty()) SetMeshAnimation(mesh.startAnimation);
}

void CDynamicObject::CentreOnObjects() {
  if (objects_.empty()) return;
  float sumX = 0.0f, sumY = 0.0f;
  for (const auto& object : objects_) {
    sumX += object->x;
    sumY += object->y;
  }
  // The plain average of the objects' places: x of 10 and 30 gives 20. The position takes the same
  // point, so removing the centre and adding the position cancel out until one of them is changed.
  centX_ = sumX / static_cast<float>(objects_.size());
  centY_ = sumY / static_cast<float>(objects_.size());
  pos.SetValue(TVec2(centX_, centY_));
}

// ---- geometry ----

void CDynamicObject::RebuildMatrix(TMeshObject& object) const {
  const TVec2 at = pos.GetValue();
  object.matrix.Compose(object.scale, object.angle, at.x, at.y);
}

// Scale and rotation act around the centre because it is subtracted first. Elements 0, 1, 4 and 5
// hold the turn and scale, 12 and 13 the shift; the vertex's z plays no part.
TVec2 CDynamicObject::Transform(const TMeshObject& object, const TMeshVertex& vertex) const {
  const float x = vertex.x - centX_, y = vertex.y - centY_;
  const float* m = object.matrix.m;
  return TVec2(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]);
}

void CDynamicObject::WriteCorners(TMeshObject& object, const TVertexSet& set) const {
  TVertex* out = object.vertices.data();
  for (const TFace& face : object.faces) {
    // The corner order b, a, c decides the winding of the triangle. InterpolateObject fills the
    // same array and has to use the same order. Colours are not touched here; Draw owns them.
    for (int32_t corner : {face.b, face.a, face.c}) {
      const TMeshVertex& vertex = set.vertices[static_cast<size_t>(corner)];
      const TVec2 p = Transform(object, vertex);
      out->x = p.x;
      out->y = p.y;
      out->z = 0.0f;
      out->u = vertex.u;
      out->v = vertex.v;
      ++out;
    }
  }
}

// ---- playback ----

void CDynamicObject::SetMeshAnimation(const std::string& name) {
  auto found = animations_.find(name);
  if (found == animations_.end()) return;
  current_ = found->second.get();
  for (auto& object : objects_) {
    StartRange(object->cursor, object->frames, *current_, [](const TVertexSet& s) { return s.frame; });
  }
  for (auto& [id, material] : materials_) {
    if (!material->hasFrames) continue;
    StartRange(material->cursor, material->frames, *current_, [](const TAlphaFrame& f) { return f.frame; });
    const int32_t last = static_cast<int32_t>(material->frames.size()) - 1;
    // At the last frame of the list, next goes back to the start of the range.
    material->cursor.next = material->cursor.current < last ? material->cursor.current + 1 : material->cursor.start;
  }
}

// Gives the index after the current one without moving the cursor. For a range of 2 to 4, index 3
// leads to 4, and 4 leads back to 2 in a looping animation or stays at 4 otherwise. The test
// against count also stops at the end of the list.
int32_t CDynamicObject::Advance(const TFrameCursor& cursor, int32_t count) const {
  if (cursor.current != cursor.end && cursor.current + 1 < count) return cursor.current + 1;
  if (current_ != nullptr && current_->loop) return cursor.start;
  return cursor.current;
}

int32_t CDynamicObject::NextOf(const TFrameCursor& cursor, int32_t count) const { return Advance(cursor, count); }

void CDynamicObject::StepObject(TMeshObject& object) {
  const auto count = static_cast<int32_t>(object.frames.size());
  if (count == 0 || object.cursor.current < 0) return;
  // Written before the cursor moves, so the first step shows the first frame of the range instead
  // of skipping it. With interpolation on, InterpolateObject writes the corners and this method
  // only moves the cursors.
  if (!object.interpol) WriteCorners(object, object.frames[static_cast<size_t>(object.cursor.current)]);
  object.cursor.current = Advance(object.cursor, count);
  // Computed from the current index just set, so the pair names the two frames to blend until the
  // next step.
  if (object.interpol) object.cursor.next = NextOf(object.cursor, count);
}

void CDynamicObject::StepMaterial(TMaterial& material) {
  const auto count = static_cast<int32_t>(material.frames.size());
  if (!material.hasFrames || material.cursor.current < 0) return;
  // As with objects, the present frame takes effect before the cursor advances. The next index is
  // kept up to date even without interpolation.
  material.alpha = material.frames[static_cast<size_t>(material.cursor.current)].alpha;
  material.cursor.current = Advance(material.cursor, count);
  material.cursor.next = NextOf(material.cursor, count);
}

void CDynamicObject::InterpolateObject(TMeshObject& object, float t) {
  const TFrameCursor& cursor = object.cursor;
  // When an animation that does not loop reaches its end, next equals current and the corners stay
  // as last written.
  if (object.frames.empty() || cursor.current < 0 || cursor.next < 0 || cursor.current == cursor.next) return;
  const TVertexSet& from = object.frames[static_cast<size_t>(cursor.current)];
  const TVertexSet& to = object.frames[static_cast<size_t>(cursor.next)];
  TVertex* out = object.vertices.data();
  for (const TFace& face : object.faces) {
    for (int32_t corner : {face.b, face.a, face.c}) {
      const TMeshVertex& a = from.vertices[static_cast<size_t>(corner)];
      const TMeshVertex& b = to.vertices[static_cast<size_t>(corner)];
      const TVec2 pa = Transform(object, a), pb = Transform(object, b);
      // t runs from 0 towards 1: between x of 10 and 20, a t of 0.25 gives 12.5. Both ends are
      // already transformed, which gives the same point as blending first, because the transform
      // is affine.
      out->x = pa.x + (pb.x - pa.x) * t;
      out->y = pa.y + (pb.y - pa.y) * t;
      out->z = 0.0f;
      out->u = a.u + (b.u - a.u) * t;
      out->v = a.v + (b.v - a.v) * t;
      ++out;
    }
  }
}

void CDynamicObject::Update(float dt) {
  const float modelAngle = angle.GetValue(), modelScale = scale.GetValue();
  for (auto& object : objects_) {
    // The object remembers the values its matrix was built with, so an unchanged model costs two
    // comparisons per object.
    if (object->angle != modelAngle) {
      object->angle = modelAngle;
      RebuildMatrix(*object);
    }
    if (object->scale != modelScale) {
      object->scale = modelScale;
      RebuildMatrix(*object);
    }
  }
  // Without a current animation there is no range to walk (a DYNAMIC file without
  // SCENE); a frame time of zero or less could never be used up.
  if (objects_.empty() || current_ == nullptr || animSpeed_ <= 0) return;
  frameTime_ += dt;
  // animSpeed_ is in milliseconds and dt in seconds: 40 gives a frame of 0.04 s.
  const float frame = static_cast<float>(animSpeed_) / 1000.0f;
  if (frameTime_ >= frame) {
    // A long dt takes several steps and keeps the rest: 0.1 s at 0.04 s a frame makes two steps
    // and leaves 0.02 s. Each step moves all objects and materials, which keeps them on the same
    // beat.
    while (frameTime_ >= frame) {
      frameTime_ -= frame;
      for (auto& object : objects_) StepObject(*object);
      for (auto& [id, material] : materials_) StepMaterial(*material);
    }
  } else if (interpol_) {
    // Reached only when no step was due, so the time kept is less than a frame and t stays below
    // 1: 0.02 s of 0.04 s gives 0.5.
    const float t = frameTime_ / frame;
    for (auto& object : objects_) InterpolateObject(*object, t);
    for (auto& [id, material] : materials_) {
      const TFrameCursor& cursor = material->cursor;
      if (!material->hasFrames || cursor.current < 0 || cursor.next < 0) continue;
      const auto from = static_cast<float>(material->frames[static_cast<size_t>(cursor.current)].alpha);
      const auto to = static_cast<float>(material->frames[static_cast<size_t>(cursor.next)].alpha);
      // The fraction is cut off: halfway from 0 to 255 gives 127.
      material->alpha = TruncToInt(from + (to - from) * t);
    }
  }
}

void CDynamicObject::Draw() {
  TRenderDevice* device = GetRenderDevice();
  const float opacity = trans.GetValue();
  for (auto& object : objects_) {
    auto material = materials_.find(object->materialId);
    const bool animatedAlpha = material != materials_.end() && material->second->hasFrames;
    // A material with alpha frames can change at any update, so its colour is written on every
    // draw. For the others the vertices are rewritten only when the opacity differs from that of
    // the last draw.
    if (animatedAlpha || opacity != object->lastTrans) {
      // Opacity scales the material's alpha, or stands for the whole alpha when there are no
      // frames: at 0.5, a material alpha of 200 gives 100, and no frames give 127.
      const int32_t alpha = animatedAlpha ? TruncToInt(static_cast<float>(material->second->alpha) * opacity)
                                          : TruncToInt(opacity * 255.0f);
      const uint32_t colour = WhiteWithAlpha(alpha);
      for (TVertex& v : object->vertices) v.colour = colour;
    }
    object->lastTrans = opacity;
    TTexture* texture = object->texture.Get();
    // An object whose picture is missing has nothing to bind; without a device (tests,
    // shutdown) there is nothing to draw with.
    if (device == nullptr || texture == nullptr || object->faces.empty()) continue;
    texture->Bind();
    // The last argument counts triangles, not vertices; the buffer holds three vertices for each.
    device->DrawVertexBuffer(&object->buffer, kTriangleList, 0, static_cast<int32_t>(object->faces.size()));
  }
}

// ---- factory ----

void RegisterMeshModels() {
  // Text and binary content both make the same class. The keyword and the type number are what
  // content refers to, so changing either one here would cut off existing content.
  RegisterModelKeyword("dynamic_object", MakeModel<CDynamicObject>);
  RegisterBinaryModelType(3, MakeModel<CDynamicObject>);
}
