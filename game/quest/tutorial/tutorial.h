#pragma once
// A tutorial stage: a transparent window over the whole screen of its owner (the build
// mode or a cooking day) that lets left clicks through only inside its areas and a few
// fixed corners, shows visuals (arrows, text windows, animations, timers) and runs a
// Lua script whose hooks drive it. The queue (tutorial_queue.h) runs stages one after
// another; the most recently activated one is the current stage.

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/xml_node.h"
#include "game/quest/tutorial/tutorial_area.h"
#include "game/quest/tutorial/tutorial_script.h"
#include "ui/window.h"

class IVisualTutor;
class TScriptPool;

class ITutorial : public TWindow {
 public:
  // A stage answers its own tag only, not the window's.
  static TClassTag ClassTag() {
    static const char tag = 0;
    return &tag;
  }
  bool IsKindOf(TClassTag tag) const override { return tag == ClassTag(); }
  using TArea = ITutorialArea;

  explicit ITutorial(TWindow* owner);
  ~ITutorial() override;

  void Draw() override;
  void Update(float dt) override;
  bool OnRightDown(const TPoint&) override { return false; }
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint&) override { return false; }

  // Makes the stage the current stage; the kinds also join their owner's window tree.
  virtual void Activate();
  // Reads a STAGE element: "static", AREA, CASH and SCRIPT children.
  virtual void LoadTutorial(TXmlNode& stage);
  // True in the fixed corners and inside any active area; no hook runs.
  virtual bool IsClickAllowed(const TPoint& point) const;
  // The thirteen stage functions; the kinds add theirs after them.
  virtual void RegisterScriptFunctions(TScriptPool& pool);

  // The current stage writes its live state; any other stage its element as loaded.
  void SaveTutorial(TXmlNode& stage);

  // Calls a hook of the stage's script: "1" when the script lacks it or it answered
  // "true", else "0".
  std::string RunTutorGlobal(std::string name, std::string first, std::string second);

  TArea* FindArea(const std::string& id) const;
  IVisualTutor* FindVisual(const std::string& id) const;

  bool IsDone() const { return done_; }
  bool IsStatic() const { return static_; }
  bool IsInitialised() const { return initialised_; }
  bool IsFinishing() const { return finishing_; }
  void SetDrawSelf(bool drawSelf) { drawSelf_ = drawSelf; }
  bool GetDrawSelf() const { return drawSelf_; }
  TWindow* GetOwner() const { return owner_; }
  const std::string& GetScriptText() const { return scriptText_; }
  const std::vector<std::unique_ptr<TArea>>& ActiveAreas() const { return active_; }
  const std::vector<std::unique_ptr<TArea>>& StashedAreas() const { return stash_; }
  const std::vector<std::unique_ptr<IVisualTutor>>& Visuals() const { return visuals_; }
  // Appends a visual the stage then owns.
  void AddVisual(IVisualTutor* visual);

  // ---- the stage functions every tutorial script sees ----
  void SetAreaValue(std::string id, std::string name, std::string value);
  std::string GetAreaValue(std::string id, std::string name);
  void DeleteArea(std::string id);
  void DeleteVisual(std::string id);
  void CreateArrow(std::string id, std::string angle, std::string x, std::string y);
  void CreateText(std::string id, std::string textId, std::string x, std::string y);
  void CreateAnim(std::string id, std::string file);
  void Check();
  void CreateDelay(std::string id, std::string seconds, std::string text);
  void ShowAnim(std::string id, std::string flag);
  void PopArea(std::string id);
  void PushArea(std::string id);

 protected:
  // The pass over the visuals: one finished visual is removed, the others advance.
  void UpdateVisuals(float dt);
  // The pass over the active areas; ends at a deleted area or when a script moved areas.
  void UpdateAreas();
  bool IsActive(const TArea* area) const;
  // The corners where the owning screen takes clicks unfiltered.
  bool IsCornerClick(const TPoint& point) const;

 private:
  // Cuts `Init` out of the live script text, runs the pending delays and writes SCRIPT:
  // a generated `Init` that makes the visuals again, then the script's other functions.
  void RegenerateScript(TXmlNode& stage);

  bool done_ = false;
  bool initialised_ = false;
  bool finishing_ = false;
  bool static_ = false;
  bool areasChanged_ = false;
  std::unique_ptr<TXmlNode> loaded_;
  std::vector<std::unique_ptr<TArea>> active_;
  std::vector<std::unique_ptr<TArea>> stash_;
  std::vector<std::unique_ptr<IVisualTutor>> visuals_;
  std::string scriptText_;
  std::unique_ptr<TMScript<ITutorial>> script_;
  // Stashed areas deleted by a script: their scripts may still be running, so they
  // go at the start of the next update.
  std::vector<std::unique_ptr<TArea>> retired_;
  bool drawSelf_ = true;
  TWindow* owner_;
};

// The stage most recently activated; null when none (or after it was deleted).
ITutorial* CurrentTutorialStage();
// The player's tutorial switch; off without a game record.
bool IsTutorialSwitchOn();
