// The companion's picture: one sprite per mood from its layout, chosen from a free-text tag or a
// mood, with the common picture standing in for a missing one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Image.h"
#include "social/chat/CharacterReactionType.h"

namespace game {

class AIBotCharacterReactionHelper : public engine::Component {
 public:
  using CharacterReactionType = game::CharacterReactionType;
  struct CharacterReactionData {
    CharacterReactionType ReactionType = CharacterReactionType::common;
    engine::SpriteRef AssetRefrence;
  };

  engine::Handle<engine::Image> _characterImage;
  // Only the first entry of each mood is used.
  std::vector<CharacterReactionData> _characterReactionList;

  // The road of the companion's replies: the tag mapped to a mood.
  void InitCharacterBaseOnReaction(std::string_view reaction);
  void InitCharacterBaseOnReaction(CharacterReactionType reaction);
  void SetCharacterReaction(CharacterReactionType type);
  // Takes a leading "[tag]", "tag:" or "tag - " off an answer, or guesses the mood from its
  // words; shows the mood and returns the answer without its tag.
  std::string ProcessAIResponseAndSetReaction(std::string_view content);

  // The mood shown last, for tests and the dialog's checks.
  CharacterReactionType ShownReaction() const { return shown_; }

 private:
  CharacterReactionType shown_ = CharacterReactionType::common;
};

}  // namespace game
