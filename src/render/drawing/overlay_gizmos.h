#pragma once

// Editor markers drawn over the scene: the corner-bracket box of the selected object and the pick
// marker of a skeleton node.

struct BoneNode;
struct MeshObject;

inline constexpr float SELECTION_BOX_EMPTY = 100000.0f;  // the bounds an object without vertices keeps

// The object's world bounds rebuilt from its vertices (rotated, enlarged by 5 % about its origin and
// placed), then 24 yellow ticks from the box corners inward, each as long as the matching component
// of the box's normalised diagonal.
void drawSelectionBox(MeshObject& object);
// The node's pick circle (blue when flagged, else yellow) and glow lines from it to its children,
// with pivots as stored. The view depth of the pivot when the mouse lies on the circle, else -666
// (also for a null node, which draws nothing).
float drawNodeGizmo(const BoneNode* node, float size, bool flagged);
