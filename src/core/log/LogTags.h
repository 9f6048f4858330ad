// The tags that LogManager lines start with.
#pragma once

#include <string_view>

namespace game {

// Constants for the tag argument of LogManager's Debug, Error and Warning, which put one space
// between tag and message: LIFE with "refilled" gives "[ Life ] refilled". The tag joins the
// message before the cut and the formatting, so it counts towards the length limit: LIFE and its
// space take 9 of the 5000 units and leave 4991. For the same reason a brace in a tag would be
// read as part of a placeholder. Each constant views a string literal, so it stays valid for the
// whole run.
class LogTags {
 public:
  static constexpr std::string_view SCREEN_ORIENTATION = "[ Screen Orientation ]";
  static constexpr std::string_view AB_TESTING = "[ AB Testing ]";
  static constexpr std::string_view APP_FOCUS = "[ Application Focus ]";
  static constexpr std::string_view ANALYTICS = "[ Analytics ]";
  static constexpr std::string_view ANIMATION = "[ Animation ]";
  static constexpr std::string_view BOARD = "[ Board ]";
  static constexpr std::string_view BOOSTER = "[ Booster ]";
  static constexpr std::string_view CURRENCY = "[ Currency ]";
  static constexpr std::string_view COINS = "[ Coins ]";
  static constexpr std::string_view CRM = "[ Crm ]";
  static constexpr std::string_view DIALOG = "[ Dialog ]";
  // The text is singular although the name is plural, so a filter has to match "Event".
  static constexpr std::string_view EVENTS = "[ Event ]";
  static constexpr std::string_view FACEBOOK = "[ Facebook ]";
  // A filter on FACEBOOK's full text, closing bracket included, does not match this tag or
  // FB_REQUEST; the bare word "Facebook" matches all three.
  static constexpr std::string_view FRIENDS = "[ Facebook Friends ]";
  static constexpr std::string_view FB_REQUEST = "[ Facebook Req ]";
  static constexpr std::string_view GENERAL = "[ General ]";
  static constexpr std::string_view INIT = "[ Init ]";
  static constexpr std::string_view IO = "[ I/O ]";
  static constexpr std::string_view LEVEL = "[ Level ]";
  static constexpr std::string_view LIFE = "[ Life ]";
  static constexpr std::string_view MAP = "[ Map ]";
  static constexpr std::string_view NETWORK = "[ Network Request ]";
  static constexpr std::string_view PAYMENT = "[ Payment ]";
  static constexpr std::string_view PLUGINS = "[ External Plugins ]";
  static constexpr std::string_view PROGRESS = "[ Progress ]";
  static constexpr std::string_view PURCHASE = "[ Purchase ]";
  static constexpr std::string_view USER_INFO = "[ User Info ]";
  static constexpr std::string_view SCENE = "[ Scene ]";
  static constexpr std::string_view SOCIAL = "[ Social ]";
  static constexpr std::string_view TUTORIAL = "[ Tutorial ]";
  static constexpr std::string_view WHEEL = "[ Wheel ]";
  static constexpr std::string_view GIFT_EVENT = "[ Gift Event ]";
  static constexpr std::string_view CRITICAL = "[ Critical ]";
  static constexpr std::string_view TREASURE = "[ Treasure ]";
  static constexpr std::string_view TOURNAMENT = "[ Tournament ]";
  static constexpr std::string_view ADVERTISEMENT = "[ Advertisement ]";
  static constexpr std::string_view OFFER_FLOW = "[ Offer Flow ]";
};

}  // namespace game
