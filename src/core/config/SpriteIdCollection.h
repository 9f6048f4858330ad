// The one form of a picture asset looked up by id (the avatars, the frames): its loading and
// its lookups. A collection names its asset, its list and its words:
//
//   class AvatarDataCollection : public SpriteIdCollection<AvatarDataCollection, AvatarData> {
//     static constexpr std::string_view ResourcePath = "...";
//     static constexpr SpriteIdWords kWords{"AvatarDataCollection", "avatars", "avatar", "Avatar"};
//     static constexpr auto kList = &AvatarDataCollection::avatars;
//   };
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/config/JsonAsset.h"
#include "core/config/SpriteAssetReader.h"
#include "engine/render/SpriteRef.h"

namespace game {

struct SpriteIdWords {
  std::string_view collection;  // the class, as warnings name it
  std::string_view member;      // the asset's list
  std::string_view noun;        // one entry, in a sentence
  std::string_view nounTitle;   // one entry, at the start of a sentence
};

template <class Collection, class Entry>
class SpriteIdCollection {
 public:
  // The asset at the path; null when it is missing, null with an error line when it is not such
  // a list.
  static std::shared_ptr<Collection> Load(std::string_view path = Collection::ResourcePath) {
    const auto document = JsonAsset::Load(path);
    if (!document) return nullptr;
    auto entries = SpriteAssetReader::IdEntries<Entry>(*document, Collection::kWords.member, path);
    if (!entries) return nullptr;
    auto collection = std::make_shared<Collection>();
    collection.get()->*Collection::kList = std::move(*entries);
    return collection;
  }

 protected:
  // Ids compare exactly; of equal ids the first counts. Empty ids and misses warn.
  const Entry* ById(std::string_view id) const {
    const SpriteIdWords& w = Collection::kWords;
    return SpriteAssetReader::FindById(List(), id, w.collection, w.noun, w.nounTitle);
  }
  std::optional<engine::SpriteRef> SpriteById(std::string_view id) const {
    const Entry* entry = ById(id);
    return entry != nullptr ? entry->sprite : std::nullopt;
  }
  // No warning.
  bool HasId(std::string_view id) const { return SpriteAssetReader::Has(List(), id); }

 private:
  const std::vector<Entry>& List() const { return static_cast<const Collection&>(*this).*Collection::kList; }
};

}  // namespace game
