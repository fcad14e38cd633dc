#pragma once
// How the names that code and content ask for become file paths.
//
// A texture name without a '.' gets ".png"; a name that contains "fsdata" is a path
// from the working folder, every other name lives under "assets/". Sounds get ".ogg"
// and always live under "assets/". A name whose ".." would climb out of its root is
// refused: the answer is then empty.

#include <string>

inline constexpr const char* kAssetRoot = "assets/";

// The name with ".png" appended when it contains no '.'.
std::string TextureNameWithExtension(const std::string& name);
// The file path of a texture name, or empty when the name is refused.
std::string TexturePathFor(const std::string& name);
// The file path of a sound name, or empty when the name is refused.
std::string SoundPathFor(const std::string& name);

// True when `relative`, read component by component, never goes above its starting
// folder and does not start at the file system root.
bool StaysInsideRoot(const std::string& relative);

// The text after the first '.' of a path ("" without one).
std::string ExtensionAfterFirstDot(const std::string& path);
// The path with the text after its last '.' replaced by `extension`.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
