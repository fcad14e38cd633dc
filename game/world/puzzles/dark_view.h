#pragma once
// A scene in darkness (DARK): until its flag "done" is "true" the view owns a lamp that
// follows the cursor, and black covers everything but a rectangle round the cursor.
// Deleting the entity "lamp" (the puzzle solved) lights the whole view.

#include "engine/render/render_device.h"
#include "game/world/view.h"

class CDarkView : public CView {
 public:
  KV_CLASS_TAG(CDarkView, CView)

  CDarkView(TXmlNode& element, CQuestHost* quest);
  ~CDarkView() override;

  void DrawOver() override;
  void Update(float dt) override;
  bool OnMouseMove(const TPoint& point) override;
  void CreateEntities(TXmlNode& element) override;
  void LoadView(TXmlNode& element, CQuestHost* quest) override;

  CEntity* GetLamp() const { return lamp_.Get(); }
  const TVertexBuffer& DarknessVertices() const { return darkness_; }
  // The lit rectangle's size, from the flags "x" and "y".

 private:
  // The pointer's stored position, in the view's own pixels.
  TPoint StoredCursor() const;
  // Four black quads round the lit rectangle centred on the torch; the lamp is centred
  // there.
  void BuildDarkness();

  TVertexBuffer darkness_;
  float litWidth_ = 0.0f;
  float litHeight_ = 0.0f;
  TSafePointer<CEntity*> lamp_;
  // Where the torch stands: every move the view is given, and the pointer's own position
  // whenever that changed (see Update).
  TPoint torch_;
  TPoint cursorSeen_;
};
