/*
 * Holds a scene's models and animations, loads them from XML or binary files, and drives them
 * frame by frame. Starting an animation rewinds it, binds its functions to their targets and fires
 * its events at time 0; Update then moves the models, the running functions and the current
 * animation's clock. The order of the model list is both the update and the drawing order, and a
 * name index speeds up lookups in it, so code that reorders the list must mark the index invalid.
 * The running list and the current animation are raw pointers into the animations, which own their
 * functions.
 */
#include "anim/core/animator.h"

#include <algorithm>
#include <unordered_set>

#include "anim/core/engine_access.h"
#include "anim/core/model_factory.h"
#include "anim/models/common_handle.h"
#include "anim/models/sprite_transform_model.h"
#include "anim/particles/particle_system.h"
#include "engine/assets/asset_path.h"
#include "engine/binary/binary.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/fs/case_lookup.h"
#include "platform/runtime/log.h"

CAnimator::CAnimator() = default;

CAnimator::~CAnimator() { Clear(); }

void CAnimator::Clear() {
  for (CHandle* model : models_) {
    // A kept camera is not deleted but still leaves the list below, so pointers to it held
    // elsewhere stay valid.
    if (keepCamera_ && model->HasName("camera")) continue;
    delete model;
  }
  models_.clear();
  modelIndexValid_ = false;
  for (auto& entry : animations_) entry.second->Clear();
  // The running functions and the current animation are destroyed here, so both kinds of pointer
  // must be dropped before anything walks them again.
  animations_.clear();
  running_.clear();
  current_ = nullptr;
}

// An animator given no pool of its own (a model that loads itself) asks the global
// one: its models would otherwise load their pictures through a null pool.
TTexturePool* CAnimator::GetTexturePool() const { return pool_ != nullptr ? pool_ : GlobalTexturePool(); }

// ---- per frame ----

void CAnimator::Update(float dt) {
  // Indexed walks: handlers may append to either list while it is walked.
  for (size_t i = 0; i < models_.size(); ++i) {
    if (CAnimModel* model = CastByTag<CAnimModel>(models_[i])) model->Update(dt);
  }
  // Functions run after the models, so a value written here is seen by the next Draw, but by a
  // model's own Update only in the next frame.
  for (size_t i = 0; i < running_.size(); ++i) running_[i]->Update(dt);
  FireEvents(dt);
  // Stopped functions go only after the events have fired, so an item can still reach one by path
  // in the frame in which it ends.
  std::erase_if(running_, [](CAnimFunction* f) { return !f->IsRunning(); });
}

// Only the current animation has a moving clock. One started beside it by RunAnimation gets its
// time-0 events, and its later ones do not fire from here.
void CAnimator::FireEvents(float dt) {
  if (current_ == nullptr) return;
  // Both ends of the window count. From 1.0 to 1.5, a cyclic event at 1.25 with period 0.25 fires
  // at 1.25 and 1.5, then waits at 1.75. If an item switches animation, the new clock is 0, and a
  // window from 1.0 to 0 finds nothing, which ends the loop.
  const float from = current_->time_;
  current_->time_ += dt;
  // An item may change the current animation; the list and the window's upper bound
  // are re-read after every firing.
  while (CAnim* anim = current_) {
    CAnimEvent* event = anim->FindDue(from, anim->time_);
    if (event == nullptr) break;
    event->Fire(*this);
    anim->MarkFired(*event);
  }
}

void CAnimator::Draw() {
  for (size_t i = 0; i < models_.size(); ++i) {
    if (CAnimModel* model = CastByTag<CAnimModel>(models_[i])) model->Draw();
  }
}

void CAnimator::DrawModel(const std::string& name) {
  if (CAnimModel* model = GetModel(name)) model->Draw();
}

// ---- animations ----

