#include "ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/input_event.h"
#include "tests/ui/input_events.h"

namespace {

using ui_test::InputAt;

// A window that writes every handler call into a shared journal and answers as told.
class Probe : public TWindow {
 public:
  Probe(std::string tag, std::vector<std::string>* journal, bool consume = true)
      : tag_(std::move(tag)), journal_(journal), consume_(consume) {}
  bool OnMouseDown(const TPoint& p) override { return Note("down", p); }
  bool OnMouseUp(const TPoint& p) override { return Note("up", p); }
  bool OnMouseMove(const TPoint& p) override { return Note("move", p); }
  bool OnRightDown(const TPoint& p) override { return Note("right", p); }
  bool OnKey(int32_t code) override {
    journal_->push_back(tag_ + ":key");
    return false;
  }
  void Update(float dt) override {
    journal_->push_back(tag_ + ":update");
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;
  std::function<void()> onMouse;

 private:
  bool Note(const char* what, const TPoint& p) {
    journal_->push_back(tag_ + ":" + what + "@" + std::to_string(p.x) + "," + std::to_string(p.y));
    if (onMouse) onMouse();
    return consume_;
  }
  std::string tag_;
  std::vector<std::string>* journal_;
  bool consume_;
};


}  // namespace

TEST(WindowTree, RectanglesFollowTheParent) {
  TWindow root;
  EXPECT_EQ(root.GetAbsRect(), TRect(0, 0, 1024, 768));
  auto* parent = new TWindow;
  parent->SetRect(TRect(100, 50, 400, 300));
  root.AddChild(parent);
  auto* child = new TWindow;
  child->SetRect(TRect(10, 20, 60, 40));
  parent->AddChild(child);
  EXPECT_EQ(child->GetAbsRect(), TRect(110, 70, 160, 90));
  parent->SetPos(200, 0);
  EXPECT_EQ(parent->GetRect(), TRect(200, 0, 500, 250));
  EXPECT_EQ(child->GetAbsRect(), TRect(210, 20, 260, 40));
  // Leaving the tree: the absolute rectangle becomes the local one.
  parent->RemoveChild(child);
  EXPECT_EQ(child->GetAbsRect(), TRect(10, 20, 60, 40));
  delete child;

  const TRect r(10, 20, 30, 40);
  EXPECT_TRUE(r.Contains(TPoint(10, 20)));
  EXPECT_FALSE(r.Contains(TPoint(30, 25)));
  EXPECT_FALSE(r.Contains(TPoint(15, 40)));
  EXPECT_FALSE(r.Contains(TPoint(9, 25)));
}

TEST(WindowTree, ChildListOperations) {
  TWindow root;
  auto* a = new TWindow;
  auto* b = new TWindow;
  auto* c = new TWindow;
  a->SetName("a");
  b->SetName("b");
  c->SetName("c");
  for (TWindow* w : {a, b, c}) root.AddChild(w);
  root.AddChild(a);  // already a child: nothing changes
  EXPECT_EQ(root.Children(), (std::vector<TWindow*>{a, b, c}));
  EXPECT_FALSE(root.IsChanged());
  EXPECT_EQ(root.FindChild("b"), b);
  EXPECT_EQ(root.FindChild("x"), nullptr);

  a->BringToFront();
  EXPECT_EQ(root.Children(), (std::vector<TWindow*>{b, c, a}));
  EXPECT_TRUE(root.IsChanged());
  root.ClearChanged();
  a->BringToFront();  // already last
  EXPECT_FALSE(root.IsChanged());

  a->MoveBefore(b);  // drawn right after b
  EXPECT_EQ(root.Children(), (std::vector<TWindow*>{b, a, c}));
  EXPECT_TRUE(root.IsChanged());

  // Moving to another parent takes the window from the first one.
  TWindow other;
  other.AddChild(c);
  EXPECT_EQ(c->GetParent(), &other);
  EXPECT_EQ(root.Children(), (std::vector<TWindow*>{b, a}));

  // Emptying with the child cursor, removing each child as it comes.
  root.ResetChildCursor();
  std::vector<TWindow*> removed;
  while (TWindow* w = root.NextChild()) {
    root.RemoveChild(w);
    removed.push_back(w);
  }
  EXPECT_EQ(removed, (std::vector<TWindow*>{b, a}));
  EXPECT_FALSE(root.HasChildren());
  for (TWindow* w : removed) delete w;
}

TEST(WindowTree, MouseGoesToTheLastChildUnderThePointFirst) {
  std::vector<std::string> journal;
  Probe root("root", &journal);
  root.SetRect(TRect(0, 0, 1024, 768));
  auto* below = new Probe("below", &journal, false);
  auto* above = new Probe("above", &journal, false);
  below->SetRect(TRect(100, 100, 300, 300));
  above->SetRect(TRect(200, 200, 400, 400));
  root.AddChild(below);
  root.AddChild(above);

  // In the overlap, neither child consumes: the root's handler gets its local point.
  EXPECT_TRUE(root.RouteEvent(InputAt(TInputEvent::LeftDown, 250, 260)));
  EXPECT_EQ(journal, (std::vector<std::string>{"above:down@50,60", "below:down@150,160", "root:down@250,260"}));

  // Outside "above": only "below" is asked. Right edge excluded.
  journal.clear();
  EXPECT_TRUE(root.RouteEvent(InputAt(TInputEvent::MouseMove, 150, 150)));
  EXPECT_EQ(journal, (std::vector<std::string>{"below:move@50,50", "root:move@150,150"}));
  journal.clear();
  root.RouteEvent(InputAt(TInputEvent::LeftUp, 400, 250));
  EXPECT_EQ(journal, (std::vector<std::string>{"root:up@400,250"}));

  // A right-button release reaches no handler and counts as consumed.
  journal.clear();
  EXPECT_TRUE(root.RouteEvent(InputAt(TInputEvent::RightUp, 250, 250)));
  EXPECT_TRUE(journal.empty());
}

TEST(WindowTree, KeysReachTheTopMostLeafFirstThenEveryAncestor) {
  std::vector<std::string> journal;
  Probe root("root", &journal);
  auto* left = new Probe("left", &journal);
  auto* right = new Probe("right", &journal);
  auto* leaf = new Probe("leaf", &journal);
  root.AddChild(left);
  root.AddChild(right);
  right->AddChild(leaf);
  TInputEvent key;
  key.type = TInputEvent::Key;
  key.code = 27;
  EXPECT_FALSE(root.RouteEvent(key));
  EXPECT_EQ(journal, (std::vector<std::string>{"leaf:key", "right:key", "left:key", "root:key"}));
}

TEST(WindowTree, HandlerDeletingASiblingDuringRoutingIsSafe) {
  std::vector<std::string> journal;
  Probe root("root", &journal);
  auto* below = new Probe("below", &journal);
  auto* above = new Probe("above", &journal, false);
  root.AddChild(below);
  root.AddChild(above);
  above->onMouse = [&] {
    root.RemoveChild(below);
    delete below;
  };
  EXPECT_TRUE(root.RouteEvent(InputAt(TInputEvent::LeftDown, 5, 5)));
  EXPECT_EQ(journal, (std::vector<std::string>{"above:down@5,5", "root:down@5,5"}));
}

TEST(WindowTree, RemovalEndsTheUpdatePassAdditionJoinsIt) {
  std::vector<std::string> journal;
  Probe root("root", &journal);
  auto* a = new Probe("a", &journal);
  auto* b = new Probe("b", &journal);
  auto* c = new Probe("c", &journal);
  for (TWindow* w : {a, b, c}) root.AddChild(w);

  // b leaves during the pass: c waits for the next frame.
  b->onUpdate = [&] { root.RemoveChild(b); };
  root.UpdateTree(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"root:update", "a:update", "b:update"}));
  EXPECT_FALSE(root.IsChanged());
  journal.clear();
  root.UpdateTree(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"root:update", "a:update", "c:update"}));
  delete b;

  // A child added during the pass is updated in the same pass.
  journal.clear();
  auto* d = new Probe("d", &journal);
  a->onUpdate = [&] {
    if (!d->GetParent()) root.AddChild(d);
  };
  root.UpdateTree(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"root:update", "a:update", "c:update", "d:update"}));
}

