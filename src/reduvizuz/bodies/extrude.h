#pragma once

// EXTRUSION: the selected faces get vertices of their own (the cap) and every edge of the selection's
// outline a two-triangle wall from the source vertices up to the cap, all of zero height. The cap and
// the wall's upper vertices are left selected (aux 1), so that the vertex steps that follow pull the
// cap out and the walls grow with it.

struct MeshObject;

// A new mesh (the caller's): the source vertices (aux 0), one cap duplicate per selected vertex in
// vertex order, four vertices per outline edge; the unselected faces, the selected ones on the cap
// (mark 1), two wall faces per edge with the last selected face's texture and the wall's texture height
// equal to the edge's texture length. Name and settings are the source's. The source's geometry is
// not changed (its per-corner texture coordinates and vertex marks are). Null past the size cap.
MeshObject* genExtrudeSelectedFaces(MeshObject* object);
