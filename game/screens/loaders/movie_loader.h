#pragma once
// The film loader: covers the screen with the current picture, builds the film (and the
// quest window the film leads to), then reveals the film and opens it.

#include <memory>
#include <string>

#include "game/screens/loaders/loader.h"

class CMovie;

class CMovieLoader : public CLoader {
 public:
  KV_CLASS_TAG(CMovieLoader, CLoader)

  // Opens itself over the current screen. A quest name is stored as the player's
  // "active_quest" and becomes the film's return name.
  CMovieLoader(const std::string& film, const std::string& quest);
  ~CMovieLoader() override;

  void Start() override;
  void Begin() override;
  void Step() override;
  void Reveal() override;
  void Finish() override;

  CMovie* Film() const { return film_.get(); }

 private:
  std::unique_ptr<CMovie> film_;
  std::string filmName_;
  std::string questName_;
};
