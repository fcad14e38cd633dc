#pragma once
// The render device the drawing tests share.

#include <vector>

#include "engine/render/render_device.h"

namespace testing_support {

// One device for the whole program, made on first use: the GL driver stays loaded until
// exit, so what it keeps for the process's life is recognised as such by the leak
// checker. Null where no OpenGL device can be made (the caller skips its test).
// A started-engine test run earlier in the same program leaves no device behind, so one is
// made again; every device made here stays listed, so that none reads as a leak at exit.
inline TRenderDevice* SharedRenderDevice() {
  static auto* made = new std::vector<TRenderDevice*>;
  TRenderDevice* device = GetRenderDevice();
  if (!device) {
    device = new TRenderDevice;
    made->push_back(device);
    SetRenderDevice(device);
    if (!CreateDevice(device)) {
      device->Destroy();
      device = nullptr;
    }
  }
  return device;
}

}  // namespace testing_support
