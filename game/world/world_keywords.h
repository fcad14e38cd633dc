#pragma once
// The scene factories: registries from an element's keyword to the function that
// builds the entity or view kind. Each kind registers itself in
// RegisterBuiltinWorldKeywords (world_keywords.cpp), called once on first use.

#include <string>

class CBaseEntity;
class CQuestHost;
class CView;
class TXmlNode;

using TEntityCreator = CBaseEntity* (*)(TXmlNode& element, CView* view);
using TViewCreator = CView* (*)(TXmlNode& element, CQuestHost* quest);

template <class Entity>
CBaseEntity* MakeEntity(TXmlNode& element, CView* view) {
  return new Entity(element, view);
}
template <class View>
CView* MakeView(TXmlNode& element, CQuestHost* quest) {
  return new View(element, quest);
}

void RegisterEntityKeyword(const std::string& keyword, TEntityCreator creator);
void RegisterViewKeyword(const std::string& keyword, TViewCreator creator);

// The new entity or view of that exact keyword, or null for any other element.
CBaseEntity* CreateEntityByKeyword(const std::string& keyword, TXmlNode& element, CView* view);
CView* CreateViewByKeyword(const std::string& keyword, TXmlNode& element, CQuestHost* quest);
bool IsViewKeyword(const std::string& keyword);

void RegisterBuiltinWorldKeywords();
