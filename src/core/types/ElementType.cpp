// The kind codes of everything a board cell can hold, as the level file packs them.
#include "core/types/ElementType.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace game {

namespace {

using T = ElementType;

// Each kind is paired with its own spelling as text. The search below goes from the top and stops
// at the first match, so the rows need no order by code, but if two kinds ever shared one code
// only the upper row's name would come back. A kind added to the enum needs a row here too;
// without one nothing fails to compile and its code simply has no name. The texts are string
// literals, so pointers to them stay valid for the whole run.
constexpr std::pair<T, const char*> kNames[] = {
    {T::Col, "Col"}, {T::Row, "Row"}, {T::None, "None"},
    {T::Standard_0, "Standard_0"}, {T::Standard_1, "Standard_1"}, {T::Standard_2, "Standard_2"},
    {T::Standard_3, "Standard_3"}, {T::Standard_4, "Standard_4"}, {T::Standard_5, "Standard_5"},
    {T::Standard_6, "Standard_6"},
    {T::FlyBomb, "FlyBomb"}, {T::HorizontalBomb, "HorizontalBomb"},
    {T::VerticalBomb, "VerticalBomb"}, {T::AreaBomb, "AreaBomb"}, {T::ColorBomb, "ColorBomb"},
    {T::VH3Bomb, "VH3Bomb"}, {T::DoubleFlyBomb, "DoubleFlyBomb"},
    {T::Shell, "Shell"}, {T::Jewel, "Jewel"}, {T::Butterfly, "Butterfly"}, {T::Cat, "Cat"},
    {T::Fish, "Fish"},
    {T::Box_0, "Box_0"}, {T::Box_1, "Box_1"}, {T::Box_2, "Box_2"}, {T::Box_3, "Box_3"},
    {T::Box_4, "Box_4"},
    {T::Cloud_0, "Cloud_0"}, {T::Cloud_1, "Cloud_1"}, {T::Cloud_2, "Cloud_2"},
    {T::Treasure_0, "Treasure_0"}, {T::Treasure_1, "Treasure_1"},
    {T::NullTreasure_0, "NullTreasure_0"}, {T::NullTreasure_1, "NullTreasure_1"},
    {T::Button_0, "Button_0"}, {T::Button_1, "Button_1"}, {T::Button_2, "Button_2"},
    {T::Button_3, "Button_3"},
    {T::Pearl, "Pearl"}, {T::NoInit, "NoInit"},
    {T::Ice_0, "Ice_0"}, {T::Ice_1, "Ice_1"}, {T::Ice_2, "Ice_2"},
    {T::TransporterJiao, "TransporterJiao"}, {T::TransporterBian, "TransporterBian"},
    {T::CatJiao, "CatJiao"}, {T::CatBian, "CatBian"},
    {T::Grass, "Grass"}, {T::GrassUD, "GrassUD"}, {T::GrassLR, "GrassLR"},
    {T::RandomVorHBomb, "RandomVorHBomb"},
    {T::Bramble_0, "Bramble_0"}, {T::Bramble_1, "Bramble_1"}, {T::Bramble_2, "Bramble_2"},
    {T::Bramble_3, "Bramble_3"},
    {T::Honey_0, "Honey_0"}, {T::Honey_1, "Honey_1"}, {T::Honey_2, "Honey_2"},
    {T::Honey_3, "Honey_3"}, {T::Honey_4, "Honey_4"},
    {T::Collect_1_2, "Collect_1_2"}, {T::Collect_2_4, "Collect_2_4"},
    {T::Collect_3_6, "Collect_3_6"}, {T::Collect_2_1, "Collect_2_1"},
    {T::Collect_4_2, "Collect_4_2"}, {T::Collect_6_3, "Collect_6_3"},
    {T::Door_0, "Door_0"}, {T::Door_1, "Door_1"}, {T::Door_2, "Door_2"}, {T::Door_3, "Door_3"},
    {T::whiteCloudCreate, "whiteCloudCreate"}, {T::BlackCloudCreate, "BlackCloudCreate"},
    {T::BlackCloudLevelUp, "BlackCloudLevelUp"}, {T::CreaterTipJewel, "CreaterTipJewel"},
    {T::CreaterTipFly, "CreaterTipFly"}, {T::CreaterTipAreaBomb, "CreaterTipAreaBomb"},
    {T::CreaterTipColor, "CreaterTipColor"}, {T::CreaterTipVHBomb, "CreaterTipVHBomb"},
    {T::CreaterTipShell, "CreaterTipShell"}, {T::ButtonLine, "ButtonLine"},
};

}  // namespace

// Takes a plain number, so a code that matches no kind can be passed as it is. Such a code gives a
// null pointer, which the caller must test before using the result as text. That differs from the
// kind None, which has a row and gives the text "None".
const char* ElementTypeName(int code) {
  const auto it = std::find_if(std::begin(kNames), std::end(kNames), [code](const auto& entry) {
    // The kind is turned into a number, not the code into a kind, so an unknown code is just
    // compared and never has to pose as a member.
    return static_cast<int>(entry.first) == code;
  });
  return it == std::end(kNames) ? nullptr : it->second;
}

}  // namespace game
