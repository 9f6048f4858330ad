// The avatar with its frame on a profile button or a player row.
#pragma once

#include "core/config/AvatarData.h"
#include "core/config/FrameBorderData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class ProfileHandler : public engine::Component {
 public:
  engine::Handle<engine::Image> avatarImage;
  engine::Handle<engine::Image> frameImage;

  // Shows the avatar's picture (a warning when it has none).
  void Init(const AvatarData& avatar);
  // Shows and enables the frame's picture (a warning when it has none).
  void SetFrame(const FrameBorderData& frame);
  // No frame.
  void ClearFrame();
};

}  // namespace game
