// The piece's texture-change effect.
#include "castle/items/SingleChangeTexture.h"

#include "castle/items/Item_Single_Diff_Effect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace game {

// Puts the chosen look of a group piece on the effect's sprites and then on its meshes, as soon as
// Enter is called.
void SingleChangeTexture::Enter(engine::Transform& tempTransform, bool isFinishSend) {
  currSingleItemAnim = tempTransform.gameObject().GetComponent<Item_Single_Diff_Effect>();
  finishSendPlot = isFinishSend;
  const Item_Single_Diff_Effect* piece = currSingleItemAnim.get();
  if (piece == nullptr) return;
  const int k = piece->selectImage;
  // Nothing changes without a chosen look; the mesh textures are reached only when the sprite list
  // has entries.
  if (k == -1 || piece->changeTextureImageArray1.empty()) return;
  ItemLooks::SetSprites(childrenSprite1, piece->changeTextureImageArray1, k);
  if (piece->changeTextureMeshArray1.empty()) return;
  ItemLooks::SetTextures(meshRenderer1, piece->changeTextureMeshArray1, k);
}

}  // namespace game
