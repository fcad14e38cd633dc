#pragma once
// The dishes of a level as its "orders.xml" describes them: each dish is a list of item
// templates, a plain ingredient, a counted ingredient or a cooking step on an appliance.
// Ingredient templates are shared between dishes (the first definition of a type wins);
// each dish owns copies of its cooking steps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/class_tag.h"

class COrderManager;

class CTemplate_Item {
 public:
  KV_CLASS_TAG_ROOT(CTemplate_Item)
  explicit CTemplate_Item(std::string itemName) : name(std::move(itemName)) {}
  virtual ~CTemplate_Item() = default;

  std::string name;  // the ingredient type, or the appliance of a cooking step
};

class CTemplate_Ingr : public CTemplate_Item {
 public:
  KV_CLASS_TAG(CTemplate_Ingr, CTemplate_Item)
  CTemplate_Ingr(std::string itemName, std::string iconName, std::vector<std::string> accepted)
      : CTemplate_Item(std::move(itemName)), types(std::move(accepted)), icon(std::move(iconName)) {}

  std::vector<std::string> types;  // the ingredient types that satisfy the item
  std::string icon;
};

class CTemplate_Collector : public CTemplate_Ingr {
 public:
  KV_CLASS_TAG(CTemplate_Collector, CTemplate_Ingr)
  using CTemplate_Ingr::CTemplate_Ingr;
};

class CTemplate_Proc : public CTemplate_Item {
 public:
  KV_CLASS_TAG(CTemplate_Proc, CTemplate_Item)
  CTemplate_Proc(std::string appliance, int32_t seconds) : CTemplate_Item(std::move(appliance)), time(seconds) {}

  std::vector<std::string> types;  // what goes into the appliance
  int32_t time = 0;                // cooking seconds
};

class OrderTemplate {
 public:
  OrderTemplate(std::string dishName, std::string iconName, int32_t sortKey)
      : key(sortKey), name(std::move(dishName)), icon(std::move(iconName)) {}
  OrderTemplate(const OrderTemplate&) = delete;
  OrderTemplate& operator=(const OrderTemplate&) = delete;

  // True when one of its ingredient items lists the type.
  bool UsesType(const std::string& type) const;
  // Readies the table for an order of this dish being opened.
  void PlanPlaces(COrderManager& manager) const;

  int32_t key = 0;  // the choice takes the lowest key first
  std::string name;
  std::string icon;  // the card shows "orders/orders/" + icon
  // Ingredient templates point into the manager's library; cooking steps are owned.
  std::vector<CTemplate_Item*> items;
  std::vector<std::unique_ptr<CTemplate_Proc>> ownedSteps;
};
