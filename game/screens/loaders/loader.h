#pragma once
// Loaders: full-screen windows that cover the building of the next big screen. Each
// shows a progress picture, builds the next world map a step per frame, draws the
// result into the render texture "loader", reveals it and hands over.
//   CLoader       from the main menu to the player's map (or its active quest)
//   CFinalLoader  from a quest left for good to another map, whose script hears "Grand"
// CMovieLoader and CCrossLoader (films and journeys) have files of their own.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/safe/safe_pointer.h"
#include "ui/window.h"

class CQuest;

class CLoader : public TWindow {
 public:
  KV_CLASS_TAG(CLoader, TWindow)

  enum : int { kCreated = 0, kIntro = 1, kBuilding = 2, kRevealing = 3 };

  // The menu loader: a child of the menu, building the named map.
  CLoader(TWindow* menu, const std::string& mapName);
  ~CLoader() override;

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint&) override { return true; }
  bool OnMouseUp(const TPoint&) override { return true; }
  bool OnMouseMove(const TPoint&) override { return true; }

  virtual void Start();
  virtual void Begin();
  virtual void Step();
  virtual void Reveal();
  virtual void Finish();

  int GetState() const { return state_; }
  int TotalSteps() const { return total_; }
  int StepsDone() const { return done_; }
  // The map under construction; null once handed over.
  TWindow* Map() const { return map_.get(); }

 protected:
  // The animator on the global pool with the file (if any) loaded; named "loader".
  explicit CLoader(const std::string& animationFile);

  // Each update of the intro: once its animations have played, Begin.
  virtual void UpdateIntro();
  // The reveal has played: Finish.
  virtual bool RevealDone() { return AnimationDone(); }
  // Plays the animations one after the other before Begin.
  void PlayIntro(std::initializer_list<const char*> animations);
  // The next of them; false when none is left.
  bool NextIntro();
  // The current animation has played to its end (or none plays).
  bool AnimationDone();
  void SetHandle(const std::string& name, float value);
  // Draws the window once into the render texture "loader" and shows it on the models.
  void DrawResult(TWindow* window, std::initializer_list<const char*> models);
  // The active quest's window, or null (the map is entered then).
  CQuest* ActiveQuestWindow() const;
  // The map's first visit and prices when they are still due; run once the map is
  // open, since the first visit may open dialogs over it.
  void SettleFirstVisit();
  // The location chooser becomes a child of the map being built, leaving the window
  // that held it (the first build step of every map loader).
  void GiveChooserToMap();
  // Loads the map's next stage (the last one starts the reveal) and counts it; at the
  // first stage the map takes the day chooser. True at that first stage. Needs the map.
  bool LoadMapStage();
  // Map steps shared by the menu and final loaders.
  void StepMap();
  void OpenMap();

  std::vector<std::string> intro_;
  std::unique_ptr<TWindow> map_;
  std::string mapName_;
  int state_ = kCreated;
  int total_ = 0;
  int done_ = 0;
  std::string activeQuest_;
  TSafePointer<TTexture*> texture_;
  TSafePointer<TWindow*> menu_;
};

class CFinalLoader : public CLoader {
 public:
  KV_CLASS_TAG(CFinalLoader, CLoader)

  // A child of the quest window; the map's stage becomes 1 at once.
  CFinalLoader(CQuest* quest, const std::string& mapName);

  void Begin() override;
  void Reveal() override;

 private:
  TSafePointer<TWindow*> quest_;
};

// The quest the menu loader enters: the localised text of "active_quest" when it is not
// empty, else the player's saved value.
std::string ChooseActiveQuest(const std::string& localized, const std::string& saved);

// The world map the player's play is on: the one the loader last opened for them, else
// the first map.
std::string ActiveMapName();

// The menu's game starter: the chooser of the new game and the loader of the map.
void StartMenuLoader(TWindow* menu, const std::string& mapName);
