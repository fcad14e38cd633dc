#pragma once
// The animator: the runtime of one animation file. It owns the models (the list order
// is the update and drawing order), the named animations and the list of running
// functions; owners load a file, start animations by name, and call Update and Draw
// once per frame.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "anim/core/anim_function.h"
#include "anim/core/anim_model.h"

class SBinary;
class TBatch;
class TTexturePool;
class TXmlNode;

class CAnimator {
 public:
  class CAnim;

  CAnimator();
  virtual ~CAnimator();
  CAnimator(const CAnimator&) = delete;
  CAnimator& operator=(const CAnimator&) = delete;

  // Loads an animation file: "xml" through the XML cache, keep false empties the
  // animator first for each ANIMATOR element.
  void Load(const std::string& fileName, bool keep);
  void Clear();

  void Update(float dt);
  void Draw();
  void DrawModel(const std::string& name);

  void SetAnimation(const std::string& name);
  void RunAnimation(const std::string& name);
  void StopAnimation();
  void FinishAnimation();
  CAnim* GetAnimation(const std::string& name) const;
  CAnim* GetCurrentAnimation() const { return current_; }
  std::string GetCurrentAnimationName() const;
  CAnim* AddAnimation(const std::string& name);
  CAnimFunction* GetRunningFunction(const std::string& name) const;

  CAnimModel* GetModel(const std::string& name) const;
  CHandle* GetHandle(const std::string& path) const;
  float GetHandleFloat(const std::string& path) const;
  TVec2 GetHandleVector(const std::string& path) const;
  void RemoveModel(const std::string& name, bool destroy);
  void MoveModelToFront(const std::string& name);
  void MoveModelToBack(const std::string& name);
  bool HasLiveParticles() const;

  static void MoveCommonHandlesToFront(std::vector<CHandle*>& models);
  static void MoveSpriteModelsToBack(std::vector<CHandle*>& models);

  void LoadAnimatorNode(TXmlNode& node, bool keep);
  // Reads the records of a ".ban" payload onto what the animator holds. A payload that
  // cannot be read to its end is refused whole (logged): nothing of it stays. False then.
  // A model half-read from missing bytes would draw garbage.
  bool LoadBinary(SBinary& data);
  void LoadAnimatorNodeSkipFirst(TXmlNode& node);

  // The model list, owned by the animator; owners may append models of their own.
  // Asking for it to change it makes the name index be rebuilt at the next lookup.
  std::vector<CHandle*>& Models() {
    modelIndexValid_ = false;
    return models_;
  }
  const std::vector<CHandle*>& Models() const { return models_; }
  const std::vector<CAnimFunction*>& RunningFunctions() const { return running_; }

  // The pool through which models load their resources; the global pool when the
  // owner has set none, so a self-loading model never calls through a null pool.
  TTexturePool* GetTexturePool() const;
  void SetTexturePool(TTexturePool* pool) { pool_ = pool; }
  TBatch* GetAtlas() const { return atlas_; }
  void SetAtlas(TBatch* atlas) { atlas_ = atlas; }
  const std::string& GetFileName() const { return fileName_; }
  void SetKeepCamera(bool keep) { keepCamera_ = keep; }

 private:
  void StartFunctions(CAnim& anim);
  // Fires the time-0 events of a just started animation; with followCurrent the list
  // searched in each pass is the current animation's.
  void FireStartEvents(CAnim& anim, bool followCurrent);
  void FireEvents(float dt);
  void LoadChildren(TXmlNode& node, bool skipFirst);
  // "assets/" + the name, read as a ".ban" file.
  void LoadBinaryFile(const std::string& fileName);
  // The position of the first model of the name (models_.size() when none has it).
  size_t FindModel(const std::string& name) const;
  void RebuildModelIndex() const;
  // Appends a model the animator made, keeping the name index current.
  void AppendModel(CHandle* model);

  TBatch* atlas_ = nullptr;
  std::vector<CHandle*> models_;
  // Name → position of the first model of that name, beside the ordered list, so that
  // lookups by name do not walk it. Rebuilt when the list has changed under it.
  mutable std::unordered_map<std::string, size_t> modelIndex_;
  mutable size_t indexedModels_ = 0;  // how many entries of models_ the index covers
  mutable bool modelIndexValid_ = false;
  std::map<std::string, std::unique_ptr<CAnim>> animations_;
  std::vector<CAnimFunction*> running_;
  CAnim* current_ = nullptr;
  TTexturePool* pool_ = nullptr;
  std::string fileName_;
  bool keepCamera_ = false;
};

#include "anim/core/animation.h"
