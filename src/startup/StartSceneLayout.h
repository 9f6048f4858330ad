// The start scene's objects, built in code: the camera, the boot object "GameManager", the
// online manager, the purchase facade, the persistent "UI", dialog and fade-mask canvases, and
// the start screen with its castle, title, loading bar and start menu. Laid out for a
// 1080 x 1920 portrait screen; other screens scale it to fit. Also the small scenes between the
// others, which share its loading widgets: the loading scene, the switching scene and the logo.
#pragma once

#include <string_view>

namespace engine {
class Scene;
}

namespace game {

class StartSceneLayout {
 public:
  // Text keys of the start menu.
  static constexpr std::string_view kTitleKey = "MainScene_Title";
  static constexpr std::string_view kPlayKey = "MainScene_Play";

  // Registers the templates start-up instantiates (audio service, curtain, tutorials, dialogs).
  static void RegisterTemplates();
  // The scene builder: the templates, then the scene's objects; the boot object wakes last.
  static void Build(engine::Scene& scene);
  // The loading scene: the castle reloaded under a loading bar and a random loading text.
  static void BuildLoadingScene(engine::Scene& scene);
  // The switching scene: lets the scene GlobalVariables::targetScene names in behind the curtain.
  static void BuildSwitchScene(engine::Scene& scene);
  // The logo scene: a camera over black, nothing more.
  static void BuildLogoScene(engine::Scene& scene);
  // The start scene and the three above, each under its scene name.
  static void RegisterScenes();
};

}  // namespace game
