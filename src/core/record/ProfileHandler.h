// The avatar with its frame on a profile button or a player row. Callers look the records up by
// id and decide what a missing one means.
#pragma once

#include <optional>

#include "core/config/AvatarData.h"
#include "core/config/FrameBorderData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class ProfileHandler : public engine::Component {
 public:
  // Must be set in the layout.
  engine::Handle<engine::Image> avatarImage;
  // Optional: without it a frame is remembered but not drawn.
  engine::Handle<engine::Image> frameImage;

  // Shows the avatar's picture; no record keeps the picture there is (with a warning).
  void Init(const AvatarData* avatarData);
  void Init(const AvatarData& avatarData) { Init(&avatarData); }
  // Shows and enables the frame's picture; no record changes nothing (with a warning).
  void SetFrame(const FrameBorderData* frameData);
  void SetFrame(const FrameBorderData& frameData) { SetFrame(&frameData); }
  // Forgets the frame and hides its picture.
  void ClearFrame();

  // The avatar and frame shown last.
  const std::optional<AvatarData>& avatarData() const { return _avatarData; }
  const std::optional<FrameBorderData>& frameData() const { return _frameData; }

 private:
  std::optional<AvatarData> _avatarData;
  std::optional<FrameBorderData> _frameData;
};

}  // namespace game
