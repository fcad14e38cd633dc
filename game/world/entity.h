#pragma once
// The interactive entity (ENTITY): a drawable entity with a script and its hooks
// ("Pick", "Apply", "Put"), a pick flag, its own position for hit tests and moves, and
// the effects its values describe (glow, shine, stars, animator, animation), so that a
// saved and reloaded entity looks and behaves the same.

#include <memory>
#include <string>

#include "game/world/drawable_entity.h"
#include "ui/script/script_holder.h"

class CHandle;
class CQuestHost;
class ICollectPanel;
class TWindow;

class CEntity : public CDrawableEntity {
 public:
  KV_CLASS_TAG(CEntity, CDrawableEntity)

  // Bare: for kinds that read their elements themselves.
  CEntity() = default;
  // From an ENTITY element: FLAGS, then the element's attributes (the element wins),
  // the picture, then LoadElements.
  CEntity(TXmlNode& element, CView* view);
  // At run time, from a picture (copied).
  CEntity(const std::string& id, const TBatchImage& image, CView* view);
  ~CEntity() override;

  // Reads SCRIPT and MODEL and applies the values (pick, draw, state, effects).
  virtual void LoadElements(TXmlNode& element);

  // ---- operations shared with the drawable entity ----
  bool HitTest(const TPoint& point) const override;
  void Save(TXmlNode& node) override;
  void Update(float dt) override;
  bool OnClick(const TPoint& point) override;
  // Stores the value, then keeps the view's mouse-over list in step with "cursor",
  // "glow_effect" and "buy_ready".
  void SetValue(const std::string& name, const std::string& value) override;
  void SetModel(const TBatchImage* image, bool keepPlace) override;
  void SetPos(float x, float y) override;

  // ---- effects and motion ----
  virtual void FitStars();
  virtual void CenterOn(CDrawableEntity* other);
  // The view calls it with its previous and current cursor points.
  virtual bool OnMouseOver(const TPoint& previous, const TPoint& current);
  virtual bool IntersectsRect(const TPoint& a, const TPoint& b) const;
  // Nothing in a plain entity; button entities open their route help.
  virtual void Activate() {}
  virtual void Glow(const std::string& file);
  virtual void MoveCentreTo(float x, float y);
  virtual void DragCentreTo(int32_t x, int32_t y);
  virtual void SetAnimator(const std::string& file, const std::string& animation);
  virtual void PlayAnimation(const std::string& name);

  void ShowStarEffect();
  void ShowStarMarkEffect();
  // "pos.h" of the own animator (when it has one) := the centre at the position.
  void SyncPosHandle();

  // ---- actions: moves between view, hand, panels and flights (entity_actions.cpp) ----
  // Into the player's hand, under the cursor; a held entity goes home first.
  void TakeToHand();
  // Home: from the hand into a panel, or from the view or a panel with a flight. A held
  // entity that no panel takes stays in the hand.
  void PutBack();
  void PutToView(const std::string& viewName);
  // On the target: the item of that id moves into this entity's view (or the container
  // its value "cont" names), keeping its place on the screen.
  void GlueOn(const std::string& itemId);
  // Flies to the build's star counter and is used up.
  void StarFly();
  // Breaks into the recycle bin and is used up.
  void MoveToRecycle();
  // The flight to a panel (its window and content list).
  void FlyHome(TWindow* panel, ICollectPanel* content);
  // The view's layer "<model name>_c" becomes the picture, centred where it was, when
  // the picture is the model's own image.
  void SwapToCarriedPicture();

  // ---- script ----
  void SetScript(const std::string& text);
  bool CallScriptFunction(const std::string& name, const std::string& argument, bool force);
  bool CanPick();
  bool CanApply(const std::string& heldId);
  bool Put(const std::string& argument);
  std::string GetScriptText() const { return scriptText_; }
  IScript* GetScript() const { return script_.get(); }

  void SetState(int32_t code);
  void SetPick(bool pick);
  bool IsPickable() const { return pick_; }
  bool IsFresh() const { return fresh_; }
  // New this frame again: the next update with time passing clears it.
  void MarkFresh() { fresh_ = true; }
  TPoint GetPosition() const { return position_; }

  CHandle* GetModelPart(const std::string& path) const;
  TPoint GetEntityPartPos() const;
  bool IsAnimating() const;

 protected:
  // The script exactly as given (no id prefix), in a fresh holder of that many states.
  void SetScriptText(const std::string& text, int states = 1);
  // Where a MODEL record's picture is looked up: a plain entity asks the view its layer
  // names (else the newest view); an animated one the layer's own atlas.
  enum class EModelAtlas { OfTheLayersView, OfTheLayer };
  // The picture record a MODEL element names (its quest layer, atlas item and place);
  // null when the layer or its picture is missing.
  std::unique_ptr<TBatchImage> ReadModelRecord(TXmlNode& element,
                                               EModelAtlas from = EModelAtlas::OfTheLayersView) const;
  // The values "animator" ("file!animation"), "animation", "star_effect" and
  // "star_mark_effect", as loading applies them.
  void ApplyAnimatorValues();
  // The value "state", as loading applies it: toolsText (a plain entity's "tools", an
  // animated one's "TOOLS"), "view", "hand" and "panel" set the location; any other
  // text, an empty one included, leaves it.
  void ApplyLoadedState(const char* toolsText);
  void SetPosition(const TPoint& position) { position_ = position; }

 private:
  // Whether the quest lets the hook run (value "abs", or the quest's OnEntityPick).
  bool MayRun(const std::string& hook) const;
  // Runs a hook whose argument is always queued; "true" is reported to the quest.
  bool RunHookWithArgument(const std::string& hook, const std::string& argument);
  void MakeScriptHolder(int states = 1);
  void ReadModelElement(TXmlNode& element);
  // The glow fade toward "show" or "hide" from the current glow level.
  bool FadeGlow(const char* animation, const char* function, bool fadeIn);

  std::string scriptText_;
  std::unique_ptr<IScript> script_;
  TPoint position_;
  bool pick_ = true;
  TSafePointer<CEntity*> lastHeld_;
  bool applyOk_ = false;
};
