/*
 * Loads a folder's atlas from two XML documents and resolves the pictures that screens build from
 * it. Load turns each page's items into rectangles paired with a texture taken from the batch's
 * pool, so the pool has to be set first, and then appends the scene layers in document order.
 * FindItem serves the images, which turn their name into an item id, look it up and keep the
 * rectangle and texture they find. Copying an image repeats that lookup instead of sharing its
 * picture. Texture references bypass the batch and ask the global pool.
 */
#include "engine/assets/batch.h"

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

namespace {

constexpr int32_t kPageSide = 1024;

}  // namespace

TBatch::~TBatch() = default;

bool TBatch::Load(const std::string& folder) {
  TXmlNode document;
  const std::string batchFile = folder + "batch.xml";
  TXmlNode::LoadXml(batchFile, document);
  // Loaded when the document holds an element: a precompiled file always says it has
  // children, even with none.
  TXmlNode* first = nullptr;
  const bool loaded = document.NextChild(&first);
  // The probe above moved the document's child cursor, so it goes back to the start before the
  // pages are walked.
  document.ResetChildren();

  for (TXmlNode& page : ChildElements(document, "BATCH")) {
    std::string pageName = page.GetAttribute("name");
    // With folder "locs/", a page named "page1" is requested as "locs/page1.png".
    if (pageName.find('.') == std::string::npos) pageName += ".png";
    for (TXmlNode& element : ChildElements(page, "ITEM")) {
      const std::string id = element.GetAttribute("id");
      const std::string where = "ITEM " + id;
      auto pixels = [&](const char* attribute) {
        return PixelAttribute(element, attribute, batchFile, where);
      };
      TRect rect(pixels("left"), pixels("top"), pixels("right"), pixels("bottom"));
      // Narrow items may not reach the page's far edges (the bottom follows the width).
      if (rect.right - rect.left < kPageSide) {
        // An item from 1000 to 1024 is 24 wide, so its right edge becomes 1023. One spanning 0 to
        // 1024 keeps both its right and bottom edges.
        if (rect.right == kPageSide) rect.right = kPageSide - 1;
        if (rect.bottom == kPageSide) rect.bottom = kPageSide - 1;
      }
      // No pool, no pages: a batch made without one must not call through null.
      if (items_.count(id)) {  // the first item with an id wins; the later one's page is still asked for
        if (pool) pool->GetTexture(folder + pageName);
        continue;
      }
      // Map entries do not move when others are added, so the address of this item's rectangle
      // stays valid while later items load.
      TBatchItem& item = items_[id];
      item.rect = rect;
      item.path = folder + pageName;
      item.id = id;
      // The cast assigns the pointer part alone and leaves the rectangle, path and id just set.
      if (pool) static_cast<TSafePointer<TTexture*>&>(item) = pool->GetTexture(item.path);
    }
  }

  TXmlNode layers;
  const std::string layersFile = folder + "layers.xml";
  TXmlNode::LoadXml(layersFile, layers);
  for (TXmlNode& element : ChildElements(layers, "LAYER")) {
    Layer layer;
    layer.image = element.GetAttribute("tex");
    layer.index = static_cast<int32_t>(layers_.size());
    const std::string where = "LAYER " + layer.image;
    auto pixels = [&](const char* attribute) {
      return PixelAttribute(element, attribute, layersFile, where);
    };
    layer.left = pixels("x");
    layer.top = pixels("y");
    // The file gives a position and a size, the layer keeps edges: x 10 with w 50 gives left 10
    // and right 60.
    layer.right = layer.left + pixels("w");
    layer.bottom = layer.top + pixels("h");
    layers_.push_back(layer);
  }
  // A missing or empty layer list does not change the answer.
  return loaded;
}

TBatchItem* TBatch::FindItem(const std::string& id) {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

// ---- TBatchImage -----------------------------------------------------------------

std::string BatchImageId(const std::string& name) {
  // "door#2" stands for the item "door", while "#2" has its mark at position 0 and is kept whole.
  const size_t hash = name.find('#');
  return hash != std::string::npos && hash >= 1 ? name.substr(0, hash) : name;
}

TBatchImage::TBatchImage(TBatch* atlas_, const std::string& name_, int32_t x_, int32_t y_, int32_t width_,
                         int32_t height_)
    : atlas(atlas_), name(name_), x(x_), y(y_) {
  // A '_' name never touches the atlas: it takes the caller's size and counts as textured although
  // its texture pointer stays unset.
  if (!name.empty() && name[0] == '_') {
    width = width_;
    height = height_;
    textured = true;
    return;
  }
  fromAtlas = true;
  TBatchItem* item = atlas ? atlas->FindItem(BatchImageId(name)) : nullptr;
  if (item) {
    source = item->rect;
    texture = *item;
    textured = true;
    width = source.right - source.left;
    height = source.bottom - source.top;
  }
  // One side without extent resets both, so a 0 x 40 item becomes 1 x 1.
  if (width <= 0 || height <= 0) width = height = 1;
}

// The picture is left out of the list, so a copy starts without one. Size and the textured flag
// are taken over, not worked out again.
TBatchImage::TBatchImage(const TBatchImage& other)
    : atlas(other.atlas), name(other.name), fromAtlas(other.fromAtlas), width(other.width), height(other.height),
      x(other.x), y(other.y), textured(other.textured), level(other.level), master(other.master),
      ownerValue(other.ownerValue), ownerText(other.ownerText) {
  if (!fromAtlas) return;
  if (TBatchItem* item = atlas ? atlas->FindItem(BatchImageId(name)) : nullptr) {
    source = item->rect;
    texture = *item;
    return;
  }
  if (!atlas || !atlas->pool) return;  // nothing to ask (a null pool would be called)
  texture = atlas->pool->GetTexture(name);
  if (const TRect* rect = AtlasRectOf(texture)) {
    source = TRect(0, 0, rect->right - rect->left, rect->bottom - rect->top);
  } else if (texture.IsSet()) {  // a name that resolves to nothing keeps source 0: no size to read
    source = TRect(0, 0, texture->GetWidth(), texture->GetHeight());
  }
}

TBatchImage::~TBatchImage() = default;

void TBatchImage::DrawPic() {
  if (pic) pic->Draw();
}

// ---- TTextureRef -----------------------------------------------------------------

void TTextureRef::SetName(const std::string& name) {
  // The old texture is let go first, so that without a manager the reference ends up null instead
  // of showing the previous picture under the new name.
  static_cast<TSafePointer<TTexture*>&>(*this) = nullptr;
  name_ = name;
  TAssetManager* manager = GetAssetManager();  // none before start-up or after shutdown
  if (manager) static_cast<TSafePointer<TTexture*>&>(*this) = manager->GetGlobalPool()->GetTexture(name);
}
