#pragma once
// Grid motions of plants and shine rays. A plant waves its rows with a travelling sine
// (the bottom row stays, the top row moves most); a shine ray sweeps a bright diagonal
// band across the columns of its grid.

#include <cstdint>

class TCellSprite;

struct TPlantWave {
  // Starts the wave; its step is the picture height over 250.
  void Start(int32_t pictureHeight);
  // Advances the phase by dt seconds and places the points.
  void Step(float dt, TCellSprite& grid);

  bool active = false;
  float speed = 0;  // rows per second
  float phase = 0;
  float step = 0;
  float amplitude = 10.0f;
};

struct TShineSweep {
  // Every point white and fully transparent; the band at full strength.
  void Reset(TPlantWave& wave, TCellSprite& grid);
  // Moves the band on by dt seconds (once the wave is started) and lights the points it
  // covers.
  void Step(TPlantWave& wave, float dt, TCellSprite& grid);

  int32_t band = 4;       // band width, columns
  int32_t rowFactor = 3;  // how far the band leans over the whole height, columns
};
