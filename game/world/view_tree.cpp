#include "game/world/view_tree.h"

#include "game/world/effects/view_arrow.h"

#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

TViewTree::TViewTree(CView* view, const std::string& name, TViewTree* root)
    : view_(view), name_(name), root_(root ? root : this) {}

TViewTree::~TViewTree() { Clear(); }

void TViewTree::Build() {
  CQuestHost* quest = view_ ? view_->GetQuest() : nullptr;
  if (!quest) return;
  // A copy: the list belongs to the view.
  const std::vector<CEntity*> arrows = view_->Arrows();
  for (CEntity* arrow : arrows) {
    CView* target = quest->GetView(arrow->GetValue("dest"));
    // An arrow to no known view adds no node: a node without a view would be read through
    // null by every search of the tree.
    if (!target || root_->FindNode(target)) continue;
    children_.push_back(std::make_unique<TViewTree>(target, arrow->GetValue("type"), root_));
    children_.back()->Build();
  }
}

TViewTree* TViewTree::FindNode(const CView* view) {
  if (view_ == view) return this;
  for (const std::unique_ptr<TViewTree>& child : children_) {
    if (TViewTree* found = child->FindNode(view)) return found;
  }
  return nullptr;
}

// Depth first, the name of this node's child on whose way a passing view lies: the arrow
// out of this node's view. Naming the arrow into a view two rooms away instead (the
// arrow inside the room between) would point the hint at a wall of the player's room,
// or at another way out of it.
template <class Test>
std::string TViewTree::NameOfFirstPassing(Test& test) {
  for (const std::unique_ptr<TViewTree>& child : children_) {
    if (test(*child->view_) || !child->NameOfFirstPassing(test).empty()) return child->name_;
  }
  return std::string();
}

std::string TViewTree::FindPickable() {
  auto test = [](CView& view) { return view.HasPickable(); };
  return NameOfFirstPassing(test);
}

std::string TViewTree::FindApplicable(const std::vector<std::string>& items) {
  auto test = [&](CView& view) {
    for (const std::string& item : items)
      if (view.HasApplicable(item)) return true;
    return false;
  };
  return NameOfFirstPassing(test);
}

void TViewTree::Clear() { children_.clear(); }

const std::vector<TEdgeArrowPlace>& EdgeArrowPlaces() {
  static const std::vector<TEdgeArrowPlace> kPlaces = {{"arrow_left", 180.0f, 75, 310},
                                                       {"arrow_right", 0.0f, 950, 310},
                                                       {"arrow_top", 90.0f, 512, 75},
                                                       {"arrow_down", -90.0f, 512, 550}};
  return kPlaces;
}

namespace {

// An arrow at the screen edge named by the arrow type; true when one was shown.
bool ShowEdgeArrow(CQuestHost& quest, const std::string& direction) {
  for (const TEdgeArrowPlace& edge : EdgeArrowPlaces()) {
    if (direction != edge.type) continue;
    quest.AddEffect(new CViewArrow(quest.GetPool(), edge.angle, edge.x, edge.y));
    return true;
  }
  return false;
}

}  // namespace

bool ShowArrowToNextView(CQuestHost& quest, CView& view, const std::vector<std::string>& items) {
  if (CViewArrow::Current()) return false;
  TViewTree root(&view, "root", nullptr);
  root.Build();
  std::string direction = root.FindPickable();
  if (direction.empty()) direction = root.FindApplicable(items);
  return ShowEdgeArrow(quest, direction);
}
