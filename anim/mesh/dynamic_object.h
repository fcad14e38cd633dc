#pragma once
// The mesh model: textured triangle meshes whose vertices are stored whole for every
// frame ("dynamic_object", binary model type 3). Its MODEL element names a mesh file,
// ".dyn" or a DYNAMIC XML file (see dyn_mesh.h); named frame ranges play in a loop or
// once, optionally interpolated. Position, turn, scale and fade come from the
// inherited "pos", "angle", "scale" and "trans" handles, and apply to animated objects
// at their next frame step.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/mesh/dyn_mesh.h"
#include "anim/models/sprite_transform_model.h"
#include "engine/math/matrix4.h"
#include "engine/render/render_device.h"
#include "engine/safe/safe_pointer.h"

class TTexture;

class CDynamicObject : public CSpriteTransformModel {
 public:
  KV_CLASS_TAG(CDynamicObject, CSpriteTransformModel)

  using TMeshVertex = ::TMeshVertex;
  using TVertexSet = ::TVertexSet;
  using TFace = ::TFace;

  struct TAnimation {
    int32_t start = 0;
    int32_t end = 0;
    std::string nextAnim;  // kept, not followed
    std::string name;
    bool loop = false;
  };

  // A frame range walked by index: positions of a sorted frame list, -1 for none.
  struct TFrameCursor {
    int32_t start = -1, end = -1, current = -1, next = -1;
  };

  struct TMaterial {
    int32_t id = 0;
    std::string textureName;
    TSafePointer<TTexture*> texture;
    bool hasFrames = false;
    int32_t alpha = 0;
    std::vector<TAlphaFrame> frames;  // ascending ids
    TFrameCursor cursor;
  };

  struct TMeshObject {
    int32_t materialId = 0;
    std::string name;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    TSafePointer<TTexture*> texture;
    TMatrix4 matrix;
    std::vector<TVertex> vertices;  // 3 per face, corners b, a, c
    TVertexBuffer buffer;           // views `vertices`
    TVertexSet rest;
    std::vector<TFace> faces;        // ascending ids
    std::vector<TVertexSet> frames;  // ascending ids
    TFrameCursor cursor;
    float angle = 0.0f;
    float scale = 1.0f;
    float lastTrans = 1.0f;
    bool interpol = false;
  };

  CDynamicObject(CAnimator* owner, std::string name);
  ~CDynamicObject() override;

  void LoadBinary(SBinary& data) override;
  void Load(TXmlNode& node) override;
  void Draw() override;
  void Update(float dt) override;

  // Read a mesh file (a path under the asset folder) into the model.
  void LoadDynFile(const std::string& path);
  void LoadDynamicXml(const std::string& path);
  // Makes the named animation current; an unknown name changes nothing.
  void SetMeshAnimation(const std::string& name);
  // The centre := the mean of the objects' pivots, and "pos" := the centre.
  void CentreOnObjects();

  const std::vector<std::unique_ptr<TMeshObject>>& Objects() const { return objects_; }
  const std::map<std::string, std::unique_ptr<TAnimation>>& Animations() const { return animations_; }
  const TAnimation* CurrentAnimation() const { return current_; }
  float FrameTime() const { return frameTime_; }
  int32_t AnimSpeed() const { return animSpeed_; }
  bool Interpolates() const { return interpol_; }
  TVec2 Centre() const { return TVec2(centX_, centY_); }

 private:
  // Reads the mesh file the path names, choosing the reader by the path's kind.
  void LoadMesh(const std::string& path);
  // Takes a read mesh file over: animations, materials, objects, drawing order, centre.
  void Adopt(TDynMesh& mesh);
  void RebuildMatrix(TMeshObject& object) const;
  TVec2 Transform(const TMeshObject& object, const TMeshVertex& vertex) const;
  // Writes the set's vertices into the object's corners (positions and u, v).
  void WriteCorners(TMeshObject& object, const TVertexSet& set) const;
  void FinishLoad();
  // The frame list index after `index` in the current animation, and the next-frame rule.
  int32_t Advance(const TFrameCursor& cursor, int32_t count) const;
  int32_t NextOf(const TFrameCursor& cursor, int32_t count) const;
  void StepObject(TMeshObject& object);
  void StepMaterial(TMaterial& material);
  void InterpolateObject(TMeshObject& object, float t);

  int32_t firstFrame_ = 0;
  int32_t lastFrame_ = 0;
  int32_t tickPerFrame_ = 160;
  float centX_ = 0.0f, centY_ = 0.0f;
  float frameTime_ = 0.0f;
  std::map<std::string, std::unique_ptr<TAnimation>> animations_;
  std::map<int32_t, std::unique_ptr<TMaterial>> materials_;
  std::vector<std::unique_ptr<TMeshObject>> objects_;  // drawing order
  bool interpol_ = false;
  int32_t animSpeed_ = 33;  // milliseconds per frame
  const TAnimation* current_ = nullptr;
};

// Registers "dynamic_object" and binary model type 3 with the model factories.
void RegisterMeshModels();
