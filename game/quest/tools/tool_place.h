#pragma once
// One slot of the tools panel's rack: a place task with a single item, the bought tool.
// A press gives the tool into the hand; when it comes back the place takes it again.
// While the tool is out the place wears it down: each time its "heal" reaches 0 the
// tool moves on to its next wear picture with a fresh heal, and without a next picture
// it is worn out (the tools list then offers it in the shop again).

#include <string>

#include "game/quest/panel/entity_task.h"

class CView;

class CToolPlace : public CEntityTask {
 public:
  KV_CLASS_TAG(CToolPlace, CEntityTask)

  static constexpr int32_t kBoxWidth = 187;
  static constexpr int32_t kBoxHeight = 62;

  // The name is the tool's place id (entity id, ":", layer name); tools holds the tool
  // pictures (its layers are the quest's layers "tools.<name>").
  CToolPlace(ICollectPanel* owner, CQuestHost* quest, CView* tools, const std::string& placeId);

  // Binds the place to its tool; a place takes one tool only (a second call is refused).
  bool SetTool(CEntity* entity);
  // Top-left corner of a card of that size centred on the tool's rack cell ("i", "j").
  static TVec2 GetRackPos(const CEntity& entity, float width, float height);
  // The tool as it was saved: its picture and its heal.
  void SetVariant(const std::string& model, const std::string& heal);
  // The card's centre.
  TPoint GetPos() const;

  void Update(float dt) override;
  bool OnMouseMove(const TPoint& point) override;
  void SaveState(TXmlNode& element) override;
  bool IsAnimating() override { return false; }
  void Show() override {}
  void Hide() override {}
  bool TakeEntity(CEntity* entity) override;

  bool IsWornOut() const { return wornOut_; }
  int32_t GetReferenceHeal() const { return referenceHeal_; }

 private:
  // The held tool's next wear picture, or worn out.
  void Wear(CEntity* held, int32_t heal);
  const TBatchImage* ToolLayer(const std::string& name) const;
  void SetItemPicture(const std::string& layerName);

  CView* tools_;
  int32_t referenceHeal_ = 0;
  bool wornOut_ = false;
  bool toolSet_ = false;
};

// A tool picture name split into its base and its wear level: "brush_3" is ("brush", 3),
// "brush" is ("brush", 0); "_ent" parts are dropped first.
struct TWearName {
  std::string base;
  int level = 0;
};
TWearName ParseWearName(const std::string& layerName);
