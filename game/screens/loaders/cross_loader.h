#pragma once
// The journey loader: the flight from the current city's map to another. It shows the
// city buttons over the old map (cities the old map does not allow are gray), draws the
// route once a city is chosen, builds the new map while the airplane flies along it,
// and zooms onto the new city's label before the new map opens. "close" goes back.

#include <memory>
#include <string>
#include <vector>

#include "game/screens/loaders/loader.h"
#include "ui/buttons/base_button.h"

class CCrossLoader : public CLoader {
 public:
  KV_CLASS_TAG(CCrossLoader, CLoader)

  // A child of the old map, named "loader".
  explicit CCrossLoader(TWindow* oldMap);
  ~CCrossLoader() override;

  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  void Draw() override;

  void Begin() override;
  void Step() override;
  void Reveal() override;

  // Chooses the destination: the new map is made and the airplane stands at the route's
  // start.
  void GoTo(const std::string& mapName);
  void OnButton(const std::string& name);

  bool IsDestinationChosen() const { return chosen_; }
  const std::string& Source() const { return source_; }
  const std::vector<std::unique_ptr<CBaseButton<CCrossLoader>>>& CityButtons() const { return buttons_; }
  // The seconds the animator was advanced by on the last build step.
  float LastAdvance() const { return lastAdvance_; }

 private:
  // The city buttons until a city is chosen, then the route, then Begin; "close" leaves.
  void UpdateIntro() override;
  bool RevealDone() override;
  std::string Route() const { return source_ + "_" + mapName_; }
  void MoveAirplane();
  bool IsCurrent(const std::string& animation);
  void Leave();

  std::string source_;
  TSafePointer<TWindow*> oldMap_;
  std::vector<std::unique_ptr<CBaseButton<CCrossLoader>>> buttons_;
  bool chosen_ = false;
  bool pathShown_ = false;
  float lastAdvance_ = 0.0f;
};
