// The local reminders and life notices.
#include "legacy/NotificationManager.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "analytics/NotificationHelper.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "engine/loop/WallClock.h"
#include "engine/math/RandomGenerator.h"
#include "engine/system/Debug.h"

namespace game {
namespace {

using Texts = std::array<std::string_view, 3>;

constexpr int32_t kPlayReminderDay = 2;
constexpr std::array<int32_t, 6> kRewardReminderDays = {4, 6, 8, 11, 14, 24};
// The one-life notice is a fixed quarter of an hour after the life was taken.
constexpr int64_t kOneLifeSeconds = 900;
constexpr int64_t kSecondsPerDay = 86'400;

constexpr Texts kPlayTexts = {
    "رفیق، ولمیرا دلتنگته! بیا و بازی رو ادامه بده! 💖",
    "یه ماجراجویی جدید تو ولمیرا منتظرته! بیا و غافلگیر شو! 🌟",
    "وقت بازیه! بیا تو ولمیرا و کلی خوش بگذرون! 🎮",
};
constexpr Texts kRewardTexts = {
    "یه هدیه بزرگ منتظرته! همین الان به ولمیرا برگرد و آن را بردار! 🎁",
    "کلی سکه و جایزه تو ولمیرا منتظرته! بیا و جمع شون کن! 💰",
    "یه سورپرایز ویژه برات آماده ست! بیا تو ولمیرا و برنده شو! 🏆",
};
constexpr Texts kDailyBonusTexts = {
    "جایزه روزانه ات آماده ست! همین الان به ولمیرا برگرد و آن را دریافت کن! 🎁",
    "یه هدیه ویژه منتظرته! بیا تو ولمیرا و جایزه ات رو بردار! 💎",
    "وقتشه جایزه ات رو بگیری! بیا تو ولمیرا و کلی سکه جمع کن! 💰",
};
// {0} is filled with the hint's word.
constexpr Texts kHintTexts = {
    "یه راهنمایی کوچولو برات داریم: {0}!\nبیا تو ولمیرا و پیشرفت کن! 🧩",
    "کلمه ی جادویی امروز: {0}!\nبیا و چالش های ولمیرا رو حل کن! ✨",
    "نیاز به کمک داری؟ اینو امتحان کن: {0}!\nبیا و برنده شو!\uFFFD",
};
constexpr std::string_view kHintWord = "word";

using Delay = NotificationHelper::Delay;

int64_t NowTicks() { return engine::WallClock::LocalTicks(); }

// From now to `hour`:`minute`:00 on the date `days` days ahead; a day later when that is not
// after now.
Delay DelayToDayTime(int32_t days, int hour, int minute) {
  const int64_t now = NowTicks();
  const int64_t later = now + days * kSecondsPerDay * engine::WallClock::kTicksPerSecond;
  int64_t moment = later - later % engine::WallClock::kTicksPerDay +
                   (hour * 3600 + minute * 60) * engine::WallClock::kTicksPerSecond;
  if (moment <= now) moment += engine::WallClock::kTicksPerDay;
  return Delay(moment - now);
}

// The texts are drawn from a generator of their own, seeded from the clock's second when the
// reminders are registered: a pause in the middle of a level must not shift the level's seeded
// draws, and a fixed clock replays the same texts.
std::optional<engine::RandomGenerator>& Draws() {
  static std::optional<engine::RandomGenerator> draws;
  return draws;
}

void Reseed() {
  Draws().emplace(static_cast<uint32_t>(NowTicks() / engine::WallClock::kTicksPerSecond));
}

std::string_view Draw(const Texts& texts) {
  if (!Draws()) Reseed();
  return texts[static_cast<std::size_t>(Draws()->Range(0, static_cast<int>(texts.size())))];
}

int32_t Send(Delay delay, std::string_view text) {
  return NotificationHelper::SendNotification(delay, GeneralConfig::GameName, text);
}

std::string WithWord(std::string_view text) {
  std::string filled(text);
  const std::size_t at = filled.find("{0}");
  if (at != std::string::npos) filled.replace(at, 3, kHintWord);
  return filled;
}

// The life notice for the moment (local clock seconds): as far from now as the moment is.
Delay LifeNoticeDelay(int64_t momentSeconds) {
  const int64_t nowSeconds = NowTicks() / engine::WallClock::kTicksPerSecond;
  return std::chrono::duration_cast<Delay>(std::chrono::seconds(std::llabs(momentSeconds - nowSeconds)));
}

}  // namespace

void NotificationManager::RegisterNotifications() {
  UnregisterAllNotifications();
  notificationIds.clear();
  Reseed();
  RegisterRemindPlayNotifications(kPlayReminderDay);
  for (const int32_t day : kRewardReminderDays) RegisterRemindRewardNotifications(day);
  RegisterLifeRecoverNotifications();
}

void NotificationManager::UnregisterAllNotifications() {
  for (const int32_t id : notificationIds) NotificationHelper::CancelNotification(id);
  ClearNotifications();
}

void NotificationManager::ClearNotifications() { NotificationHelper::ClearNotifications(); }

void NotificationManager::RegisterRemindPlayNotifications(int32_t days) {
  notificationIds.push_back(Send(DelayToDayTime(days, 7, 30), Draw(kPlayTexts)));
}

void NotificationManager::RegisterRemindRewardNotifications(int32_t days) {
  notificationIds.push_back(Send(DelayToDayTime(days, 18, 30), Draw(kRewardTexts)));
}

void NotificationManager::RegisterLifeRecoverNotifications() {
  const UserData& record = UserDataManager::Instance().userData();
  if (!record.notificationEnabled || record.lifeConsumeTime == -1 || record.unlimitedLife ||
      record.life >= GeneralConfig::LifeTotal) {
    return;
  }
  const int64_t oneLife = record.lifeConsumeTime + kOneLifeSeconds;
  notificationIds.push_back(Send(LifeNoticeDelay(oneLife), LanguageConfig::GetString("Notification_OneLife")));
  if (record.life >= GeneralConfig::LifeTotal - 1) return;
  const int64_t refill = oneLife + static_cast<int64_t>(GeneralConfig::LifeRecoverTime) *
                                       (GeneralConfig::LifeTotal - record.life - 1);
  notificationIds.push_back(Send(LifeNoticeDelay(refill), LanguageConfig::GetString("Notification_LivesRefill")));
}

void NotificationManager::RegisterDailyBonusNotifications(int32_t days) {
  notificationIds.push_back(Send(DelayToDayTime(days, 18, 30), Draw(kDailyBonusTexts)));
}

void NotificationManager::RegisterHintNotifications(int32_t days) {
  const Delay delay = DelayToDayTime(days, 18, 30);
  if (delay.count() <= 0) return;
  notificationIds.push_back(Send(delay, WithWord(Draw(kHintTexts))));
}

void NotificationManager::RegisterTestNotification() {
  const int32_t id = NotificationHelper::SendNotification(
      std::chrono::duration_cast<Delay>(std::chrono::seconds(30)), "🧪 TEST NOTIFICATION",
      "🧪 TEST: This is your 30-second test notification! | این نوتیفیکیشن تست ۳۰ ثانیه ای شماست!");
  if (id == -1) {
    engine::Debug::LogError("*** TEST NOTIFICATION *** FAILED: Test notification could not be scheduled");
    return;
  }
  notificationIds.push_back(id);
}

int32_t NotificationManager::GetNotificationRewardDay(int32_t leaveDay) {
  for (const int32_t day : {12, 9, 7, 5}) {
    if (day - 1 <= leaveDay) return day;
  }
  return 0;
}

void NotificationManager::NotificationMessage(std::string_view title, std::string_view message, int64_t fireTicks) {
#ifdef GM_DEV_BUILD
  engine::Debug::Log("NotificationManager: " + std::string(title) + " | " + std::string(message) + " at " +
                     engine::WallClock::Format(fireTicks, "yyyy-MM-dd HH:mm:ss"));
#else
  (void)title;
  (void)message;
  (void)fireTicks;
#endif
}

void NotificationManager::PrintNotification() {
#ifdef GM_DEV_BUILD
  engine::Debug::Log("NotificationManager: " + std::to_string(notificationIds.size()) + " notification ids kept");
#endif
}

}  // namespace game
