// The layout pass over a tree of rectangles. Root canvases run it once a frame; call
// ForceRebuildLayoutImmediate to have sizes and positions right at once after a change.
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  // Lays out `root` and everything below it (not its parents).
  static void ForceRebuildLayoutImmediate(RectTransform& root) { RebuildTree(root); }
  static void RebuildTree(RectTransform& root);
};

}  // namespace engine
