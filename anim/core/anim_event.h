#pragma once
// Timed events of an animation: when the animation's clock passes an event's time
// the event executes its items in order (set a value, start an animation, release a
// handle, deactivate the current animation, move a model in the drawing order).

#include <memory>
#include <string>
#include <vector>

#include "engine/util/class_tag.h"

class CAnimator;
class SBinary;
class TXmlNode;

class CAnimEvent {
 public:
  class CEventItem {
   public:
    explicit CEventItem(const std::string& itemName) : name(itemName) {}
    virtual void Execute(CAnimator& animator) = 0;
    virtual ~CEventItem() = default;
    KV_CLASS_TAG_ROOT(CEventItem)

    std::string name;
  };

  class CSetValue : public CEventItem {
   public:
    KV_CLASS_TAG(CSetValue, CEventItem)
    CSetValue(const std::string& itemName, const std::string& handlePath, float v)
        : CEventItem(itemName), value(v), path(handlePath) {}
    void Execute(CAnimator& animator) override;

    float value;
    std::string path;
  };

  class CSetValue2d : public CEventItem {
   public:
    KV_CLASS_TAG(CSetValue2d, CEventItem)
    CSetValue2d(const std::string& itemName, const std::string& handlePath, float vx, float vy)
        : CEventItem(itemName), x(vx), y(vy), path(handlePath) {}
    void Execute(CAnimator& animator) override;

    float x;
    float y;
    std::string path;
  };

  class CSetAnimation : public CEventItem {
   public:
    KV_CLASS_TAG(CSetAnimation, CEventItem)
    CSetAnimation(const std::string& itemName, const std::string& animName, bool noSet)
        : CEventItem(itemName), animation(animName), no_set(noSet) {}
    void Execute(CAnimator& animator) override;

    std::string animation;
    bool no_set;
  };

  class CUnhandle : public CEventItem {
   public:
    CUnhandle(const std::string& itemName, const std::string& handlePath) : CEventItem(itemName), path(handlePath) {}
    void Execute(CAnimator& animator) override;

    std::string path;
  };

  class CDeactivate_Anim : public CEventItem {
   public:
    explicit CDeactivate_Anim(const std::string& itemName) : CEventItem(itemName) {}
    void Execute(CAnimator& animator) override;
  };

  class CPushFrontBackModel : public CEventItem {
   public:
    KV_CLASS_TAG(CPushFrontBackModel, CEventItem)
    CPushFrontBackModel(const std::string& itemName, const std::string& modelName, bool toFront)
        : CEventItem(itemName), model(modelName), front(toFront) {}
    void Execute(CAnimator& animator) override;

    std::string model;
    bool front;
  };

  virtual ~CAnimEvent() = default;

  // Executes every item in order.
  void Fire(CAnimator& animator);
  std::string GetId() const { return id; }

  // The first item of that name when it is of the asked kind, else null.
  CSetValue* GetSetValue(const std::string& itemName) const;
  CSetValue2d* GetSetValue2d(const std::string& itemName) const;
  CSetAnimation* GetSetAnimation(const std::string& itemName) const;

  void AddSetValue(const std::string& path, float value, const std::string& itemName);
  void AddSetValue2d(const std::string& path, const std::string& itemName, float x, float y);
  void AddItem(std::unique_ptr<CEventItem> item) { items.push_back(std::move(item)); }

  // Reads an EVENT element.
  void Load(TXmlNode& node);
  // Reads the body of a binary event (it never repeats).
  void LoadBinary(SBinary& data);

  // A cyclic event moves its time on at each firing; a restart of its animation
  // returns it to the time it had before its first move.
  void Advance();
  void Rewind();

  float t = 0.0f;
  float cycle_time = 0.0f;
  bool cycle = false;
  std::vector<std::unique_ptr<CEventItem>> items;
  std::string id;
  bool fired = false;

 private:
  CEventItem* FindItem(const std::string& itemName) const;

  float base_t_ = 0.0f;
  bool advanced_ = false;
};
