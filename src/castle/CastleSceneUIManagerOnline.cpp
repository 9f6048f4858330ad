// The castle display's online entries and when they show.
#include "castle/CastleSceneUIManager.h"
#include "core/GeneralConfig.h"
#include "online/core/NakamaManager.h"

namespace game {

namespace {

template <class T>
void ShowExactly(const engine::Handle<T>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

bool CastleSceneUIManager::IsChatBotActive() {
  const NakamaManager* nakama = NakamaManager::instance();
  const auto& config = GeneralConfig::GameConfig;
  return nakama != nullptr && nakama->IsOnline() && config && config->ChatBot && config->ChatBot->is_active;
}

void CastleSceneUIManager::RefreshLiveOps() {
  // Each only when the scene has the button.
  if (chatBotBtn) ShowExactly(chatBotBtn, IsChatBotActive());
  UpdateEventButtonVisibility();
  if (tournamentBtn) ShowExactly(tournamentBtn, IsTournamentActive());
  if (luckyDrawBtn) ShowExactly(luckyDrawBtn, IsLuckyDrawActive());
}

}  // namespace game
