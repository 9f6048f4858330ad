// The component on every pooled effect copy: its pool id, and pause, resume, show and fade-out
// over the copy's particle systems, animations, sprites and materials.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/animation/Animation.h"
#include "engine/objects/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class objType : public engine::Component {
 public:
  // Stops (resumes) the first particle system with the systems below it, and disables
  // (enables) every animation of the copy.
  void Pause();
  void Play();
  // On every spawn: puts back the alphas the copy woke with and enables its animations.
  void Show();
  // Fades the sprites out over 0.5 s and the particle materials over 0.3 s.
  void Hide();

  int type = -1;
  engine::Handle<engine::ParticleSystem> ps;
  std::vector<engine::Handle<engine::Animation>> ani;
  std::vector<engine::Handle<engine::SpriteRenderer>> list;
  std::vector<engine::Handle<engine::ParticleSystem>> plist;
  std::vector<engine::Handle<engine::MeshRenderer>> mlist;
  std::vector<engine::Handle<engine::Material>> pMaterial;
  // Per entry of pMaterial: its alpha at wake-up, -1 when it has no colour to fade.
  std::vector<float> pAlpha;
  std::vector<float> spriteAlpha;

 protected:
  void Awake() override;

 private:
  // The mesh renderers' part of Show and Hide.
  void ResetMeshAlphas();
  void SetAnimationsEnabled(bool enabled);
};

}  // namespace game
