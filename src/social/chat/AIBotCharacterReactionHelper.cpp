// The companion's picture.
#include "social/chat/AIBotCharacterReactionHelper.h"

#include <array>
#include <exception>
#include <utility>

#include "engine/system/Debug.h"
#include "social/chat/ReactionMappingSystem.h"

namespace game {

namespace {

using RMS = ReactionMappingSystem;

// The word is UTF-8 and is converted first, so both sides are compared as UTF-16. It matches
// anywhere in the text, not only as a whole word.
bool Contains(const std::u16string& text, std::string_view word) {
  return text.find(RMS::ToUtf16(word)) != std::u16string::npos;
}

// The tag and the text of an answer written as "[tag] text".
bool Bracketed(const std::u16string& content, std::u16string& tag, std::u16string& text) {
  if (content.empty() || content[0] != u'[') return false;
  const std::size_t close = content.find(u']');
  // A closing bracket at index 1 means an empty tag. For "[glad] Hello" it is at index 5, giving
  // the tag "glad" and the text "Hello".
  if (close == std::u16string::npos || close < 2) return false;
  std::u16string t = RMS::Trim(content.substr(1, close - 1));
  std::u16string rest = RMS::Trim(content.substr(close + 1));
  if (t.empty() || rest.empty()) return false;
  // The outputs are written only on success, so a failed attempt leaves them untouched for the
  // next parser.
  tag = std::move(t);
  text = std::move(rest);
  return true;
}

// The tag and the text of an answer written as "tag: text" or "tag - text".
bool Prefixed(const std::u16string& content, std::u16string& tag, std::u16string& text) {
  // Separators are tried in this order, each at its first occurrence only, so a colon wins over a
  // dash: "glad: hi - there" gives "glad" and "hi - there".
  for (const char16_t* separator : {u": ", u":", u" - ", u" \u2013 ", u" \u2014 "}) {
    const std::u16string sep(separator);
    const std::size_t at = content.find(sep);
    // The limits keep an ordinary sentence with a late colon or dash from being split. Position
    // and length count UTF-16 units: the separator may start at index 19 at the latest, and the
    // trimmed tag may hold 15.
    if (at == std::u16string::npos || at < 1 || at > 19) continue;
    std::u16string t = RMS::Trim(content.substr(0, at));
    std::u16string rest = RMS::Trim(content.substr(at + sep.size()));
    if (t.empty() || t.size() > 15 || rest.empty()) continue;
    tag = std::move(t);
    text = std::move(rest);
    return true;
  }
  return false;
}

// The mood an untagged answer's words suggest.
std::string_view KeywordTag(const std::u16string& content) {
  // The order is the priority, since the first tag with a matching word wins: "Sorry, any
  // problem?" gives "thinking" through its question mark, before "worried" is tried. Latin words
  // must stay lower case here, because they are searched in lowered text.
  static const std::array<std::pair<std::string_view, std::vector<std::string_view>>, 5> kKeywords = {{
      {"thinking", {"؟", "?", "چطور", "how", "why", "چرا"}},
      {"glad", {"!", "عالی", "فوق العاده", "بهترین", "amazing", "great", "excellent"}},
      {"laugh", {"😂", "😄", "😊", "خنده", "بامزه", "funny", "haha"}},
      {"worried", {"متاسفم", "sorry", "خطا", "error", "مشکل", "problem"}},
      {"surprised", {"واقعاً", "really", "جدی", "serious", "باورنکردنی", "unbelievable"}},
  }};
  const std::u16string lowered = RMS::Lower(content);
  for (const auto& [tag, words] : kKeywords) {
    for (std::string_view word : words) {
      if (Contains(lowered, word)) return tag;
    }
  }
  return "common";
}

}  // namespace

void AIBotCharacterReactionHelper::InitCharacterBaseOnReaction(std::string_view reaction) {
  try {
    // Matching may throw; the handler below then shows the common reaction, so the caller does not
    // see a standard exception.
    SetCharacterReaction(ReactionMappingSystem::FindBestReactionMatch(reaction));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Error setting character reaction: ") + e.what());
    SetCharacterReaction(CharacterReactionType::common);
  }
}

void AIBotCharacterReactionHelper::InitCharacterBaseOnReaction(CharacterReactionType reaction) {
  SetCharacterReaction(reaction);
}

void AIBotCharacterReactionHelper::SetCharacterReaction(CharacterReactionType type) {
  try {
    const auto firstOf = [this](CharacterReactionType wanted) -> const CharacterReactionData* {
      // With duplicate entries for one reaction, the first in the list is used.
      for (const CharacterReactionData& entry : _characterReactionList) {
        if (entry.ReactionType == wanted) return &entry;
      }
      return nullptr;
    };
    const CharacterReactionData* entry = firstOf(type);
    if (entry == nullptr) {
      engine::Debug::LogError("No reaction data found for: " + std::string(CharacterReactionName(type)));
      // The common reaction is itself the fallback, so there is nothing left to look for. On both
      // early returns the picture and shown_ keep their previous values.
      if (type == CharacterReactionType::common) return;
      entry = firstOf(CharacterReactionType::common);
      if (entry == nullptr) return;
      engine::Debug::LogWarning("Using fallback common reaction");
    }
    if (_characterImage) _characterImage->SetSprite(entry->AssetRefrence);
    // Takes the entry's type rather than the requested one, so after a fallback it holds common.
    // It is updated even when no image is set.
    shown_ = entry->ReactionType;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Error setting character reaction: ") + e.what());
  }
}

// Sets the picture from the answer and returns the text without its tag. An untagged answer comes
// back whole, with the mood taken from its words; an empty one gives common and an empty string.
std::string AIBotCharacterReactionHelper::ProcessAIResponseAndSetReaction(std::string_view content) {
  if (content.empty()) {
    engine::Debug::LogWarning("Empty AI response content");
    SetCharacterReaction(CharacterReactionType::common);
    return {};
  }
  try {
    const std::u16string whole = RMS::ToUtf16(content);
    std::u16string tag;
    std::u16string text;
    // Brackets are tried first, and the prefix form only if they fail; the keyword guess runs when
    // neither fits.
    if (!Bracketed(whole, tag, text) && !Prefixed(whole, tag, text)) {
      tag = RMS::ToUtf16(KeywordTag(whole));
      text = whole;
    }
    SetCharacterReaction(ReactionMappingSystem::FindBestReactionMatch(RMS::ToUtf8(tag)));
    return RMS::ToUtf8(text);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Error processing AI response reaction: ") + e.what());
    SetCharacterReaction(CharacterReactionType::common);
    // After a failure the answer is returned unchanged, tag included, so its words are not lost.
    return std::string(content);
  }
}

}  // namespace game
