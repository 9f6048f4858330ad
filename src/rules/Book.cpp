// The skill-book figure.
#include "rules/Book.h"

#include "engine/animation/Animation.h"
#include "engine/objects/GameObject.h"

namespace game {

// Each clip plays on the Animation of the book's own game object; without that component both
// calls do nothing.
void Book::PlayOpen() {
  if (auto* animation = gameObject().GetComponent<engine::Animation>()) animation->Play("shu");
}

void Book::PlayClose() {
  if (auto* animation = gameObject().GetComponent<engine::Animation>()) animation->Play("shu 2");
}

}  // namespace game
