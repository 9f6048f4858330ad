// The settings behind the service addresses and key, and the tables built by Load.
#include "core/config/GeneralConfig.h"

#include <string>
#include <utility>

#include "core/assets/EffectPools.h"
#include "engine/system/Debug.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/render/Screen.h"
#include "engine/system/Settings.h"

namespace game {

namespace {

// A setting the game needs; a missing one is named (never its value) in the error log.
std::string RequiredSetting(std::string_view key) {
  // The caller gets an empty string when the setting is missing, so the error line is the only
  // sign of it and whatever is built from the value goes on without it.
  if (auto value = engine::Settings::Get(key)) return std::move(*value);
  engine::Debug::LogError("GeneralConfig: the setting \"" + std::string(key) + "\" is missing");
  return {};
}

std::optional<engine::SpriteRef> Picture(std::string_view path) {
  return engine::Resources::LoadSprite(path);
}

// A path is kept only when a template is registered there. Load still stores the empty string
// otherwise, so the code stays in the map and readers have to test the text, not just the key.
std::string Template(std::string path) { return engine::Prefabs::Exists(path) ? path : std::string(); }

// The row shape shared by the element, creater and item tables. The names view string literals, so
// the tables can be constexpr and own no memory.
struct NamedCode {
  int32_t code;
  std::string_view name;
};

// Element and cell codes of the level format with the picture each shows.
constexpr NamedCode kElementPictures[] = {
    {-1, "none"},
    {1, "green"},
    {2, "blue"},
    {3, "cyan"},
    {4, "orange"},
    {5, "red"},
    {6, "yellow"},
    {7, "purple"},
    {10, "fly_bomb"},
    {11, "hengshuxiaochu2"},
    {12, "hengshuxiaochu"},
    {13, "area_bomb"},
    {14, "color_bomb"},
    {23, "butterfly"},
    {22, "jewel"},
    {21, "shell"},
    {31, "box_0"},
    {32, "box_1"},
    {33, "box_2"},
    {34, "box_3"},
    {35, "box_4"},
    {71, "kouzi1"},
    {72, "kouzi2"},
    {73, "kouzi3"},
    {74, "kouzi4"},
    {51, "baoxiang"},
    {52, "cbaoxiang"},
    {61, "baoxiangnull"},
    {62, "cbaoxiangnull"},
    {41, "cloud_0"},
    {42, "cloud_1"},
    {43, "cloud_2"},
    {99, "no_init"},
    {100, "ice_0"},
    {200, "ice_1"},
    {300, "ice_2"},
    {600, "grass"},
    {301, "trans1"},
    {303, "trans1"},
    {302, "trans2"},
    {304, "trans2"},
    {24, "cat"},
    {81, "pearl"},
    {10000, "green_bramble_0"},
    {11000, "green_bramble_1"},
    // The two thicker brambles are the red ones the editor lays.
    {12000, "red_bramble_0"},
    {13000, "red_bramble_1"},
    {20000, "honey_0"},
    {21000, "honey_1"},
    {22000, "honey_2"},
    {23000, "honey_3"},
    {24000, "honey_4"},
    {1000000, "collect_3_6"},
    {1100000, "collect_3_6"},
    {1200000, "collect_3_6"},
    {1300000, "collect_3_6"},
    {1400000, "collect_3_6"},
    {1500000, "collect_3_6"},
    {40000004, "shnegchengqi1"},
    {40000005, "shnegchengqi2"},
    {40000008, "shnegchengqi3"},
    {40000006, "shnegchengqi4"},
    {40000007, "shnegchengqi5"},
    {40000009, "shnegchengqi6"},
};

// These names are whole resource paths, so Load passes an empty prefix for them.
constexpr NamedCode kCreaterPictures[] = {
    {1, "Editor/build_jewel"}, {2, "Editor/build_fly"},    {3, "Editor/build_rc"},
    {4, "Editor/build_area"},  {5, "Editor/build_color"},  {6, "Editor/build_shell"},
    {7, "Editor/build_2fs"},   {8, "Editor/build_2frc"},   {9, "Editor/build_2fa"},
    {10, "Editor/build_2cs"},  {11, "Editor/build_3frca"}, {12, "Editor/build_3rcas"},
};

// Codes 51 and 52 also occur among the element pictures with other meanings, which is why these go
// into a map of their own.
constexpr NamedCode kCreaterTexturePictures[] = {
    {51, "Textures/GameElements/awesom"},
    {52, "Textures/GameElements/Amazing"},
    {53, "Textures/GameElements/tennif"},
    {54, "Textures/GameElements/magnif"},
};

// The codes start at 2, so Load makes no entry for 0 or 1.
constexpr NamedCode kItemTemplates[] = {
    {2, "Prefabs/GameScene/FriendItem"},     {3, "Prefabs/GameScene/InBoxItem"},
    {4, "Prefabs/GameScene/FriendListItem"}, {5, "Prefabs/GameScene/CreaterTip"},
    {6, "Prefabs/GameScene/JewelTip"},
};

// Keyed by the enum instead of a number, so it cannot share the row type above.
struct UIPicture {
  UIType type;
  std::string_view path;  // under "Textures/HardChangeUI/" unless it holds a '/'
};

constexpr UIPicture kUIPictures[] = {
    {UIType::blueBtn, "button_tongyong2"},
    {UIType::DefultHeadPic, "touxiang"},
    {UIType::Easy_buttonRuZhan, "button_ruzhan"},
    {UIType::Normal_buttonRuZhan, "button_ruzhan_kn"},
    {UIType::Hard_buttonRuZhan, "button_ruzhan_cjkn"},
    {UIType::Easy_green, "button_tongyong"},
    {UIType::Normal_green, "button_tongyong"},
    {UIType::Hard_green, "button_tongyong"},
    {UIType::Easy_red, "red"},
    {UIType::Normal_red, "red"},
    {UIType::Hard_red, "red"},
    {UIType::Easy_title, "taitou"},
    {UIType::Normal_title, "taitou_hardlevel"},
    {UIType::Hard_title, "taitou_superhardlevel"},
    {UIType::Easy_tishiban, "tishidi"},
    {UIType::Normal_tishiban, "tishidi"},
    {UIType::Hard_tishiban, "tishidi"},
    {UIType::Easy_DlgBG, "tongyongmianban"},
    {UIType::Normal_DlgBG, "mianban_hardlevel"},
    {UIType::Hard_DlgBG, "mianban_superhardlevel"},
    {UIType::Easy_DlgBG2, "tongyongxiaoban2"},
    {UIType::Normal_DlgBG2, "xiaoban_hardlevel_1"},
    {UIType::Hard_DlgBG2, "xiaoban_superhardlevel_1"},
    {UIType::Easy_DlgBG3, "tongyongxiaoban3"},
    {UIType::Normal_DlgBG3, "xiaoban_hardlevel_2"},
    {UIType::Hard_DlgBG3, "xiaoban_superhardlevel_2"},
    {UIType::Vase, "Textures/GameElements/icon_collect_huaping"},
    {UIType::ComboLevel1, "Textures/Combo/1"},
    {UIType::ComboLevel2, "Textures/Combo/2"},
    {UIType::ComboLevel3, "Textures/Combo/3"},
    {UIType::ComboLevel4, "Textures/Combo/4"},
};

// The table type is a template parameter because the arrays differ in length, and taking the array
// by reference keeps its bound for the loop. The prefix is put before each name as it stands, so
// it must bring its own trailing slash: "Textures/GameElements/" and "box_0" give
// "Textures/GameElements/box_0" for code 31.
template <class Table>
std::map<int32_t, std::optional<engine::SpriteRef>> Pictures(const Table& table, std::string_view prefix) {
  std::map<int32_t, std::optional<engine::SpriteRef>> pictures;
  for (const NamedCode& entry : table) {
    // A missing picture is stored as an empty optional, so its code is still present. If a code
    // were listed twice, the later row would win.
    pictures[entry.code] = Picture(std::string(prefix) + std::string(entry.name));
  }
  return pictures;
}

}  // namespace

std::string GeneralConfig::AccountManagementBaseURL() { return RequiredSetting("account.baseUrl"); }

// An unset address is acceptable here and gives an empty string without an error line, unlike the
// two account settings.
std::string GeneralConfig::SupportURL() { return engine::Settings::Get("support.url").value_or(""); }

std::string GeneralConfig::GetAPIKey() { return RequiredSetting("account.apiKey"); }

std::string GeneralConfig::GetUserManagementURL(bool /*hasStoreEndPoint*/) {
  // The path begins with a slash, so the base address should be set without one at its end. With
  // the setting missing, the result is just "/velmira/api/v1/".
  return AccountManagementBaseURL() + "/velmira/api/v1/";
}

int32_t GeneralConfig::FriendRequestCoinCost() {
  // The pointer is tested first because the game data can be null, then the friendship section
  // because it can be absent on its own.
  if (GameConfig && GameConfig->FriendShip) return GameConfig->FriendShip->RequestPrice;
  // The same number as the default of FriendShipConfig::RequestPrice; change both together, or the
  // cost will depend on whether the section is there.
  return 250;
}

void GeneralConfig::ForcePortrait() { engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait); }

