#pragma once
// The particle system model over a record type, its creator and its update object:
// the record array, the updater, the first-age function and the vertex memory
// (TParticleSystem), and the model's XML loading, handles, texture and drawing
// (ParticleSystem). The four kinds are in particle_models.h.
//
//   <MODEL type="part_system" id="sparks" tex="particles/spark" rend_type="add"
//          max_particle="60" emission="40">
//     <CREATE ...>  (particle_creator.h)   <UPDATE ...>  (particle_update.h)
//     <FCAGE type="range" min="-1" max="0"/>   first ages after a restart (optional)
//   </MODEL>

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "anim/core/engine_access.h"
#include "anim/particles/cre_func_float.h"
#include "anim/particles/particle_geometry.h"
#include "anim/particles/particle_system.h"
#include "anim/particles/particle_updater.h"
#include "engine/assets/batch.h"
#include "engine/assets/texture_pool.h"
#include "engine/render/render_device.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"

template <class R, class Creator, class UpdateObject>
class TParticleSystem : public IParticleSystem {
 public:
  static constexpr int kVerticesPerRecord = GeomFor<R>::Shape::kVertices;
  // More records than this in a file is taken for a mistake: a damaged count would
  // allocate gigabytes.
  static constexpr int kMaxRecords = 100000;

  TParticleSystem(CAnimator* owner, const std::string& name) : IParticleSystem(owner, name), updater_(this) {}

  int GetParticleCount() const override { return updater_.alive; }

  // Steps and refills the records, then rewrites the vertices; nothing (the last
  // vertices stay) while no particle is alive and none is wanted.
  virtual void Simulate(float dt) {
    if (updater_.alive == 0 && updater_.emission == 0.0f) return;
    updater_.Step(dt, records_.data(), recordCount_);
    FillGeometry();
  }

  // Discards every particle: n dead records, vertex memory for them, emission n, then
  // a restart. n of 0 or less makes an empty system.
  void SetMaxParticles(int n) {
    if (n < 0) n = 0;  // a negative count would become a huge size_t allocation
    records_.assign(static_cast<size_t>(n), R());
    recordCount_ = n;
    updater_.recordCount = n;
    updater_.emission = static_cast<float>(n);
    vertices_.assign(static_cast<size_t>(n) * kVerticesPerRecord, TVertex());
    buffer_.vertices = vertices_.empty() ? nullptr : vertices_.data();
    buffer_.count = static_cast<int32_t>(vertices_.size());
    vertexCount_ = 0;
    ResetParticles();
  }

  // Every record waits for a new life: with a first-age function it is alive with that
  // (usually negative) age and lifetime 0, which staggers the first births; without
  // one it is dead.
  void ResetParticles() {
    for (R& p : records_) {
      p.lifetime = 0.0f;
      if (firstAge_) {
        p.age = firstAge_->Generate();
        p.dead = false;
      } else {
        p.dead = true;
      }
    }
  }

  void FillGeometry() { vertexCount_ = GeomStatFiller::Fill(records_.data(), recordCount_, buffer_.vertices, uv_); }

  Creator& GetCreator() { return updater_.creator; }
  UpdateObject& GetUpdate() { return updater_.update; }
  float GetEmission() const { return updater_.emission; }
  void SetEmission(float emission) { updater_.emission = emission; }
  const std::vector<R>& Records() const { return records_; }
  std::vector<R>& Records() { return records_; }
  int GetVertexCount() const { return vertexCount_; }
  const TVertex* Vertices() const { return buffer_.vertices; }
  TCreFuncF* GetFirstAge() const { return firstAge_.get(); }

 protected:
  std::vector<R> records_;
  int recordCount_ = 0;
  std::vector<TVertex> vertices_;
  TVertexBuffer buffer_;  // views vertices_
  int vertexCount_ = 0;
  ParticleUpdater<R, Creator, UpdateObject> updater_;
  std::unique_ptr<TCreFuncF> firstAge_;
  TUvArea uv_;  // of the texture, for quads
};

template <class R, class Creator, class UpdateObject>
class ParticleSystem : public TParticleSystem<R, Creator, UpdateObject> {
  using Base = TParticleSystem<R, Creator, UpdateObject>;

 public:
  ParticleSystem(CAnimator* owner, const std::string& name) : Base(owner, name) {
    emission_.Bind(&this->updater_.emission);
    this->AddChild(&emission_);
    this->AddChild(&firstInit_);
  }

