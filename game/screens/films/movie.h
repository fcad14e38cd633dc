#pragma once
// A comic film: full-screen pages over which a camera pans, zooms and turns from one
// framing to the next, with a soft change between framings, subtitles, and the buttons
// "next" (skip to the next framing) and "close" (end the film).
//
// A film lives in a folder such as "movies/movie1/": its atlas ("batch.xml",
// "layers.xml"), "film.xml" (one WINDOW per panel, one FRAME with an ANIMATOR per
// framing) and "subtitles.xml" (a TIMELINE of MSG entries).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/assets/batch.h"
#include "ui/buttons/button.h"
#include "ui/window.h"

class CQuest;
class TTexturePool;
class TXmlNode;

// Where a film's end leads that the film cannot reach by itself; the map installs them.
struct TMovieLinks {
  // The quest window of the map element of that name; null when there is none.
  std::function<CQuest*(const std::string& name)> findReturnQuest;
  // Brings back the world map the film ends over: its way to the main menu after the
  // final film, else the map itself. False when the window is not the map.
  std::function<bool(TWindow* under, bool finalFilm)> backToMap;
};
void SetMovieLinks(const TMovieLinks& links);

class CMovie : public TWindow {
 public:
  KV_CLASS_TAG(CMovie, TWindow)

  // One comic panel covering the screen: its framings follow one another, each drawn
  // through the panel's camera, which the framing's animator drives.
  class CMovieView : public TWindow {
   public:
    KV_CLASS_TAG(CMovieView, TWindow)

    class CFrame {
     public:
      // The animator from the framing's last ANIMATOR child.
      CFrame(CMovieView* panel, TXmlNode& node);
      virtual ~CFrame() = default;
      // Shown for `timeStart` already: "main" plays, the animator is advanced by it.
      void Start();

      CMovieView* panel;
      CAnimator animator;
      float t = 0.0f;  // whole seconds on screen
      float time = 0.0f;
      float timeStart = 0.0f;
    };

    CMovieView(CMovie* film, TXmlNode& node);
    ~CMovieView() override;

    void Draw() override;
    void Update(float dt) override;
    bool OnMouseDown(const TPoint&) override { return false; }
    bool OnMouseUp(const TPoint&) override { return false; }
    bool OnMouseMove(const TPoint&) override { return false; }

    // Not finished, on the first framing, every framing started again.
    void Restart();
    bool IsFinished() const { return finished_; }
    bool IsChanging() const { return changing_; }
    // Null when the panel has no framing.
    CFrame* CurrentFrame() const { return current_; }
    size_t CurrentIndex() const { return index_; }
    size_t FrameCount() const { return frames_.size(); }

   private:
    void BindCamera(CFrame* frame);
    // Draws the panel as the current framing shows it into the named render texture and
    // puts that picture on the change animator's model.
    void RenderInto(const std::string& texture, const std::string& model);
    void ChangeFrame();

    CMovie* film_;
    bool cyclic_ = false;
    std::vector<std::unique_ptr<CFrame>> frames_;
    CFrame* current_ = nullptr;
    size_t index_ = 0;
    CAnimator changer_;
    bool changing_ = false;
    bool finished_ = false;
    CAnimator bars_;
  };

  // The subtitle line: localised labels shown from their `t1` to their `t2`, counted
  // from the start of the film.
  class CSubtitles {
   public:
    struct TEntry {
      float t1 = 0.0f;
      float t2 = 0.0f;
      std::string label;
    };

    CSubtitles();
    // Reads the TIMELINE entries of the file; a missing file leaves none.
    void Load(const std::string& path);
    // The animator, then the clock and the entries.
    void Update(float dt);
    // The clock runs on by `amount` in steps of 0.05 s, the entries following it.
    void FastForward(float amount);
    void Draw() { animator_.Draw(); }

    float clock = -1.0f;  // stopped until the film starts
    bool play = false;
    size_t index = 0;
    std::vector<TEntry> entries;
    // "text.trans": 1 while a label shows.
    float Shown() const;
    std::string ShownText() const { return shownText_; }

   private:
    void Step();

    CAnimator animator_;
    CHandle* text_ = nullptr;  // owned by the animator
    std::string shownText_;
  };

  // Builds the film of the folder (with its trailing slash). The owner is not kept.
  CMovie(TWindow* owner, const std::string& folder);
  ~CMovie() override;

  // Starts the film on its first panel; its creator calls it before opening the film.
  void ShowFirstPage();
  // Ends the film and leads to the quest of the return name, to the map or to the
  // window under the film.
  void End();
  void OnButton(const std::string& name);

  void Draw() override;
  void DrawOver() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  void SetReturnName(const std::string& name) { returnName_ = name; }
  const std::string& GetFolder() const { return folder_; }
  bool IsEnded() const { return ended_; }
  CMovieView* CurrentPanel() const { return current_; }
  const std::vector<CMovieView*>& Panels() const { return panels_; }
  CSubtitles& Subtitles() { return subtitles_; }
  TTexturePool* Pool() const { return pool_.get(); }
  TBatch* Atlas() { return &atlas_; }
  const CButton<CMovie>& CloseButton() const { return *close_; }
  const CButton<CMovie>& NextButton() const { return *next_; }

 private:
  void LoadPanels();
  void CreateButtons();

  std::unique_ptr<TTexturePool> pool_;
  TBatch atlas_;
  std::vector<CMovieView*> panels_;  // owned unless a child of the film
  CAnimator shadow_;
  CMovieView* current_ = nullptr;
  bool ended_ = false;
  std::unique_ptr<CButton<CMovie>> close_;
  std::unique_ptr<CButton<CMovie>> next_;
  CSubtitles subtitles_;
  std::string returnName_;
  std::string folder_;
};
