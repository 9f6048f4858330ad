// Frame lookups and the frame asset.
#include "core/config/FrameDataCollection.h"

#include "core/config/JsonAsset.h"
#include "core/config/SpriteAssetReader.h"

namespace game {

// Reads the frame asset into a new collection and answers lookups by id over its `frames` list.
// The entries are moved in only after both the document and its "frames" entries were read, so any
// failure gives null rather than a partly filled collection.
std::shared_ptr<FrameDataCollection> FrameDataCollection::Load(std::string_view path) {
  const auto document = JsonAsset::Load(path);
  if (!document) return nullptr;
  auto entries = SpriteAssetReader::IdEntries<FrameBorderData>(*document, "frames", path);
  if (!entries) return nullptr;
  auto collection = std::make_shared<FrameDataCollection>();
  collection->frames = std::move(*entries);
  return collection;
}

const FrameBorderData* FrameDataCollection::GetFrameById(std::string_view id) const {
  return SpriteAssetReader::FindById(frames, id, "FrameDataCollection", "frame", "Frame");
}

std::optional<engine::SpriteRef> FrameDataCollection::GetFrameSpriteById(std::string_view id) const {
  const FrameBorderData* frame = GetFrameById(id);
  // An unknown id gives none, just as a frame without a picture does.
  return frame != nullptr ? frame->sprite : std::nullopt;
}

bool FrameDataCollection::HasFrame(std::string_view id) const {
  return SpriteAssetReader::Has(frames, id);
}

}  // namespace game
