// The profile frames, looked up by id (profiles, chat messages, friend and rank rows).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/FrameBorderData.h"

namespace game {

class FrameDataCollection {
 public:
  static constexpr std::string_view ResourcePath = "Config/Frames/FrameDataCollection";

  std::vector<FrameBorderData> frames;

  // The asset at the path; null when it is missing, null with an error line when it is not a
  // frame list.
  static std::shared_ptr<FrameDataCollection> Load(std::string_view path = ResourcePath);

  // Ids compare exactly; of equal ids the first counts. Empty ids and misses warn.
  const FrameBorderData* GetFrameById(std::string_view id) const;
  std::optional<engine::SpriteRef> GetFrameSpriteById(std::string_view id) const;
  // No warning.
  bool HasFrame(std::string_view id) const;
};

}  // namespace game