void CAnimator::StartFunctions(CAnim& anim) {
  std::unordered_set<CAnimFunction*> running(running_.begin(), running_.end());
  for (const auto& owned : anim.functions_) {
    CAnimFunction* function = owned.get();
    // A function listed twice would be updated twice per frame, so a restarted one keeps its
    // place. Being listed before Bind also lets a target path lead to this function or an earlier
    // one.
    if (running.insert(function).second) running_.push_back(function);
    // Reset must come before Bind: a 2D function's Reset puts the clock at 0 and a successful Bind
    // then sets it to the timeshift, which the opposite order would lose. When two functions name
    // the same target, the later one in the list takes it.
    function->Reset();
    function->Bind();
  }
}

void CAnimator::FireStartEvents(CAnim& anim, bool followCurrent) {
  ++anim.starting_;
  // When following the current animation, each pass looks it up again, so if an item switches
  // animation the loop goes on with the new one's time-0 events. A cyclic event at 0 with period
  // 0.5 fires once here and moves to 0.5, out of the window.
  while (CAnim* list = followCurrent ? current_ : &anim) {
    CAnimEvent* event = list->FindDue(0.0f, 0.0f);
    if (event == nullptr) break;
    event->Fire(*this);
    list->MarkFired(*event);
  }
  --anim.starting_;
}

// An animation whose time-0 events start it again (directly or through another
// animation) would recurse without end; the inner start is refused.
static bool RefuseRestart(const CAnimator::CAnim& anim, int starting) {
  if (starting == 0) return false;
  LogError("animation '%s' restarts itself at time 0; the restart is ignored", anim.GetName().c_str());
  return true;
}

void CAnimator::SetAnimation(const std::string& name) {
  auto it = animations_.find(name);
  if (it == animations_.end()) return;
  CAnim& anim = *it->second;
  if (anim.noSetCurr_) {
    RunAnimation(name);
    return;
  }
  // The refusal comes before anything is changed, so the current animation plays on undisturbed.
  if (RefuseRestart(anim, anim.starting_)) return;
  // The old animation's functions stay in the running list and go on to their end or until a new
  // function takes their target.
  if (current_ != nullptr) current_->Deactivate();
  anim.Start();
  // This must be set before the start events fire, because that loop reads the current animation
  // to choose its list. Functions are bound first too, so a time-0 item that releases a handle
  // acts on the new binding.
  current_ = &anim;
  StartFunctions(anim);
  FireStartEvents(anim, true);
}

void CAnimator::RunAnimation(const std::string& name) {
  auto it = animations_.find(name);
  if (it == animations_.end()) return;
  CAnim& anim = *it->second;
  if (RefuseRestart(anim, anim.starting_)) return;
  anim.Start();
  StartFunctions(anim);
  FireStartEvents(anim, false);
}

void CAnimator::StopAnimation() {
  if (current_ == nullptr) return;
  // Start events may switch the current animation, so the one being stopped is remembered here.
  CAnim* stopped = current_;
  SetAnimation(stopped->GetName());
  // A step of zero length makes the restarted functions write their starting values, which puts
  // their targets back at the beginning before everything stops.
  Update(0.0f);
  stopped->Deactivate();
  current_ = nullptr;
  // This also drops functions of animations started beside the current one; their targets keep the
  // last values written.
  running_.clear();
}

void CAnimator::FinishAnimation() {
  for (int updates = 0;; ++updates) {
    // Read again on each pass, since an event may have switched animation; the loop then goes on
    // to finish the new one.
    CAnim* anim = current_;
    if (anim == nullptr) return;
    if (anim->active_ != nullptr) {
      if (!anim->active_->IsRunning()) break;
    } else if (!anim->playing_) {
      return;
    }
    // The limit is 101 steps of 0.1, about 10 seconds of animation time. It ends the loop for a
    // cyclic active function or an animation that nothing deactivates, and leaves the animation
    // playing.
    if (updates >= 101) return;
    Update(0.1f);
  }
  current_->Deactivate();
}

CAnimator::CAnim* CAnimator::GetAnimation(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : it->second.get();
}

std::string CAnimator::GetCurrentAnimationName() const {
  return current_ != nullptr ? current_->GetName() : std::string();
}

CAnimator::CAnim* CAnimator::AddAnimation(const std::string& name) {
  if (animations_.count(name) != 0) return nullptr;
  auto anim = std::make_unique<CAnim>(this, name);
  CAnim* added = anim.get();
  animations_.emplace(name, std::move(anim));
  return added;
}

