#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/safe/safe_pointer.h"

namespace {

// A target that carries its watcher list as a member, as game entities do.
class TTarget {
 public:
  TSafePointerInterface<TTarget*>& SafePointers() { return watchers_; }
  int value = 7;

 private:
  TSafePointerInterface<TTarget*> watchers_;
};

// A target that is its own watcher list, as the XML wrapper is.
class TListTarget : public TSafePointerInterface<TListTarget*> {};

// Records the order in which pointers are reset.
class TRecorder : public ISafePointer {
 public:
  TRecorder(std::vector<int>* log, int id) : log_(log), id_(id) {}
  void Reset() override { log_->push_back(id_); }

 private:
  std::vector<int>* log_;
  int id_;
};

}  // namespace

TEST(SafePointer, NulledWhenTheTargetDies) {
  auto target = std::make_unique<TTarget>();
  TSafePointer<TTarget*> a(target.get());
  TSafePointer<TTarget*> b = a;
  auto c = std::make_unique<TSafePointer<TTarget*>>(target.get());
  EXPECT_EQ(target->SafePointers().Count(), 3u);
  EXPECT_EQ(a->value, 7);
  c.reset();  // detaches
  EXPECT_EQ(target->SafePointers().Count(), 2u);
  target.reset();
  EXPECT_TRUE(a.IsNull());
  EXPECT_TRUE(b.IsNull());
  // a and b are destroyed after the target: they must not touch it (ASan watches).

  TListTarget* own = new TListTarget;
  TSafePointer<TListTarget*> d(own);
  EXPECT_TRUE(own->Contains(&d));
  delete own;
  EXPECT_EQ(d.Get(), nullptr);
}

TEST(SafePointer, EachPointerIsListedOnceAndResetInAttachOrder) {
  TTarget target;
  TSafePointer<TTarget*> p(&target);
  AttachSafePointer(&p, target.SafePointers());
  EXPECT_EQ(target.SafePointers().Count(), 1u);
  TSafePointer<TTarget*>& same = p;  // through a reference: the assignment is meant
  p = same;
  EXPECT_EQ(target.SafePointers().Count(), 1u);
  p = &target;
  EXPECT_EQ(target.SafePointers().Count(), 1u);
  target.SafePointers().Detach(nullptr);  // not listed: harmless
  p = nullptr;
  EXPECT_EQ(target.SafePointers().Count(), 0u);

  std::vector<int> order;
  TRecorder first(&order, 1), second(&order, 2), third(&order, 3);
  {
    TSafePointerList list;
    AttachSafePointer(&second, list);
    AttachSafePointer(&first, list);
    AttachSafePointer(&third, list);
    list.Detach(&third);
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(SafePointer, AuxFollowsCopiesNotRawAssignmentAndSurvivesReset) {
  int rect[4] = {1, 2, 3, 4};
  auto target = std::make_unique<TTarget>();
  TSafePointer<TTarget*> a(target.get());
  a.aux = reinterpret_cast<uintptr_t>(rect);  // a full 64-bit pointer fits
  TSafePointer<TTarget*> copy(a);
  TSafePointer<TTarget*> assigned;
  assigned = a;
  EXPECT_EQ(copy.aux, a.aux);
  EXPECT_EQ(assigned.aux, a.aux);
  EXPECT_EQ(reinterpret_cast<int*>(assigned.aux)[2], 3);

  TSafePointer<TTarget*> raw = a;
  raw = target.get();
  EXPECT_EQ(raw.aux, 0u);

  target.reset();
  EXPECT_TRUE(a.IsNull());
  EXPECT_EQ(a.aux, reinterpret_cast<uintptr_t>(rect));  // stale: test the target first
}

TEST(SafePointer, ClassTags) {
  TSafePointer<TTarget*> p;
  ISafePointer* base = &p;
  EXPECT_TRUE(base->IsKindOf(ISafePointer::ClassTag()));
  EXPECT_TRUE(base->IsKindOf(TSafePointer<TTarget*>::ClassTag()));
  EXPECT_FALSE(base->IsKindOf(TSafePointer<TListTarget*>::ClassTag()));
}
