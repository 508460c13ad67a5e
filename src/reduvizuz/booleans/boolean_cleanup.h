#pragma once

// The cleaning chain the ADD and SUB boolean workers run on each result: welds that keep the faces'
// part numbers, coplanar merging per part, and removal of the degenerate faces the cut leaves. Every
// step makes a new mesh; nothing here touches shared state, so two workers may clean at once.

struct MeshObject;

// Every vertex mark and aux and every face tag and mark set to 0.
void genClearMeshMarks(MeshObject* mesh);

// Marks cleared; weld (toleranceFine, 0.001, part numbers kept); genOptimize; part numbers into tags;
// weld within tags; genRemoveDegenerateFaces; genOptimize and part numbers into tags again; weld
// within tags. A new mesh (the input is left alive), or null when a step leaves no face.
MeshObject* genBooleanCleanup(MeshObject* mesh);

// Welded and simplified; a face is dropped when an edge is not longer than toleranceFine, its corners
// are collinear, its normal is shorter than 0.5, a neighbour across an edge faces against it, two
// corner indices are equal or one is out of range (unless that drops every face); the result welded
// and simplified with marks and tags cleared. Null when the first weld leaves no face.
MeshObject* genRemoveDegenerateFaces(MeshObject* mesh);