CAnimFunction* CAnimator::GetRunningFunction(const std::string& name) const {
  for (CAnimFunction* function : running_) {
    if (function->HasName(name)) return function;
  }
  return nullptr;
}

// ---- models and values ----

void CAnimator::RebuildModelIndex() const {
  modelIndex_.clear();
  modelIndex_.reserve(models_.size());
  // Emplace keeps the first entry for a name, so among models with equal names the earliest in the
  // list is found.
  for (size_t i = 0; i < models_.size(); ++i) modelIndex_.emplace(models_[i]->GetName(), i);
  indexedModels_ = models_.size();
  modelIndexValid_ = true;
}

// Returns the size of the list when no model has the name. A hit is checked against the model
// itself, but a miss is not, so code that renames or replaces models in place must invalidate the
// index.
size_t CAnimator::FindModel(const std::string& name) const {
  if (!modelIndexValid_ || indexedModels_ != models_.size()) RebuildModelIndex();
  auto it = modelIndex_.find(name);
  if (it != modelIndex_.end() && (it->second >= models_.size() || !models_[it->second]->HasName(name))) {
    RebuildModelIndex();  // the list was changed in place since the index was made
    it = modelIndex_.find(name);
  }
  return it == modelIndex_.end() ? models_.size() : it->second;
}

void CAnimator::AppendModel(CHandle* model) {
  models_.push_back(model);
  // The index is extended only if it covered everything before this model, which spares a rebuild
  // for each model loaded. Otherwise FindModel rebuilds it when next asked.
  if (modelIndexValid_ && indexedModels_ + 1 == models_.size()) {
    modelIndex_.emplace(model->GetName(), models_.size() - 1);
    indexedModels_ = models_.size();
  }
}

CAnimModel* CAnimator::GetModel(const std::string& name) const {
  const size_t i = FindModel(name);
  return i < models_.size() ? CastByTag<CAnimModel>(models_[i]) : nullptr;
}

CHandle* CAnimator::GetHandle(const std::string& path) const {
  std::string head, rest;
  SplitHandlePath(path, head, rest);
  CHandle* base = nullptr;
  // A model hides a running function of the same name. Functions that are not running cannot be
  // reached by path.
  const size_t i = FindModel(head);
  if (i < models_.size()) {
    base = models_[i];
  } else {
    base = GetRunningFunction(head);
  }
  if (base == nullptr) return nullptr;
  return rest.empty() ? base : base->FindChild(rest);
}

float CAnimator::GetHandleFloat(const std::string& path) const {
  CFloatHandle* h = AsFloatHandle(GetHandle(path));
  return h != nullptr ? h->GetValue() : 0.0f;
}

TVec2 CAnimator::GetHandleVector(const std::string& path) const {
  CVectorHandle* h = AsVectorHandle(GetHandle(path));
  return h != nullptr ? h->GetValue() : TVec2();
}

void CAnimator::RemoveModel(const std::string& name, bool destroy) {
  const size_t i = FindModel(name);
  if (i == models_.size()) return;
  CHandle* model = models_[i];
  models_.erase(models_.begin() + static_cast<std::ptrdiff_t>(i));
  modelIndexValid_ = false;
  // Without destroy the model lives on and the caller becomes responsible for it.
  if (destroy) delete model;
}