  void Load(TXmlNode& node) override {
    const std::string rendType = node.GetAttribute("rend_type");
    blendMode_ = rendType == "addtive" || rendType == "add" ? 1 : 0;
    const std::string maxText = node.GetAttribute("max_particle");
    const std::string emissionText = node.GetAttribute("emission");
    ForEachChild(node, [&](TXmlNode& child) {
      if (child.IsName("CREATE")) {
        this->updater_.creator.Load(child);
      } else if (child.IsName("UPDATE")) {
        this->updater_.update.Load(child, KeySource());
      } else if (child.IsName("FCAGE")) {
        LoadFirstAge(child);
      }
    });
    this->SetMaxParticles(RecordCount(maxText));
    firstInit_.SetValue(0.0f);
    this->updater_.emission = static_cast<float>(StringToInt(emissionText));
    SetTexture(node.GetAttribute("tex"));
    this->updater_.creator.BindHandles(*this);
  }

  void Update(float dt) override {
    // A NaN step would make every age NaN, and no particle would die.
    if (!(dt > 0.0f)) return;
    if (firstInit_.GetValue() != 0.0f) {
      this->ResetParticles();
      firstInit_.SetValue(0.0f);
    }
    this->Simulate(dt);
  }

  void Draw() override {
    TRenderDevice* device = GetRenderDevice();
    if (this->vertexCount_ == 0 || texture_.IsNull() || !device) return;  // no device before start-up or after shutdown
    device->SetFilterMode(1);
    device->SetBlendMode(blendMode_);
    texture_->Bind();
    device->DrawVertexBuffer(&this->buffer_, kTriangleList, 0, this->vertexCount_ / 3);
  }

  // Draws with a texture the caller already holds (a broken picture's page).
  void SetTexturePointer(const TSafePointer<TTexture*>& texture) {
    texture_ = texture;
    this->uv_ = UvAreaOf(texture_);
  }
  void SetTexture(const std::string& name) override {
    // A system made without an animator (or before the pool exists) has no owner to ask.
    CAnimator* owner = this->GetOwner();
    TTexturePool* pool = owner ? owner->GetTexturePool() : GlobalTexturePool();
    texture_ = name.empty() || !pool ? TSafePointer<TTexture*>() : pool->GetTexture(name);
    this->uv_ = UvAreaOf(texture_);
  }

  TSafePointer<TTexture*> GetTexture() const override { return texture_; }

  int GetBlendMode() const { return blendMode_; }
  CFloatHandle& EmissionHandle() { return emission_; }
  CFloatHandle& FirstInitHandle() { return firstInit_; }

 private:
  int RecordCount(const std::string& text) const {
    if (text.empty()) return 30;
    const int n = StringToInt(text);
    if (n <= 0 || n > Base::kMaxRecords) {
      LogError("particle system '%s': max_particle \"%s\" is not a usable count; the system stays empty",
               this->GetName().c_str(), text.c_str());
      return 0;
    }
    return n;
  }

  // "<file>: particle system '<name>' UPDATE", for the errors about its keys.
  std::string KeySource() const {
    const std::string file = this->GetOwner() ? this->GetOwner()->GetFileName() : std::string();
    return (file.empty() ? file : file + ": ") + "particle system '" + this->GetName() + "' UPDATE";
  }

  void LoadFirstAge(TXmlNode& element) {
    const std::string type = element.GetAttribute("type");
    std::unique_ptr<TCreFuncF> function = CreateFloatCreFunc(type, "first_age");
    if (!function) {
      LogError("particle system '%s': FCAGE of unknown type '%s' is skipped", this->GetName().c_str(), type.c_str());
      return;
    }
    function->Load(element);
    this->firstAge_ = std::move(function);
  }

  // The texture's part a quad shows: an atlas item's rectangle on its page, else all. A
  // packed image would otherwise show its whole atlas page on every particle.
  static TUvArea UvAreaOf(const TSafePointer<TTexture*>& texture) {
    const TRect* item = AtlasRectOf(texture);
    if (texture.IsNull() || !item || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return TUvArea();
    const float w = static_cast<float>(texture->GetWidth()), h = static_cast<float>(texture->GetHeight());
    return TUvArea{static_cast<float>(item->left) / w, static_cast<float>(item->top) / h,
                   static_cast<float>(item->right) / w, static_cast<float>(item->bottom) / h};
  }

  TSafePointer<TTexture*> texture_;
  CFloatHandle emission_{"emission"};
  CFloatHandle firstInit_{"first_init"};
  int blendMode_ = 0;
};
