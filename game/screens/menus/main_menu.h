#pragma once
// The title screen: five buttons (credits, play, quit, options, change player), the
// greeting of the current player, the logo that leads to the game's web site, and the
// road into a game: the first run's introduction film, the first player's name, the
// game mode and, once "load" has played, the game itself.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/safe/safe_pointer.h"
#include "game/screens/dialogs/choose_mode.h"
#include "ui/buttons/button.h"
#include "ui/window.h"

class CMovie;
class CSpriteAnimModel;
class CText;

class TMainMenu : public TWindow, public IModeOwner {
 public:
  KV_CLASS_TAG(TMainMenu, TWindow)

  // "mainmenu/mainmenu.xml" with the "mainmenu/" atlas, "start" playing; the buttons at
  // their "_pos" handles. The creator opens the menu.
  TMainMenu();
  ~TMainMenu() override;

  // Right after the menu opens: on the very first run the introduction film plays over
  // the suspended menu; otherwise the menu music starts and the menu shows at once.
  void PlayIntro();
  // Buttons' clicks and the credits the final film asked for. Nothing while "load" plays.
  void OnButton(const std::string& name);
  // Plays "load" (the menu goes; its end starts the game) and saves section "default".
  void StartLoad() override;
  // The first player's name: a new one becomes the current player (true); a name in
  // use is refused (false).
  bool OnNewPlayerName(const std::string& name);

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  bool IsLoadingStarted() const { return loadingStarted_; }
  // The introduction film while it runs (null once it has gone or when none played).
  CMovie* IntroFilm() const;
  const std::vector<std::unique_ptr<CButton<TMainMenu>>>& Buttons() const { return buttons_; }

 private:
  bool IsLoading();
  bool IsOverLogo(const TPoint& point) const;
  void StartGame();

  std::vector<std::unique_ptr<CButton<TMainMenu>>> buttons_;
  bool loadingStarted_ = false;
  CText* welcomeName_ = nullptr;  // owned by the animator
  TSafePointer<TWindow*> introFilm_;
  CSpriteAnimModel* logo_ = nullptr;  // owned by the animator
  TSafePointer<TTexture*> activeLogo_;
  TSafePointer<TTexture*> idleLogo_;
};

// How the chosen game starts once the menu's "load" has played: the world map's loader
// takes over from the menu with the map to load. Without one the menu logs an error and
// stays.
using TMenuGameStarter = std::function<void(TMainMenu* menu, const std::string& mapName)>;
void SetMenuGameStarter(TMenuGameStarter starter);
