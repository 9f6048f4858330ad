// The companion's moods: tags to moods (exact, then the most similar word), the similarity
// score, the tag inside an answer's text, and the picture with its common stand-in.
#include "social/chat/ReactionMappingSystem.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "engine/ui/Image.h"
#include "social/chat/AIBotCharacterReactionHelper.h"
#include "support/EngineFixture.h"

namespace {

using game::CharacterReactionType;
using game::ReactionMappingSystem;
using T = CharacterReactionType;

class ReactionMapping : public testing_support::EngineFixture {};

TEST_F(ReactionMapping, TagsFindTheirMood) {
  const struct {
    const char* tag;
    T mood;
  } cases[] = {
      {"Glad ", T::glad},        // trimmed and lower-cased, exact
      {"cheerful", T::glad},     // in glad and laugh: the earlier group wins
      {"hapy", T::glad},         // fuzzy against "happy"
      {"neutral", T::common},    // fuzzy against "natural"
      {"goodbye", T::worried},   // fuzzy against "gloomy"
      {"thanks", T::thinking},   // fuzzy against "thinking"
      {"سلام", T::thinking},     // fuzzy against "استدلال"
      {"   ", T::common},        // nothing left to compare
      {"SURPRISED", T::surprised},
      {"غصه دار", T::worried},
      {"", T::common},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(ReactionMappingSystem::FindBestReactionMatch(c.tag), c.mood);
  }
  EXPECT_TRUE(log.Contains("Empty reaction tag provided, using common reaction"));
}

TEST_F(ReactionMapping, SimilarityWeighsDistanceContainmentAndSharedLetters) {
  const struct {
    const char* a;
    const char* b;
    float score;
  } cases[] = {
      {"hapy", "happy", 0.78f},
      {"neutral", "natural", 0.5857143f},
      {"thanks", "thinking", 0.35f},
      {"happy", "happy", 1.0f},
      {"", "happy", 0.0f},
      // One inside the other: containment counts 0.8 whatever the lengths.
      {"joy", "joyful", 0.2f * 0.5f + 0.3f * 0.8f + 0.5f * 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_NEAR(ReactionMappingSystem::CalculateSimilarity(c.a, c.b), c.score, 1e-5f);
  }
  EXPECT_NEAR(ReactionMappingSystem::CalculateSimilarity("goodbye", "gloomy"), 0.289f, 1e-3f);
  EXPECT_NEAR(ReactionMappingSystem::CalculateSimilarity("سلام", "استدلال"), 0.314f, 1e-3f);
  // Persian letters are single UTF-16 units: the distance counts letters, not bytes.
  EXPECT_EQ(ReactionMappingSystem::LevenshteinDistance(u"شاد", u"شادی"), 1);
}

TEST_F(ReactionMapping, TheTableHoldsItsWordsInOrderAndGrowsOnlyByNewWords) {
  std::size_t total = 0;
  for (T mood : {T::common, T::glad, T::laugh, T::surprised, T::worried, T::thinking}) {
    total += ReactionMappingSystem::GetWordsForReaction(mood).size();
  }
  EXPECT_EQ(total, 215u);
  EXPECT_EQ(ReactionMappingSystem::GetWordsForReaction(T::glad).front(), "glad");
  EXPECT_EQ(ReactionMappingSystem::GetWordsForReaction(T::thinking).back(), "تعمق");

  ReactionMappingSystem::AddWordsToReaction(T::laugh, {"LOL", "funny", "", "lol"});
  const std::vector<std::string> laugh = ReactionMappingSystem::GetWordsForReaction(T::laugh);
  EXPECT_EQ(laugh.size(), 37u);
  EXPECT_EQ(laugh.back(), "lol");
  EXPECT_EQ(ReactionMappingSystem::FindBestReactionMatch("Lol"), T::laugh);
}

// A picture for each mood but the ones left out.
class CompanionPicture : public testing_support::EngineFixture {
 protected:
  void Give(std::initializer_list<T> moods) {
    for (T mood : moods) {
      helper._characterReactionList.push_back({mood, engine::SpriteRef{std::string(game::CharacterReactionName(mood))}});
    }
  }
  std::string Shown() const { return image.sprite() ? image.sprite()->name : std::string(); }

  engine::GameObject& go = engine::GameObject::Create("Companion");
  engine::Image& image = go.AddComponent<engine::Image>();
  game::AIBotCharacterReactionHelper& helper = [this]() -> game::AIBotCharacterReactionHelper& {
    auto& h = go.AddComponent<game::AIBotCharacterReactionHelper>();
    h._characterImage = &image;
    return h;
  }();
};

TEST_F(CompanionPicture, ARepliesTagShowsItsMoodsPicture) {
  Give({T::common, T::glad, T::laugh, T::surprised, T::worried, T::thinking});
  helper.InitCharacterBaseOnReaction(std::string_view("hapy"));
  EXPECT_EQ(Shown(), "glad");
  helper.InitCharacterBaseOnReaction(T::thinking);
  EXPECT_EQ(Shown(), "thinking");
}

TEST_F(CompanionPicture, AMissingPictureFallsBackToCommonWithAnError) {
  Give({T::common, T::glad});
  helper.SetCharacterReaction(T::surprised);
  EXPECT_EQ(Shown(), "common");
  EXPECT_EQ(helper.ShownReaction(), T::common);
  EXPECT_TRUE(log.Contains("No reaction data found for: surprised"));
  EXPECT_TRUE(log.Contains("Using fallback common reaction"));
}

TEST_F(CompanionPicture, WithoutACommonPictureThePictureStaysAsItWas) {
  Give({T::glad});
  helper.SetCharacterReaction(T::glad);
  helper.SetCharacterReaction(T::worried);
  EXPECT_EQ(Shown(), "glad");
  EXPECT_TRUE(log.Contains("No reaction data found for: worried"));
}

TEST_F(CompanionPicture, AnAnswersOwnTagIsTakenOffAndShown) {
  Give({T::common, T::glad, T::laugh, T::surprised, T::worried, T::thinking});
  const struct {
    const char* content;
    const char* text;
    const char* picture;
  } cases[] = {
      {"[worried] متاسفم، نمی تونم کمکت کنم", "متاسفم، نمی تونم کمکت کنم", "worried"},
      {"happy: Great to see you!", "Great to see you!", "glad"},
      {"funny - a joke for you", "a joke for you", "laugh"},
      // No tag: the keywords guess, and the text stays whole.
      {"چطور می تونم کمکت کنم؟", "چطور می تونم کمکت کنم؟", "thinking"},
      {"Really? That is new", "Really? That is new", "thinking"},
      {"Hello there", "Hello there", "common"},
      // A bracket closing too early, or a tag too long, is no tag.
      {"[x]", "[x]", "common"},
      {"this tag is far too long: text", "this tag is far too long: text", "common"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(helper.ProcessAIResponseAndSetReaction(c.content), c.text);
    EXPECT_EQ(Shown(), c.picture);
  }
  EXPECT_EQ(helper.ProcessAIResponseAndSetReaction(""), "");
  EXPECT_TRUE(log.Contains("Empty AI response content"));
}

}  // namespace
