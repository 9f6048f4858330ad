// The profile frames, looked up by id (profiles, chat messages, friend and rank rows).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/config/FrameBorderData.h"
#include "core/config/SpriteIdCollection.h"

namespace game {

// Ties the shared id lookup of the base template to a list of frames, with the getters passing the
// id straight on to the base.
class FrameDataCollection : public SpriteIdCollection<FrameDataCollection, FrameBorderData> {
 public:
  static constexpr std::string_view ResourcePath = "Config/Frames/FrameDataCollection";
  static constexpr SpriteIdWords kWords{"FrameDataCollection", "frames", "frame", "Frame"};

  std::vector<FrameBorderData> frames;
  // Has to stay below `frames`, because a static member's initializer sees only the members
  // declared above it.
  static constexpr auto kList = &FrameDataCollection::frames;

  const FrameBorderData* GetFrameById(std::string_view id) const { return ById(id); }
  std::optional<engine::SpriteRef> GetFrameSpriteById(std::string_view id) const { return SpriteById(id); }
  bool HasFrame(std::string_view id) const { return HasId(id); }
};

}  // namespace game
