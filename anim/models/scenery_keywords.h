#pragma once
// Registers the scenery models that files create: "cell_tree" and "leaf".

void RegisterSceneryModels();
