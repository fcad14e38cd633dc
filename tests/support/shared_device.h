#pragma once
// The render device the drawing tests share.

#include "engine/render/render_device.h"

namespace testing_support {

// One device for the whole program, made on first use: the GL driver stays loaded until
// exit, so what it keeps for the process's life is recognised as such by the leak
// checker. Null where no OpenGL device can be made (the caller skips its test).
inline TRenderDevice* SharedRenderDevice() {
  TRenderDevice* device = GetRenderDevice();
  if (!device) {
    device = new TRenderDevice;
    SetRenderDevice(device);
    if (!CreateDevice(device)) {
      device->Destroy();
      device = nullptr;
    }
  }
  return device;
}

}  // namespace testing_support
