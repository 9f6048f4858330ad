// What every render playback of the board shares.
#include "board/BoardEffects.h"

#include <stdexcept>
#include <utility>

#include "board/Board.h"
#include "board/Element.h"
#include "core/assets/AudioManager.h"
#include "core/config/GeneralConfig.h"
#include "core/assets/PoolManager.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "tween/Tweens.h"

namespace game {

namespace {

// Gives the board's render playback its common steps: taking pooled effects and handing them back,
// playing sounds, setting pictures, hiding and destroying pieces. Show chains Take, placing and
// HandBack, so its caller has nothing to return, while a caller of Take alone has to arrange the
// return itself. An unusable payload ends in Fail, which throws, whereas a missing audio manager
// or frame loop is tolerated.
constexpr float kPlainSpeed = 1.0f;

}  // namespace

void BoardEffects::Fail(const std::string& what) { throw std::runtime_error(what); }

engine::Transform& BoardEffects::BoardLayer(const Board& board) {
  engine::GameObject* container = board.container.get();
  if (container == nullptr) Fail("the board has no container");
  return container->transform();
}

// Fails in two separate cases: the piece's board is gone, or the board is there but has no
// container.
engine::Transform& BoardEffects::BoardLayer(const Element& element) {
  return BoardLayer(Alive(element.board, "the piece has no board"));
}

engine::GameObject& BoardEffects::Take(int32_t id, engine::Transform* parent, bool isActive) {
  PoolManager& pools = PoolManager::Ins();
  engine::GameObject* copy =
      parent != nullptr ? pools.SpawnEffect(id, parent, isActive) : pools.SpawnEffect(id, isActive);
  if (copy == nullptr) Fail("no effect " + std::to_string(id));
  return *copy;
}

void BoardEffects::HandBack(engine::GameObject& effect, float seconds,
                            std::function<void()> onReturn) {
  PoolManager::Ins().DeSpawnEffect(&effect, seconds, std::move(onReturn));
}

// The return is already scheduled when the caller gets the reference, so the effect must not be
// used past `seconds`; after that the pool may give the same object to someone else.
engine::GameObject& BoardEffects::Show(int32_t id, engine::Transform* parent,
                                       engine::Vector3 position, float seconds) {
  engine::GameObject& effect = Take(id, parent, true);
  effect.transform().SetPosition(position);
  HandBack(effect, seconds);
  return effect;
}

bool BoardEffects::HasPool(int32_t id) { return PoolManager::Ins().PoolScriptsDic.contains(id); }

void BoardEffects::Sound(const std::string& name, float seconds) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(name, seconds);
}

void BoardEffects::Sound(const std::string& name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(name, false, kPlainSpeed);
}

void BoardEffects::SetPicture(engine::GameObject& renderer, int32_t code) {
  auto* sprite = renderer.GetComponent<engine::SpriteRenderer>();
  if (sprite == nullptr) Fail("no sprite renderer on " + renderer.name());
  const auto picture = GeneralConfig::ElementPictures.find(code);
  // A code without an entry sets an empty sprite instead of leaving the renderer as it was, so the
  // picture of the previous code does not linger.
  sprite->SetSprite(picture != GeneralConfig::ElementPictures.end() ? picture->second
                                                                   : std::nullopt);
}

void BoardEffects::ShowPicture(const Element& element, int32_t code) {
  SetPicture(Alive(element.img, "the piece has no picture"), code);
}

// Only switches the object off: the piece still exists and can be shown again, unlike after
// Destroy.
void BoardEffects::Hide(Element& element) { element.gameObject().SetActive(false); }

void BoardEffects::Destroy(Element& element) { engine::Object::Destroy(&element.gameObject()); }

tween::SequencePtr BoardEffects::NewSequence() {
  if (UpdateManager* loop = UpdateManager::Instance()) return loop->GetSequence();
  return tween::MakeSequence();
}

}  // namespace game
