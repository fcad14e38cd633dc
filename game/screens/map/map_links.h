#pragma once
// Connects the world map to the screens that lead back to it or ask things of it: the
// quest window's services, the pause menus, the film player and the loaders.

// Installs the map's answers; the screens keep their least defaults for what the map
// does not provide yet.
void InstallWorldMapLinks();
