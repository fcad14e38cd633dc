// Render targets given as texture assets.

#include "engine/assets/texture.h"
#include "engine/render/render_device.h"

// A null asset gives false before any of its getters is called; otherwise the result is whatever
// PushRenderTexture returns for its texture, size and kind.
bool TRenderDevice::PushRenderTarget(TTexture* texture) {
  if (!texture) return false;
  return PushRenderTexture(texture->GetDeviceTexture(), texture->GetWidth(), texture->GetHeight(),
                           texture->GetKind());
}

bool TRenderDevice::BeginRenderTarget(TTexture* texture) {
  if (!texture) return false;
  captureTexture = texture;
  return PushRenderTarget(texture);
}
