#pragma once
// What the menus, dialogs, loaders and screen switches use, loaded once at start-up and
// kept for the whole run: the loaders' document, five atlases, the dialogs' pictures,
// the full-screen render textures and the mouse cursors.

// Loads everything in its fixed order; each file that does not load is logged (as
// "start-up: missing ...") and start-up goes on without it.
void LoadMenuResources();
