// The start menu: shown by the boot object when loading is over; its play button lets the
// preloaded scene take over, and the back key with no dialog open asks to quit.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "engine/loop/AsyncOperation.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Button.h"

namespace game {

class MainSceneUIManager : public engine::Component {
 public:
  // Seconds the curtain fades before the castle scene is let in.
  static constexpr float kFadeSeconds = 0.5f;

  // Used only by LoadCastleScene.
  std::shared_ptr<engine::AsyncOperation> asyncCastleScene;
  // Set with the scene; nothing reads it.
  engine::Handle<engine::Button> ConnectBtn;

  // The play button's action.
  void PlayBtnClick();
  // Bus handler of PressEsc: the quit dialog when no dialog is showing.
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg);
  // A castle loader of its own; nothing starts it.
  engine::Routine LoadCastleScene();

 protected:
  // Registers the back-key handler and gives every button the click sound.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
