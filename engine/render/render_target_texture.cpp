// Render targets made of textures, and the screen-capture path.
#include "engine/assets/asset_manager.h"
#include "engine/render/render_capture.h"
#include "engine/render/render_device.h"
#include "engine/sprite/sprite.h"

bool TRenderDevice::PushRenderTarget(TTexture* texture) {
  if (!texture) return false;
  return PushRenderTexture(texture->GetDeviceTexture(), texture->GetWidth(), texture->GetHeight(), texture->GetKind());
}

bool TRenderDevice::BeginRenderTarget(TTexture* texture) {
  if (!texture) return false;
  capture_->texture = texture;
  return PushRenderTarget(texture);
}

bool TRenderDevice::BeginRenderToTexture(TTexture* firstCopy, TTexture* secondCopy) {
  captureFlag_ = true;
  if (!firstCopy || !secondCopy) return false;
  if (capture_->texture.IsNull()) {
    TAssetManager* assets = GetAssetManager();
    if (!assets) return false;  // no manager to make the capture texture: nothing read through null
    TVec2 size = GetScreenSize();
    capture_->texture = assets->CreateTexture("", static_cast<int>(size.x), static_cast<int>(size.y),
                                             kTextureRenderTarget);
  }
  if (!PushRenderTarget(capture_->texture.Get())) return false;
  capture_->firstCopy = firstCopy;
  capture_->secondCopy = secondCopy;
  return true;
}

void TRenderDevice::EndCaptureAndDraw() {
  EndRenderTarget();
  if (!captureFlag_) return;
  captureFlag_ = false;
  // A capture texture released meanwhile, or a copy target that cannot be drawn into, is
  // skipped rather than drawn through null.
  if (capture_->texture.IsNull()) return;
  TSprite sprite;
  sprite.SetTexture(capture_->texture);
  sprite.position = TVec3(512.0f, 384.0f, 0.0f);
  sprite.Rebuild();
  sprite.UpdateTransform();
  for (TTexture* target : {capture_->firstCopy.Get(), capture_->secondCopy.Get()}) {
    if (!PushRenderTarget(target)) continue;
    sprite.Draw();
    EndRenderTarget();
  }
}
