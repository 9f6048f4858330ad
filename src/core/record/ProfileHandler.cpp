#include "core/record/ProfileHandler.h"

#include "engine/system/Debug.h"

namespace game {

void ProfileHandler::Init(const AvatarData& avatar) {
  if (!avatar.sprite) engine::Debug::LogWarning("[ProfileHandler] Avatar " + avatar.id + " has no picture");
  if (engine::Image* image = avatarImage.get()) image->SetSprite(avatar.sprite);
}

void ProfileHandler::SetFrame(const FrameBorderData& frame) {
  if (!frame.sprite) engine::Debug::LogWarning("[ProfileHandler] Frame " + frame.id + " has no picture");
  if (engine::Image* image = frameImage.get()) {
    image->SetSprite(frame.sprite);
    image->SetEnabled(true);
  }
}

void ProfileHandler::ClearFrame() {
  if (engine::Image* image = frameImage.get()) {
    image->SetSprite(std::nullopt);
    image->SetEnabled(false);
  }
}

}  // namespace game
