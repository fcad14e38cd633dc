#pragma once
// One item of the tool shop: the tool's pictures, its localised name, its price and a
// buy button drawn through the main picture.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "ui/buttons/base_button.h"

class CAnimModel;
class CToolsContent;
class TBatchImage;
class TXmlNode;
struct TToolVariant;

// An entry to lay out: a layer of the tools view under its name.
struct TToolLayerEntry {
  std::string name;
  const TBatchImage* layer = nullptr;
};

class CToolItem {
 public:
  CToolItem(CToolsContent* list, TToolVariant* variant, TXmlNode* script);
  ~CToolItem();
  CToolItem(const CToolItem&) = delete;
  CToolItem& operator=(const CToolItem&) = delete;

  // The main picture at half transparency and the texts (on), or all hidden.
  void SetVisible(bool on);
  bool IsVisible() const;
  // The buy button's handler: buys the tool ("buy": paid for; "load": restored from the
  // save) onto the list's rack.
  void BuyTool(const std::string& mode);

  const std::string& GetName() const { return name_; }
  const TRect& GetBox() const { return box_; }
  CAnimator& GetAnimator() { return *animator_; }
  IButton& GetBuyButton() { return *buy_; }
  TXmlNode* GetScript() const { return script_; }
  // The price: the variant's "price" as a whole number; a bad or negative one reads 0.
  int32_t GetPrice() const;
  const std::vector<CAnimModel*>& Pictures() const { return pictures_; }

 private:
  std::unique_ptr<CBaseButton<CToolItem>> buy_;
  TRect box_;
  std::vector<CAnimModel*> pictures_;
  std::string name_;
  std::unique_ptr<CAnimator> animator_;
  TXmlNode* script_;
  TToolVariant* variant_;
  CToolsContent* list_;
};

// The bounds of the entries' layers and each layer centre's offset from their centre.
TRect GetItemsBounds(const std::vector<TToolLayerEntry>& entries, std::vector<TPoint>* offsets);
// Lays the entries out in the animator around the box's centre; the box.
TRect LayoutToolItem(CAnimator& animator, const std::vector<TToolLayerEntry>& entries, const std::string& suffix,
                     bool underscore);
