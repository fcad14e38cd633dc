#pragma once
// What a tutorial stage shows: an arrow pointing at something (TArrow), a text window
// (TVMessage), a free animation (TAnim) and an invisible timer that runs Lua later
// (TDelay). The stage owns them, draws and updates them in list order and deletes one
// once it has finished. Each visible kind writes the script call that recreates it.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/util/class_tag.h"

class CScriptMover;

class IVisualTutor {
 public:
  KV_CLASS_TAG_ROOT(IVisualTutor)

  explicit IVisualTutor(std::string id) : id_(std::move(id)) {}
  virtual ~IVisualTutor() = default;
  IVisualTutor(const IVisualTutor&) = delete;
  IVisualTutor& operator=(const IVisualTutor&) = delete;

  // Asks the visual to end; the visible kinds play "end" first.
  virtual void Finish() { finished_ = true; }
  virtual void Draw() = 0;
  virtual void Update(float dt) = 0;
  // True consumes the press.
  virtual bool OnMouseDown(const TPoint& point) = 0;
  virtual void SetShown(bool shown) {}
  // The Lua call that makes the visual again, or "" for one on its way out.
  virtual std::string SaveScript() const = 0;

  std::string GetId() const { return id_; }
  bool IsFinished() const { return finished_; }

 protected:
  std::string id_;
  bool finished_ = false;
};

// The visual kinds that play "start" and leave with "end" on an animator.
class IAnimatedVisual : public IVisualTutor {
 public:
  KV_CLASS_TAG(IAnimatedVisual, IVisualTutor)
  using IVisualTutor::IVisualTutor;

  void Finish() override;
  void Draw() override { Animator().Draw(); }
  void Update(float dt) override;
  bool IsEnding() const;

 protected:
  virtual CAnimator& Animator() = 0;
  const CAnimator& Animator() const { return const_cast<IAnimatedVisual*>(this)->Animator(); }
};

class TArrow : public IAnimatedVisual {
 public:
  KV_CLASS_TAG(TArrow, IAnimatedVisual)
  explicit TArrow(std::string id);

  bool OnMouseDown(const TPoint&) override { return false; }
  std::string SaveScript() const override;
  // Places the arrow at x, y turned by `turn` degrees; the saved call keeps -turn.
  void SetPlacement(float x, float y, float turn);

 protected:
  CAnimator& Animator() override { return animator_; }

 private:
  CAnimator animator_;
  std::string x_, y_, angle_;
};

class TVMessage : public IAnimatedVisual {
 public:
  KV_CLASS_TAG(TVMessage, IAnimatedVisual)
  TVMessage(std::string id, std::string textId, float x, float y);

  // A press inside the window ends it and is consumed, unless its id is "static".
  bool OnMouseDown(const TPoint& point) override;
  std::string SaveScript() const override;
  TRect GetRect() const;
  // What the window's text model of that name ("text", "press") shows; empty without it.
  std::string GetModelText(const std::string& model) const;

 protected:
  CAnimator& Animator() override { return animator_; }

 private:
  CAnimator animator_;
  std::string textId_;
  std::string x_, y_;
};

class TAnim : public IAnimatedVisual {
 public:
  KV_CLASS_TAG(TAnim, IAnimatedVisual)
  TAnim(std::string id, std::string file);
  ~TAnim() override;

  bool OnMouseDown(const TPoint&) override { return false; }
  // Shown plays "start", hidden plays "hide" (unless already current).
  void SetShown(bool shown) override;
  std::string SaveScript() const override;

 protected:
  CAnimator& Animator() override;

 private:
  std::unique_ptr<CScriptMover> mover_;
  std::string file_;
};

class TDelay : public IVisualTutor {
 public:
  KV_CLASS_TAG(TDelay, IVisualTutor)
  TDelay(std::string id, float seconds, std::string text)
      : IVisualTutor(std::move(id)), delay_(seconds), text_(std::move(text)) {}

  // A delay ends only by its time.
  void Finish() override {}
  void Draw() override {}
  void Update(float dt) override;
  bool OnMouseDown(const TPoint&) override { return false; }
  std::string SaveScript() const override { return std::string(); }
  // Runs the text now in a fresh Lua state with the current stage's functions. Saving
  // calls it early; the delay still runs the text again when its time comes.
  void RunScript();

 private:
  float elapsed_ = 0.0f;
  float delay_;
  std::string text_;
};
