// Avatar lookups and the avatar asset.
#include "core/config/AvatarDataCollection.h"

#include "core/config/JsonAsset.h"
#include "core/config/SpriteAssetReader.h"

namespace game {

// Builds the avatar collection from a JSON asset and answers lookups by id through
// SpriteAssetReader. Load returns null when the document or its "avatars" entries cannot be read,
// so a caller gets either a filled-in collection or nothing.
std::shared_ptr<AvatarDataCollection> AvatarDataCollection::Load(std::string_view path) {
  const auto document = JsonAsset::Load(path);
  if (!document) return nullptr;
  auto entries = SpriteAssetReader::IdEntries<AvatarData>(*document, "avatars", path);
  if (!entries) return nullptr;
  auto collection = std::make_shared<AvatarDataCollection>();
  collection->avatars = std::move(*entries);
  return collection;
}

const AvatarData* AvatarDataCollection::GetAvatarById(std::string_view id) const {
  return SpriteAssetReader::FindById(avatars, id, "AvatarDataCollection", "avatar", "Avatar");
}

std::optional<engine::SpriteRef> AvatarDataCollection::GetAvatarSpriteById(std::string_view id) const {
  const AvatarData* avatar = GetAvatarById(id);
  // An empty result has two meanings, an unknown id or an avatar without a picture; HasAvatar
  // tells them apart.
  return avatar != nullptr ? avatar->sprite : std::nullopt;
}

bool AvatarDataCollection::HasAvatar(std::string_view id) const {
  return SpriteAssetReader::Has(avatars, id);
}

}  // namespace game
