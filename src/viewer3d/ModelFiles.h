// Where the viewer opens its data files by name: meshes and textures of a data sub-folder.
#pragma once

#include <cstdio>

#include "shell/Types.h"

class Model3D;

// Opens a file of the data folder of this kind (3: the models' folder) for binary reading;
// null when it cannot be opened.
std::FILE* OpenViewerFile(const char* name, int kind);

// Loads the mesh from the named file of the models' folder; a file that cannot be opened leaves
// the mesh empty. False on any failure, with a line naming the file.
bool LoadModelFile(Model3D& mesh, const char* name, u16 drawMode, u16 textureSlot, u16 secondSlot);
