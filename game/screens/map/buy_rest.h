#pragma once
// The purchase dialog of a restaurant for sale: the restaurant in colour under a gray
// picture, its price and the player's money, and one button "buy". Buying pays, washes
// the gray away, tells the map script ("OnDoModal" with "<name>_buy:buy") and zooms from
// the map into the restaurant.

#include <memory>
#include <string>

#include "engine/assets/batch.h"
#include "game/screens/dialogs/popup.h"

class CBuyRest : public CPopup {
 public:
  KV_CLASS_TAG(CBuyRest, CPopup)

  // The popup with its "buy" button, built.
  explicit CBuyRest(const std::string& restaurant);
  ~CBuyRest() override;

  // The atlas "images/buy_rest_texture/", "effects/buy_rest.xml" and the pictures.
  void Build() override;
  void SetPictures(const std::string& restaurant);
  // Stores the price; with less money than that the button is gray and disabled.
  void SetPrice(const std::string& price);
  // "text", "price" and "money"; the result id becomes the text id.
  void UpdatePriceText(const std::string& textId);
  // "buy", accepted once: pays when the money suffices, starts the wash.
  void OnButton(const std::string& name) override;
  bool OnMouseDown(const TPoint& point) override;
  void Update(float dt) override;

  bool IsBought() const { return bought_; }
  bool IsSwitching() const { return switching_; }
  TPopupButton* GetBuyButton() const { return buy_; }

 private:
  int PriceValue() const;
  void CloseWithoutSwitch();

  std::string price_;
  std::string restaurant_;
  TPopupButton* buy_ = nullptr;
  float timer_ = 0.0f;
  bool fadeFinished_ = false;
  bool bought_ = false;
  std::unique_ptr<TBatch> atlas_;
  bool switching_ = false;
};
