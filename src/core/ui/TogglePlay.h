// Gives a toggle its click sound: "general_button" on every click while it is interactable.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Toggle.h"

namespace game {

class TogglePlay : public engine::Component, public engine::IPointerClickHandler {
 public:
  // Every pointer of the event system counts as the primary button.
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;

 private:
  engine::Handle<engine::Toggle> toggle;
};

}  // namespace game
