// The chapter authoring tool's root: its message banner, which fades in with a message and out
// again a moment later.
#pragma once

#include <string>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class CinemaDirector : public engine::Component, public SingletonComponent<CinemaDirector> {
 public:
  static CinemaDirector* Instance() { return Current(); }
  static CinemaDirector* instance() { return Current(); }

  static constexpr float kFadeTime = 0.4f;
  static constexpr float kShowTime = 1.2f;
  static constexpr float kBannerAlpha = 0.5f;

  engine::Handle<engine::Image> infoBanner;
  engine::Handle<engine::Text> infoText;

  // Shows the message; it also goes to the log ("CinemaDirector: " + text), where a headless
  // run reads it.
  void ShowText(const std::string& text);
  // The last message shown, empty before the first.
  const std::string& lastText() const { return lastText_; }

  // What a tool calls to show a message; nothing (but the log) without a banner in the scene.
  static void Say(const std::string& text);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void HideBanner();

  std::string lastText_;
  int shown_ = 0;  // counts messages, so an older hide does not cut a newer message short
};

}  // namespace game
