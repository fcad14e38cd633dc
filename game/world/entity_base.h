#pragma once
// The root of every scene object: an id, the keyword it was built from, where it is
// (view, hand, panel ...) and the operations a view calls on any entity.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math/rect.h"
#include "engine/safe/safe_pointer.h"
#include "engine/util/class_tag.h"

class TXmlNode;

// Location codes.
enum : int32_t {
  kEntityInView = 5,
  kEntityFlying = 6,
  kEntityInPanel = 7,
  kEntityInHand = 8,
  kEntityInTools = 12,
};

class CBaseEntity {
 public:
  virtual ~CBaseEntity() = default;
  KV_CLASS_TAG_ROOT(CBaseEntity)

  CBaseEntity() = default;
  CBaseEntity(const CBaseEntity&) = delete;
  CBaseEntity& operator=(const CBaseEntity&) = delete;

  virtual int32_t GetLevel() const { return 0; }
  // Asks the view to delete the entity (at its next update; at once from the hand).
  virtual void Destroy() = 0;
  // Asks the view to take the entity out of its lists without deleting it.
  virtual void Detach() = 0;
  virtual bool HitTest(const TPoint& point) const = 0;
  // Writes the entity into the element the caller made under its kind keyword.
  virtual void Save(TXmlNode& node) = 0;
  virtual void Draw() = 0;
  virtual void Update(float dt) = 0;
  virtual bool OnClick(const TPoint& point) = 0;
  virtual void SetValue(const std::string& name, const std::string& value) = 0;
  virtual std::string GetValue(const std::string& name) const = 0;

  std::string GetId() const { return id_; }
  std::string GetKind() const { return kind_; }
  int32_t GetLocation() const { return location_; }

  // Safe pointers to any entity kind watch this list; it is cleared first thing when
  // the entity dies, or earlier when the entity is condemned.
  TSafePointerInterface<CBaseEntity*>& SafePointers() { return watchers_; }
  void ClearSafePointers() { watchers_.ClearAll(); }

 protected:
  TSafePointerInterface<CBaseEntity*> watchers_;
  std::string id_;
  int32_t location_ = kEntityInView;
  std::string kind_;
};
