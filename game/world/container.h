#pragma once
// A container (CONTAINER): an entity that holds others, such as a cupboard or a box.
// Closed, it is a plain entity and its children are out of reach; opened (value
// "opened" = "true") it shows its opened picture and its children are drawn, updated,
// hit, clicked and hovered through it, the top child first. The children live only
// here: the view asks the container to find, delete or detach them.

#include <memory>
#include <string>
#include <vector>

#include "engine/strings/flag_text.h"
#include "game/world/entity.h"

class CContainer : public CEntity {
 public:
  KV_CLASS_TAG(CContainer, CEntity)

  CContainer(TXmlNode& element, CView* view);
  // The children, pending ones included, go with it.
  ~CContainer() override;

  bool HitTest(const TPoint& point) const override;
  void Save(TXmlNode& node) override;
  void Draw() override;
  void Update(float dt) override;
  // Its own click, then (opened) the children from the top; always handled.
  bool OnClick(const TPoint& point) override;
  // "opened" swaps the picture and re-sorts the view.
  void SetValue(const std::string& name, const std::string& value) override;
  bool OnMouseOver(const TPoint& previous, const TPoint& current) override;

  // The children and both pictures from the element.
  void LoadElements(TXmlNode& element) override;
  // Puts the entity in (out of the hand when it is held), sorted by level.
  virtual void AddChild(CBaseEntity* entity);
  // Depth first through every child container, opened or closed.
  CBaseEntity* FindChild(const std::string& id) const;
  // Out of the container tree: deleted at the holding container's next opened update,
  // or only unlinked. The held entity is deleted or released.
  void DeleteChild(CBaseEntity* entity);
  void RemoveChild(CBaseEntity* entity);
  // Whether an opened container holds a child that can be picked now, or that takes
  // the held item; found children are appended to the list when one is given.
  bool HasPickableChild(std::vector<TSafePointer<CEntity*>>* found);
  bool HasApplicableChild(const std::string& heldId, std::vector<TSafePointer<CEntity*>>* found);

  bool IsOpened() const { return FlagFromText(GetValue("opened"), false); }
  const std::vector<CBaseEntity*>& Children() const { return children_; }
  const std::vector<CBaseEntity*>& Pending() const { return pending_; }

 protected:
  void SortChildren();
  // Unlinks the entity from this tree; it goes to the pending list of the container
  // that held it when `condemn` is set.
  void TakeOut(CBaseEntity* entity, bool condemn);

  std::vector<CBaseEntity*> children_;  // owned, by level
  std::vector<CBaseEntity*> pending_;   // owned, deleted at the next opened update
  std::unique_ptr<TBatchImage> closedPicture_;
  std::unique_ptr<TBatchImage> openedPicture_;
};

// Whether the entity lies inside a closed container of the list, or inside a closed one
// further in: the pointer does not reach it there. False for an entity of the list itself.
bool IsBehindClosedLid(const std::vector<CBaseEntity*>& entities, const CBaseEntity* entity);