void GeneralConfig::RestoreLandscape() {
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

void GeneralConfig::ChangeScreenRotationOrientation(bool portrait) {
  if (portrait) {
    ForcePortrait();
  } else {
    RestoreLandscape();
  }
}

void GeneralConfig::Load() {
  // The `game::` is needed: inside this class the bare name means the static pointer, which hides
  // the type. The same holds for the two loads below.
  AvatarDataCollection = game::AvatarDataCollection::Load();
  // A missing asset is logged and loading goes on, so the pointer stays null while the tables
  // below are still filled. Readers have to check it for null.
  if (!AvatarDataCollection) {
    engine::Debug::LogError("[GeneralConfig] Failed to load AvatarDataCollection from Resources!");
  }
  FrameDataCollection = game::FrameDataCollection::Load();
  if (!FrameDataCollection) {
    engine::Debug::LogError("[GeneralConfig] Failed to load FrameDataCollection from Resources!");
  }
  UiSpriteLibrary = game::UiSpriteLibrary::Load();
  if (!UiSpriteLibrary) {
    engine::Debug::LogError("[GeneralConfig] Failed to load UiSpriteLibrary from Resources!");
  }

  // Emptied and refilled in place, while the maps that come from Pictures are replaced whole by
  // assignment. References into any of these maps do not outlive a call to Load.
  ItemCollect.clear();
  for (const NamedCode& item : kItemTemplates) ItemCollect[item.code] = Template(std::string(item.name));

  ElementPictures = Pictures(kElementPictures, "Textures/GameElements/");
  // These two come from the editor folder, so the shared prefix does not fit them. They have to be
  // added after the assignment above, which replaces the whole map and would drop them.
  ElementPictures[-3] = Picture("Textures/Editor/col");
  ElementPictures[-2] = Picture("Textures/Editor/row");

  CreaterPictures = Pictures(kCreaterPictures, "");
  CreaterTexturePictures = Pictures(kCreaterTexturePictures, "");

  UIPictures.clear();
  for (const UIPicture& ui : kUIPictures) {
    // A slash marks a full resource path: "Textures/Combo/1" is used as it is, while "red" becomes
    // "Textures/HardChangeUI/red".
    const bool fullPath = ui.path.find('/') != std::string_view::npos;
    UIPictures[ui.type] = Picture(fullPath ? std::string(ui.path) : "Textures/HardChangeUI/" + std::string(ui.path));
  }

  // Runs on each Load, so the registration has to bear being repeated.
  EffectPools::RegisterAll();

  SkillPictures.clear();
  // The files are named by the skill number, 1 to 7. A further skill needs both its picture and a
  // higher bound here.
  for (int32_t skill = 1; skill <= 7; ++skill) {
    SkillPictures[skill] = Picture("Textures/SkillElements/" + std::to_string(skill));
  }
}

}  // namespace game
