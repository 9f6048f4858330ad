/*
 * Puts an avatar and its frame on two images and keeps a copy of each record. A null record is
 * logged and leaves everything as it was. The copy is taken before the image is looked up, so a
 * missing image does not stop the record being remembered.
 */
#include "core/record/ProfileHandler.h"

#include "engine/system/Debug.h"

namespace game {

void ProfileHandler::Init(const AvatarData* avatarData) {
  if (avatarData == nullptr) {
    engine::Debug::LogWarning("Profile: avatarData is not assigned!");
    return;
  }
  _avatarData = *avatarData;
  if (engine::Image* image = avatarImage.get()) image->SetSprite(avatarData->sprite);
}

void ProfileHandler::SetFrame(const FrameBorderData* frameData) {
  if (frameData == nullptr) {
    engine::Debug::LogWarning("ProfileHandler: frameData is null!");
    return;
  }
  _frameData = *frameData;
  engine::Image* image = frameImage.get();
  if (image == nullptr) {
    engine::Debug::LogWarning("ProfileHandler: _frameImage is not assigned, cannot display frame");
    return;
  }
  image->SetSprite(frameData->sprite);
  // ClearFrame disables the image, so a later frame has to enable it again.
  image->SetEnabled(true);
}

void ProfileHandler::ClearFrame() {
  _frameData.reset();
  if (engine::Image* image = frameImage.get()) {
    image->SetSprite(std::nullopt);
    image->SetEnabled(false);
  }
}

}  // namespace game
