/*
 * Table-driven checks of how an asset name becomes a texture path and a sound path, and of two
 * helpers that work on the text after a dot. Each name goes through both path functions, because
 * their rules differ in folder prefix and default extension. A refused name comes back as an empty
 * path.
 */
#include "engine/assets/asset_path.h"

#include <gtest/gtest.h>

TEST(AssetPath, NamesBecomePaths) {
  struct Case {
    const char* name;
    const char* texture;  // "" when refused
    const char* sound;
  };
  // A texture name holding "fsdata" gets no "assets/" in front, wherever the word stands, while a
  // sound name gets it regardless. The default extension is added only when the name has no dot.
  const Case cases[] = {
      {"images/panel", "assets/images/panel.png", "assets/images/panel.ogg"},
      {"images/panel.png", "assets/images/panel.png", "assets/images/panel.png"},
      {"fsdata/logo_a.png", "fsdata/logo_a.png", "assets/fsdata/logo_a.png"},
      {"menu/fsdata_shot", "menu/fsdata_shot.png", "assets/menu/fsdata_shot.ogg"},
      {"locs/bar.apng", "assets/locs/bar.apng", "assets/locs/bar.apng"},
      // A ".." that stays inside the folder is left as written: it is part of the cache
      // key, and its '.' is the first one (so "ui/../images/panel" gets no ".png").
      {"images/../panel.png", "assets/images/../panel.png", "assets/images/../panel.png"},
      {"ui/../images/panel", "assets/ui/../images/panel", "assets/ui/../images/panel"},
      {"../secret", "", ""},
      {"images/../../secret", "", ""},
      {"/etc/passwd", "", ""},
      {"fsdata/../../x.png", "", ""},
      {"fsdata/../x.png", "fsdata/../x.png", "assets/fsdata/../x.png"},
      {"images\\..\\..\\x.png", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TexturePathFor(c.name), c.texture) << c.name;
    EXPECT_EQ(SoundPathFor(c.name), c.sound) << c.name;
  }
}

TEST(AssetPath, ExtensionHelpers) {
  EXPECT_EQ(ExtensionAfterFirstDot("assets/a.b.png"), "b.png");
  EXPECT_EQ(ExtensionAfterFirstDot("assets/a"), "");
  EXPECT_EQ(ReplaceExtension("assets/a.png", "jpg"), "assets/a.jpg");
  EXPECT_EQ(ReplaceExtension("assets/a.jpeg", "jpg"), "assets/a.jpg");
  // The dot in "v1.0" belongs to a folder, so "jpg" is appended instead of replacing "0/a".
  EXPECT_EQ(ReplaceExtension("assets/v1.0/a", "jpg"), "assets/v1.0/a.jpg");
}
