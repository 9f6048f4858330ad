// The item kinds by name, as the item table names them.
#include "castle/items/ItemKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "castle/items/GroupSingleItem.h"
#include "castle/items/ItemAnim.h"
#include "castle/items/Item_SingleAnim.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using game::ItemKinds;

// Runs the name-driven factory on real game objects: names taken from its own lists are added to
// an object each, and the class that comes out is compared with the name through its mangled type
// name. A name that fits no kind, or not the kind asked for, has to give null, leave no component
// behind and write a log line. User data is shared by the whole process, so the fixture resets it
// before and after each test.
class Kinds : public testing_support::EngineFixture {
 protected:
  Kinds() { game::UserDataManager::Reset(); }
  ~Kinds() override { game::UserDataManager::Reset(); }
};

// Whether the component's class is game::<kind> (its mangled name holds the length-prefixed name).
bool NamesItsClass(const engine::Component& c, std::string_view kind) {
  // typeid on a reference to a polymorphic object gives the class actually built, not Component.
  // For "ItemSelect", ten letters long, the expected name is "N4game10ItemSelectE"; this is the
  // form GCC and Clang use.
  const std::string mangled = typeid(c).name();
  return mangled == "N4game" + std::to_string(kind.size()) + std::string(kind) + "E";
}

TEST_F(Kinds, EveryNameBuildsItsOwnClass) {
  const std::vector<std::string_view> names = ItemKinds::Names();
  // The set drops repeats, so equal sizes mean that no name is listed twice.
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
  for (std::string_view kind : names) {
    GameObject& go = GameObject::Create(std::string(kind));
    engine::Component* made = ItemKinds::Add(kind, go);
    // Stops the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(made, nullptr) << kind;
    EXPECT_TRUE(NamesItsClass(*made, kind)) << kind << " built " << typeid(*made).name();
  }
}

TEST_F(Kinds, ItemKindsSayWhetherTheirBuildIsAChoice) {
  for (std::string_view kind : ItemKinds::ItemNames()) {
    GameObject& go = GameObject::Create(std::string(kind));
    const game::ItemAnim* item = ItemKinds::AddItem(kind, go);
    ASSERT_NE(item, nullptr) << kind;
    // The first prefix also takes in longer names such as ItemSelectSingleAnim; kinds that match
    // none of these tests must answer false.
    const bool choice = kind.starts_with("ItemSelect") || kind == "ItemFixedSelected" || kind == "ItemTileChange" ||
                        kind == "ItemChangeWallPaper" || kind.starts_with("Item_Select_");
    EXPECT_EQ(item->JudgeIsSelectItem(), choice) << kind;
  }
}

TEST_F(Kinds, AnUnknownOrMisplacedNameBuildsNothingAndIsLogged) {
  GameObject& go = GameObject::Create("Item");
  EXPECT_EQ(ItemKinds::Add("ItemTeleporter", go), nullptr);
  EXPECT_EQ(ItemKinds::AddItem("GroupSIngleAnim", go), nullptr);
  EXPECT_EQ(ItemKinds::AddPiece("ItemSelect", go), nullptr);
  // A refused name must not leave a half-made component on the object either.
  EXPECT_EQ(go.GetComponent<game::ItemAnim>(), nullptr);
  EXPECT_EQ(go.GetComponent<game::GroupSingleItem>(), nullptr);
  // Three refused calls, one log line each.
  EXPECT_EQ(log.CountContaining("ItemKinds"), 3u);
}

TEST_F(Kinds, ARowWithoutAKindIsThePlainSelectableItem) {
  GameObject& go = GameObject::Create("Item");
  const game::ItemAnim* item = ItemKinds::AddItem("", go);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(NamesItsClass(*item, ItemKinds::kDefaultKind));
}

}  // namespace
