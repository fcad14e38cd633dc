#pragma once
// The views reachable from one view through its exit arrows, as a depth-first spanning
// tree: each node but the root is named by the "type" of the arrow that leads to it.
// The quest's hint builds one from the current view to learn which way to point.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQuestHost;
class CView;

class TViewTree {
 public:
  // A null root makes the node its own root.
  TViewTree(CView* view, const std::string& name, TViewTree* root);
  ~TViewTree();
  TViewTree(const TViewTree&) = delete;
  TViewTree& operator=(const TViewTree&) = delete;

  // Adds, for each arrow of the view in turn, the view it leads to unless the tree holds
  // it already, and grows that node at once. Arrows to no view are skipped.
  void Build();
  // The node of the view in this subtree, or null.
  TViewTree* FindNode(const CView* view);
  // Depth first (this node's own view excluded), the first view that has something to
  // pick now, named by the arrow out of this node's view on the way to it. Empty when
  // there is none.
  std::string FindPickable();
  // The same for a view with something that takes one of the items (in list order).
  std::string FindApplicable(const std::vector<std::string>& items);
  // Deletes every child with its subtree.
  void Clear();

  CView* GetView() const { return view_; }
  const std::string& GetName() const { return name_; }
  const std::vector<std::unique_ptr<TViewTree>>& Children() const { return children_; }

 private:
  template <class Test>
  std::string NameOfFirstPassing(Test& test);

  CView* view_;
  std::string name_;
  std::vector<std::unique_ptr<TViewTree>> children_;
  TViewTree* root_;
};

// Where the hint's arrow towards another room stands for each way's edge type ("arrow_left"
// …), and the way it points (degrees).
struct TEdgeArrowPlace {
  const char* type;
  float angle;
  int32_t x, y;
};
const std::vector<TEdgeArrowPlace>& EdgeArrowPlaces();

// The hint's last resort: when no hint arrow is current, an arrow at the screen edge the
// view tree of the view points to (toward something to pick, else toward a place for
// one of the items). True when one was shown.
bool ShowArrowToNextView(CQuestHost& quest, CView& view, const std::vector<std::string>& items);
