#pragma once
// What the animator takes from the engine's asset layer.

#include <string>

class TTexturePool;
class TXmlNode;

// The engine's global texture pool (null while there is none).
TTexturePool* GlobalTexturePool();
// The cached XML document of an animation file (owned by the cache), or null.
TXmlNode* GetXmlDocument(const std::string& fileName);
