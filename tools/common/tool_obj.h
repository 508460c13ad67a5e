#pragma once

// Writes a mesh as a Wavefront OBJ text for the tools that show what they made.

struct MeshObject;

// Positions (offset by the mesh's position), normals and faces of `mesh` under the object name
// `name`; false when the file cannot be written.
bool toolWriteObj(const MeshObject& mesh, const char* path, const char* name);
