#pragma once
// A push button drawn as part of a scene (BUTTON): its picture swaps between the
// normal, pressed, hover and grey images of the view's atlas, and a click opens the
// route help. It is never taken into the hand.

#include <memory>
#include <string>

#include "game/world/entity.h"
#include "ui/buttons/base_button.h"

class CButtonEntity : public CEntity {
 public:
  CButtonEntity(TXmlNode& element, CView* view);
  ~CButtonEntity() override;

  // The button is pressed and released at the point; true, also without a button.
  bool OnClick(const TPoint& point) override;
  bool OnMouseOver(const TPoint& previous, const TPoint& current) override;
  void Activate() override { ShowRouteHelp(""); }

  // Opens the route help unless the one this button opened last is still open.
  void ShowRouteHelp(const std::string& name);

  CBaseButton<CButtonEntity>* GetButton() const { return button_.get(); }
  TWindow* GetRouteHelp() const { return routeHelp_.Get(); }

 private:
  std::unique_ptr<CBaseButton<CButtonEntity>> button_;
  TSafePointer<TWindow*> routeHelp_;
};
