#pragma once
// The tools panel's list: a shop and a rack at once. Every kind of tool on offer is a
// shop item; a bought tool becomes a tool entity held by a place on the rack, and a tool
// worn out leaves the rack and is offered again.

#include <memory>
#include <string>
#include <vector>

#include "game/world/collect_panel.h"

class CEntity;
class CQuestHost;
class CToolItem;
class CToolPlace;
class CToolsPanel;
class CView;
class TBatchImage;
class TTexturePool;
class TXmlNode;
struct TToolKind;

// One variant of a tool kind: an ENTITY or ROTABLE element of "tools/tools.xml".
struct TToolVariant {
  std::string type;
  const TBatchImage* layer = nullptr;  // the tools view's layer named by "defModel" or "id"
  std::string layerName;
  std::unique_ptr<TXmlNode> element;
  TToolKind* kind = nullptr;
};

// One TOOL element: its script and its variants.
struct TToolKind {
  std::unique_ptr<TXmlNode> script;
  std::vector<std::unique_ptr<TToolVariant>> variants;
};

class CToolsContent : public ICollectPanel {
 public:
  KV_CLASS_TAG(CToolsContent, ICollectPanel)

  CToolsContent(CToolsPanel* panel, CView* tools);
  ~CToolsContent() override;

  // ---- what the entity code asks ----
  float GetItemScale(CEntity* entity) const override;
  TPoint GetItemPos(CEntity* entity) const override;
  bool Contains(CEntity* entity) const override;
  bool Accept(CEntity*) override { return true; }
  bool TakeEntity(CEntity* entity) override;
  // The tool held by the place of that id.
  CEntity* FindEntity(const std::string& id) const override;
  bool MarkDone(const std::string&) override { return false; }
  // A rack place for a tool entity in the rack state; false for anything else.
  bool AddEntity(CEntity* entity) override;

  // ---- the list in its panel ----
  // Reads the TOOLS element's kinds, then the player's tools ("tools") and whether the
  // panel was open ("tools_open").
  void LoadTasks(TXmlNode& element) override;
  void SaveTasks(TXmlNode& element) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseUp(const TPoint&) override { return true; }
  void Draw() override;
  void Update(float dt) override;
  void CollectItemIds(std::vector<std::string>*, std::vector<std::string>*, const TPoint&) const override {}

  // The tools (and their view) follow the quest and take its script functions.
  void SetQuest(CQuestHost* quest);
  CToolPlace* FindPlace(const std::string& id) const;
  // The worn-out tool leaves the rack and is offered in the shop again.
  void RemoveTool(const std::string& id);

  // The tools panel's own texture pool.
  TTexturePool* GetPool() const;
  CToolsPanel* GetPanel() const { return panel_; }
  CView* GetToolsView() const { return tools_; }
  const std::vector<std::unique_ptr<CToolPlace>>& Places() const { return places_; }
  const std::vector<std::unique_ptr<CToolItem>>& Items() const { return items_; }
  CToolItem* FindItem(const std::string& name) const;
  // The build set by SetQuest; null before.
  CQuestHost* GetCurrentQuest() const { return quest_; }
  // A point of the panel through its camera mapping, plus the panel's left and top.
  TPoint OnPanelsParent(const TPoint& point) const;

 private:
  CToolsPanel* panel_;
  CView* tools_;
  std::vector<std::unique_ptr<CToolPlace>> places_;
  std::vector<std::unique_ptr<TToolKind>> kinds_;
  std::vector<std::unique_ptr<CToolItem>> items_;
  CQuestHost* quest_ = nullptr;
};
