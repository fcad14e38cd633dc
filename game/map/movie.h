#pragma once
// A film screen; a switch takes the player from its end into a location.

#include "ui/window.h"

class CMovie : public TWindow {
 public:
  KV_CLASS_TAG(CMovie, TWindow)
};