TEST(WindowTree, CameraConversions) {
  TWindow window;
  // Without a camera the points stay.
  EXPECT_EQ(window.ToScreen(TPoint(522, 384)), TPoint(522, 384));
  EXPECT_FALSE(window.HasTransform());

  CVectorHandle pos("pos");
  CFloatHandle scale("scale");
  CFloatHandle angle("angle");
  pos.SetValue(TVec2(512, 384));
  scale.SetValue(1.0f);
  angle.SetValue(0.0f);
  window.SetCameraHandles(&pos, &scale, &angle);
  EXPECT_EQ(window.ToScreen(TPoint(100, 200)), TPoint(100, 200));
  EXPECT_EQ(window.FromScreen(TPoint(100, 200)), TPoint(100, 200));
  EXPECT_FALSE(window.HasTransform());

  scale.SetValue(2.0f);
  EXPECT_TRUE(window.HasTransform());
  EXPECT_EQ(window.ToScreen(TPoint(522, 384)), TPoint(532, 384));
  EXPECT_EQ(window.FromScreen(TPoint(532, 384)), TPoint(522, 384));

  // A quarter turn about the screen centre, and the way back.
  scale.SetValue(1.0f);
  angle.SetValue(1.5707963f);
  EXPECT_EQ(window.ToScreen(TPoint(612, 384)), TPoint(512, 484));
  EXPECT_EQ(window.FromScreen(TPoint(512, 484)), TPoint(612, 384));
  // Results are truncated toward zero.
  angle.SetValue(0.0f);
  scale.SetValue(3.0f);
  EXPECT_EQ(window.FromScreen(TPoint(522, 384)), TPoint(515, 384));
  EXPECT_EQ(window.FromScreen(TPoint(502, 374)), TPoint(508, 380));
  scale.SetValue(1.0f);

  // Local and absolute points of a moved window with a camera panned by (10, 0).
  angle.SetValue(0.0f);
  pos.SetValue(TVec2(522, 384));
  window.SetPos(100, 50);
  EXPECT_EQ(window.AbsoluteToLocal(TPoint(150, 80)), TPoint(60, 30));
  EXPECT_EQ(window.LocalToAbsolute(TPoint(60, 30)), TPoint(150, 80));
  EXPECT_EQ(window.ParentToLocal(TPoint(150, 80)), TPoint(60, 30));

  // A zero scale has no inverse; the point maps to the camera position.
  scale.SetValue(0.0f);
  EXPECT_EQ(window.FromScreen(TPoint(700, 700)), TPoint(522, 384));
}

TEST(WindowTree, CameraHandlesThatDieAreForgotten) {
  TWindow window;
  auto* scale = new CFloatHandle("scale");
  scale->SetValue(3.0f);
  window.SetCameraHandles(nullptr, scale, nullptr);
  EXPECT_TRUE(window.HasTransform());
  delete scale;
  EXPECT_FALSE(window.HasTransform());
  EXPECT_EQ(window.ToScreen(TPoint(7, 8)), TPoint(7, 8));
}