void CAnimator::MoveModelToFront(const std::string& name) {
  const size_t i = FindModel(name);
  if (i == models_.size()) return;
  // The other models keep their order: moving C in A B C D gives C A B D.
  std::rotate(models_.begin(), models_.begin() + static_cast<std::ptrdiff_t>(i),
              models_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  modelIndexValid_ = false;
}

void CAnimator::MoveModelToBack(const std::string& name) {
  const size_t i = FindModel(name);
  if (i == models_.size()) return;
  // Moving B in A B C D gives A C D B.
  std::rotate(models_.begin() + static_cast<std::ptrdiff_t>(i), models_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
              models_.end());
  modelIndexValid_ = false;
}

bool CAnimator::HasLiveParticles() const {
  int count = 0;
  for (CHandle* model : models_) {
    if (IParticleSystem* system = CastByTag<IParticleSystem>(model)) count += system->GetParticleCount();
  }
  return count != 0;
}

void CAnimator::MoveCommonHandlesToFront(std::vector<CHandle*>& models) {
  std::vector<CHandle*> moved;
  std::vector<CHandle*> others;
  for (CHandle* model : models) {
    const bool front = model->IsKindOf(CCommonFloatHandle::ClassTag()) ||
                       model->IsKindOf(CCommonVectorHandle::ClassTag()) ||
                       model->IsKindOf(CCommonShiftModel<TVec2, CVectorHandle>::ClassTag());
    (front ? moved : others).push_back(model);
  }
  // The moved handles end up in reverse order: a, H1, b, H2 becomes H2, H1, a, b. A second call on
  // that result turns the two handles round again.
  models.assign(moved.rbegin(), moved.rend());
  models.insert(models.end(), others.begin(), others.end());
}

void CAnimator::MoveSpriteModelsToBack(std::vector<CHandle*>& models) {
  std::stable_partition(models.begin(), models.end(),
                        [](CHandle* m) { return !m->IsKindOf(CSpriteTransformModel::ClassTag()); });
}

// ---- loading ----

void CAnimator::Load(const std::string& fileName, bool keep) {
  // Set before anything is read, because error messages about the contents quote this name.
  fileName_ = fileName;
  const size_t dot = fileName.find('.');
  if (dot == std::string::npos) return;
  // The kind is the three characters after the first dot, so "a.b.xml" gives "b.x" and loads
  // nothing. The keep flag matters only for XML; a binary file adds to what is already held.
  const std::string kind = fileName.substr(dot + 1, 3);
  if (kind == "ban") {
    LoadBinaryFile(fileName);
    return;
  }
  if (kind != "xml") return;
  TXmlNode* document = GetXmlDocument(fileName);
  if (document == nullptr) return;
  for (TXmlNode& element : ChildElements(*document, "ANIMATOR")) LoadAnimatorNode(element, keep);
}

void CAnimator::LoadBinaryFile(const std::string& fileName) {
  // A name that climbs out of assets/ would read any file of the disk.
  const std::string path = StaysInsideRoot(fileName) ? FindFileIgnoringCase(kAssetRoot + fileName) : std::string();
  SBinary data;
  if (path.empty() || !data.LoadFromFile(path)) {
    LogError("binary animation %s could not be read", fileName.c_str());
    return;
  }
  LoadBinary(data);
}

void CAnimator::LoadAnimatorNode(TXmlNode& node, bool keep) {
  node.ResetChildren();
  if (!keep) Clear();
  LoadChildren(node, false);
}

// Never clears, so the children are added to the models and animations already held.
void CAnimator::LoadAnimatorNodeSkipFirst(TXmlNode& node) {
  node.ResetChildren();
  LoadChildren(node, true);
}

void CAnimator::LoadChildren(TXmlNode& node, bool skipFirst) {
  bool first = true;
  for (TXmlNode& child : ChildElements(node)) {
    if (first) {
      first = false;
      if (skipFirst) continue;
    }
    if (child.IsName("MODEL")) {
      CHandle* model = CreateModel(this, child.GetAttribute("type"), child.GetAttribute("id"));
      if (model == nullptr) continue;
      // In the list while it loads: paths it resolves reach itself and earlier models.
      AppendModel(model);
      model->Load(child);
    } else if (child.IsName("ANIMATION")) {
      const std::string name = child.GetAttribute("name");
      // The first animation of a name wins, and later elements with that name are not read at all.
      if (animations_.count(name) != 0) continue;
      auto anim = std::make_unique<CAnim>(this, name);
      CAnim* added = anim.get();
      animations_.emplace(name, std::move(anim));
      added->Load(child);
    }
  }
  // Done after all children are read, so shared handles come before the other models in Update
  // wherever the file lists them.
  MoveCommonHandlesToFront(models_);
  modelIndexValid_ = false;
}
