#pragma once
// What the world map draws above its background: decorations (CMapAnim) and location
// markers (map_location.h), each made from one element of the map file.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/assets/batch.h"
#include "engine/util/class_tag.h"

class CGameMap;
class TXmlNode;

class CMapElement {
 public:
  KV_CLASS_TAG_ROOT(CMapElement)
  virtual ~CMapElement() = default;
  virtual void Draw() = 0;
  virtual void Update(float dt) = 0;
};

// A decoration: a map picture, optionally moved by an animation file.
class CMapAnim : public CMapElement {
 public:
  KV_CLASS_TAG(CMapAnim, CMapElement)

  // Reads id, tex and script, then loads the look.
  CMapAnim(TXmlNode& element, CGameMap* map);
  ~CMapAnim() override;

  void Draw() override { animator_->Draw(); }
  void Update(float dt) override { animator_->Update(dt); }

  const std::string& GetId() const { return id_; }
  const TBatchImage* GetPicture() const { return picture_.get(); }
  CAnimator& GetAnimator() { return *animator_; }

 private:
  // The animation file when script names one (else a bare sprite model "main"), the
  // picture tex on "main", then "start". A tex the map lacks is logged and left out.
  void LoadModel();

  std::unique_ptr<TBatchImage> picture_;
  CGameMap* map_;
  std::unique_ptr<CAnimator> animator_;
  std::string id_;
  std::string script_;
  std::string tex_;
};
