#pragma once
// An entity with a picture: a private copy of an image record (its model), an own
// animator whose sprite "entity" shows it, a draw flag, a click mode and the value
// table that holds every state and is saved as FLAGS. The DRAW element makes a plain
// one: drawn and saved, never clicked.

#include <map>
#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/assets/batch.h"
#include "game/world/entity_base.h"

class CQuestHost;
class CSpriteAnimModel;
class CView;
class TTexturePool;

class CDrawableEntity : public CBaseEntity {
 public:
  KV_CLASS_TAG(CDrawableEntity, CBaseEntity)

  CDrawableEntity() = default;
  // From a DRAW element: attributes, then FLAGS (FLAGS wins), the picture from the
  // view's layer named by "defModel" (default the id).
  CDrawableEntity(TXmlNode& element, CView* view);
  ~CDrawableEntity() override;

  int32_t GetLevel() const override { return model_ ? model_->level : 0; }
  void Destroy() override;
  void Detach() override;
  bool HitTest(const TPoint& point) const override;
  void Save(TXmlNode& node) override;
  void Draw() override;
  void Update(float dt) override;
  bool OnClick(const TPoint&) override { return false; }
  void SetValue(const std::string& name, const std::string& value) override;
  std::string GetValue(const std::string& name) const override;

  // The picture becomes a copy of the record; without keepPlace its centre stays where
  // the old picture's centre was.
  virtual void SetModel(const TBatchImage* image, bool keepPlace);
  // The picture's top-left corner (truncated) and the sprite's centre.
  virtual void SetPos(float x, float y);

  void SetDraw(bool draw);
  void SetClickMode(bool full);
  // A blank, untextured model and a fresh animator with an empty sprite "entity".
  void MakeOwnModel();

  TBatchImage* GetModel() const { return model_.get(); }
  CAnimator* GetAnimator() const { return animator_.get(); }
  CView* GetView() const { return view_; }
  void SetView(CView* view) { view_ = view; }
  CQuestHost* GetQuest() const;
  const std::map<std::string, std::string>& Values() const { return values_; }
  void EraseValue(const std::string& name);
  // Bytes of the names and values the entity keeps (what a script may add to is capped).
  size_t StoredValueBytes() const { return storedBytes_; }
  bool IsDrawn() const { return draw_; }
  bool IsWholeRectClickable() const { return wholeRect_ != 0; }
  const std::string& GetModelName() const { return modelName_; }
  // The model's centre (x + w/2, y + h/2), halves truncated.
  TPoint ModelCentre() const;

 protected:
  // Hit test of the picture with its top-left corner at (left, top), edges included.
  bool HitTestAt(int32_t left, int32_t top, const TPoint& point) const;
  // Click mode, model name and picture from the values and the view's layers (a blank
  // own model without one), then the location code.
  void TakePictureFromLayer();
  // Location code from the value "state" (empty: writes "view").
  void ApplyStateValue();
  // The draw flag from the value "draw" (anything but "false" draws).
  void ApplyDrawValue();
  // A new animator on the quest's pool and the view's atlas.
  std::unique_ptr<CAnimator> NewAnimator() const;
  CSpriteAnimModel* EntitySprite() const;
  // Reads the element's attributes (except "id") into the values.
  void ReadAttributes(TXmlNode& element);
  // Reads every FLAGS child's attributes into the values.
  void ReadFlags(TXmlNode& element);

  std::unique_ptr<TBatchImage> model_;
  CView* view_ = nullptr;
  int32_t wholeRect_ = 0;
  std::string modelName_;
  bool draw_ = true;
  std::map<std::string, std::string> values_;
  // The names and values in values_; recounted by whoever writes values_ directly.
  size_t storedBytes_ = 0;
  void RecountStoredValues();
  std::unique_ptr<CAnimator> animator_;
  bool fresh_ = false;
};

// The sprite model of that name in the animator, or null.
CSpriteAnimModel* FindSpriteModel(CAnimator* animator, const std::string& name);
