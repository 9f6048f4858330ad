// The loading scene's loader: a random loading text, the bar following the load, the combo
// number reset.
#include "core/app/ReloadCastleScene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/app/GlobalVariables.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/math/Random.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Two scenes are registered. LoadingScene builds the loader with its text and bar anew on each
// load and points the fixture's handles at them. The loader then brings in CastleScene without
// further calls from the test, so the tests only step frames and watch the bar, the text and the
// active scene.
class ReloadCastleSceneTest : public testing_support::EngineFixture {
 protected:
  ReloadCastleSceneTest() {
    game::GlobalVariables::Reset();
    engine::SceneManager::RegisterScene("LoadingScene", [this](engine::Scene&) {
      auto& loader = GameObject::Create("Loader").AddComponent<game::ReloadCastleScene>();
      GameObject& text = GameObject::Create<engine::RectTransform>("LoadingText");
      auto& label = text.AddComponent<game::TextLabel>();
      auto& localized = text.AddComponent<game::LocalizationText>();
      localized.SetLabel(game::TextLabel::Adapter(label));
      loader.loadingText = &localized;
      bar = &GameObject::Create<engine::RectTransform>("LoadingBar").AddComponent<engine::Slider>();
      loader.loadingBar = bar;
      text_ = &localized;
    });
    engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) { GameObject::Create("Castle"); });
  }
  ~ReloadCastleSceneTest() override { game::GlobalVariables::Reset(); }

  // Handles and not raw pointers, because both objects die when the castle replaces the loading
  // scene. The tests use that moment as the end of the load.
  engine::Handle<engine::Slider> bar;
  engine::Handle<game::LocalizationText> text_;
};

TEST_F(ReloadCastleSceneTest, TheBarFollowsTheLoadAndTheCastleReplacesTheLoadingScene) {
  // Any number but 0 will do here; it makes the reset during loading visible.
  game::GlobalVariables::SetComboNum(3);
  engine::SceneManager::LoadScene("LoadingScene");
  std::vector<float> values;
  // Stops when the bar is gone, or after 10 frames if the scene never changes.
  for (int frame = 0; frame < 10 && bar; ++frame) {
    Step();
    // Asked again because the Step just taken may have swapped the scene and destroyed the bar.
    if (bar) values.push_back(bar->value());
  }
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "CastleScene");
  EXPECT_EQ(game::GlobalVariables::ComboNum(), 0);
  ASSERT_GE(values.size(), 2u);
  EXPECT_FLOAT_EQ(values.front(), 0.1f) << "the first frame starts the bar at 0.1";
  // Strictly rising: a bar that stood still for a frame would fail as well as one that fell back.
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
  // The bar goes away with its scene before a higher value can be seen, so the last reading is 0.4
  // and not 1.
  EXPECT_FLOAT_EQ(values.back(), 0.3f + 0.1f) << "a third loaded, plus 0.1";
}

TEST_F(ReloadCastleSceneTest, TheTextIsOneOfTheFiveLoadingTexts) {
  std::set<std::string> keys;
  // Fixed seeds make the run repeatable. If the five texts are equally likely, 40 draws miss a
  // given one with a chance of 0.8^40, about 1 in 7500, so the full set can be expected.
  for (int seed = 0; seed < 40; ++seed) {
    engine::Random::InitState(seed);
    engine::SceneManager::LoadScene("LoadingScene");
    Step();
    ASSERT_TRUE(text_);
    keys.insert(text_->KeyString);
    // The castle has to be active before the next round, otherwise two loads would overlap.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "CastleScene"; }, 10));
  }
  EXPECT_EQ(keys, (std::set<std::string>{"MainLoadingText1", "MainLoadingText2", "MainLoadingText3",
                                          "MainLoadingText4", "MainLoadingText5"}));
}

}  // namespace
