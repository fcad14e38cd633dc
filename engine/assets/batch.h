#pragma once
// Texture atlases. A folder's "batch.xml" lists its atlas pages and the named
// rectangles (items) on them; its "layers.xml" lists the layers of a scene built from
// those pictures. Texture requests that find no file fall back to the atlas of their
// folder, so an item can be asked for like an ordinary texture.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/math/rect.h"
#include "engine/safe/safe_pointer.h"

class CAnimator;
class CSpriteAnimModel;
class TTexturePool;

// One atlas item: a pointer to its page texture and its rectangle on the page.
class TBatchItem : public TSafePointer<TTexture*> {
 public:
  TRect rect;        // its address is what item pointers carry in `aux`
  std::string path;  // folder followed by the page's name
  std::string id;
};

class TBatch {
 public:
  struct Layer {
    std::string image;
    int32_t index = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint8_t flag = 0;
  };

  TBatch() = default;
  ~TBatch();
  TBatch(const TBatch&) = delete;
  TBatch& operator=(const TBatch&) = delete;

  // Reads "batch.xml" and "layers.xml" of the folder ("locs/"); true when "batch.xml"
  // held at least one element.
  bool Load(const std::string& folder);
  // The item with exactly this id, or null.
  TBatchItem* FindItem(const std::string& id);

  TTexturePool* pool = nullptr;  // set by the creator before loading
  const std::vector<Layer>& Layers() const { return layers_; }
  size_t ItemCount() const { return items_.size(); }

 private:
  std::vector<Layer> layers_;
  std::map<std::string, TBatchItem> items_;
};

// What an image's one-model animator (its "pic") is to the engine, which draws and
// deletes it; the animation layer makes it (TBatchImage::MakePic).
class IBatchImagePic {
 public:
  virtual ~IBatchImagePic() = default;
  virtual void Draw() = 0;
};

// A picture a screen, scene or map keeps: an atlas item (or a plain name starting with
// '_'), with its source rectangle, size and position.
class TBatchImage {
 public:
  // Resolves the name in the atlas. An id the atlas lacks (or no atlas) gives an image
  // without texture, source rectangle 0 and size 1 x 1.
  TBatchImage(TBatch* atlas, const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height);
  // Resolves the item again; the picture is not copied.
  TBatchImage(const TBatchImage& other);
  TBatchImage& operator=(const TBatchImage&) = delete;
  ~TBatchImage();

  // ---- with the sprite models: defined beside them in the animation layer
  // (anim/models/batch_image_pic.cpp); the engine itself calls none of these ----
  // Gives the model the image's texture (atlas word included) and source rectangle, and
  // puts it at the image's centre (halves rounded toward zero).
  void ApplyTo(CSpriteAnimModel& model) const;
  // Makes the image's picture (replacing any): an animator on the atlas's pool holding
  // one sprite model "pic" at the exact centre of the image, updated once.
  CAnimator* MakePic();
  // The destination becomes a copy of the image (resolved again) with a picture of its own.
  void CopyWithPic(std::unique_ptr<TBatchImage>& destination) const;

  // Draws the picture, when one was made.
  void DrawPic();
  // Drops the picture.
  void DestroyWithAnimator() { pic.reset(); }

  TBatch* atlas = nullptr;
  std::string name;
  TSafePointer<TTexture*> texture;
  TRect source{0, 0, 0, 0};
  bool fromAtlas = false;
  int32_t width = 0, height = 0;
  int32_t x = 0, y = 0;
  bool textured = false;   // there is a picture to draw (an atlas item was found, or a '_' name)
  int32_t level = 0;       // draw level of a scene layer (its index in the view's layer list)
  std::string master;      // the view whose layer list the image came from
  int32_t ownerValue = 0;  // kept for the owner (an order)
  std::string ownerText;   // kept for the owner (a tag)
  // Owned by the image, deleted with it or by the next MakePic: a picture left to whoever
  // destroys the image would be owned by nothing when it is destroyed the plain way.
  std::unique_ptr<IBatchImagePic> pic;
};

// The item id a name stands for: the text before a '#' found at position 1 or later.
std::string BatchImageId(const std::string& name);

// A named texture reference (the fog model keeps one).
class TTextureRef : public TSafePointer<TTexture*> {
 public:
  TTextureRef() = default;
  // Takes the global pool's texture for the name (an atlas item's rectangle in `aux`).
  void SetName(const std::string& name);
  const std::string& GetName() const { return name_; }
  TSafePointer<TTexture*> GetTexture() const { return *this; }

 private:
  std::string name_;
};
