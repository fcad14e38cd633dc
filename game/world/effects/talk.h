#pragma once
// A talk bubble of a screen: an animator read from the ANIMATOR elements at the top of an
// XML file (the last one is kept) with the owner's texture pool; done when its current
// animation has stopped. Its "text" model belongs to the owner and is taken out, not deleted.

#include <memory>
#include <string>

#include "anim/core/animation.h"
#include "anim/core/animator.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/effects/base_effect.h"
#include "platform/runtime/log.h"

template <class TOwner>
class CTalk : public CBaseEffect {
 public:
  KV_CLASS_TAG(CTalk, CBaseEffect)

  CTalk(TOwner* owner, const std::string& file) : owner_(owner) {
    TXmlNode document;
    if (!TXmlNode::LoadXml(file, document)) LogError("talk bubble: cannot read %s", file.c_str());
    for (TXmlNode& node : ChildElements(document, "ANIMATOR")) LoadAnimator(node);
    // A file without one leaves an empty animator, not a null one to draw and update.
    if (!animator_) animator_ = std::make_unique<CAnimator>();
  }
  ~CTalk() override {
    animator_->RemoveModel("text", false);
    animator_.reset();
  }

  void Draw() override { animator_->Draw(); }
  void Update(float dt) override {
    CAnimator::CAnim* current = animator_->GetCurrentAnimation();
    if (current && !current->IsPlaying()) finished_ = true;
    animator_->Update(dt);
  }
  void Start() override { animator_->SetAnimation("activate"); }

  CAnimator& GetAnimator() { return *animator_; }

 protected:
  void LoadAnimator(TXmlNode& node) {
    animator_ = std::make_unique<CAnimator>();
    animator_->SetTexturePool(owner_->GetTexturePool());
    animator_->LoadAnimatorNode(node, false);
  }

  TOwner* owner_;
  std::unique_ptr<CAnimator> animator_;
};
