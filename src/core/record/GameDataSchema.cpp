// Stream names and member lists of the game-data cache's classes, in declaration order.
#include "core/record/GameDataSchema.h"

#include "core/record/SaveFileSchema.h"

namespace game {

// The set is built on the first call and shared by later ones. Config alone is named as its root,
// and the set is given the address of that class's schema. The binding behind it is a function
// static completed before the set, so at program exit it is destroyed after the set.
const store::SchemaSet& GameDataSchema::Types() {
  static const store::SchemaSet types{&store::NrbfClass<Config>::Binding().Schema()};
  return types;
}

// A separate set rooted at ProductInventory, because each set is a closed list for its own cache:
// a reader working from this one is told of the product classes and not of Config.
const store::SchemaSet& GameDataSchema::ProductTypes() {
  static const store::SchemaSet types{&store::NrbfClass<ProductInventory>::Binding().Schema()};
  return types;
}

}  // namespace game

namespace store {

namespace {

// Each class in this file goes through this helper, so they all carry one library name, the same
// one the save file uses for the game's own classes. The stream name is passed on as given, with
// no namespace put in front, and the caller then adds the members.
template <class T>
NrbfBinding<T> Bind(const char* name) {
  return NrbfBinding<T>(name, game::SaveFileSchema::GameLibrary());
}

}  // namespace

// The lambda runs once, on the first call, and later calls return a reference to the same object;
// the language makes that first initialisation safe between threads. The other Binding functions
// here work the same way.
const NrbfBinding<game::Config>& NrbfClass<game::Config>::Binding() {
  using T = game::Config;
  static const NrbfBinding<T> binding = [] {
    // The binding is changeable only inside the lambda: the Member calls fill b in place, and the
    // finished value then becomes the const static.
    auto b = Bind<T>("Config");
    // The strings are the names in the stream and the pointers are the C++ fields. Renaming a
    // field needs only its pointer changed, while changing a string changes what the stream calls
    // the member. A field of Config with no Member call is not part of the binding.
    b.Member("MinVersion", &T::MinVersion)
        .Member("CurrentVersion", &T::CurrentVersion)
        .Member("SaleOfferMap", &T::SaleOfferMap)
        .Member("ChatBot", &T::ChatBot)
        .Member("Event", &T::Event)
        .Member("GlobalChat", &T::GlobalChat)
        .Member("Tournament", &T::Tournament)
        .Member("GameAssets", &T::GameAssets)
        .Member("FriendShip", &T::FriendShip)
        .Member("LuckyDraw", &T::LuckyDraw)
        .Member("QemraSSO", &T::QemraSSO)
        .Member("Announcement", &T::Announcement);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::ChatBotConfig>& NrbfClass<game::ChatBotConfig>::Binding() {
  using T = game::ChatBotConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("ChatBotConfig");
    // The spelling temlplate_messages is used for the stream name as well as the field, so
    // altering the string would change the name in the stream. That member goes through
    // ArrayMember, unlike the two before it.
    b.Member("is_active", &T::is_active)
        .Member("welcome_message", &T::welcome_message)
        .ArrayMember("temlplate_messages", &T::temlplate_messages);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::EventConfig>& NrbfClass<game::EventConfig>::Binding() {
  using T = game::EventConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("EventConfig");
    b.Member("is_active", &T::is_active).Member("URL", &T::URL);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::GlobalChatConfig>& NrbfClass<game::GlobalChatConfig>::Binding() {
  using T = game::GlobalChatConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("GlobalChatConfig");
    // IsActive is capitalised here, while ChatBotConfig, EventConfig and TournamentConfig have
    // is_active. Each string follows its own struct's field, so a list cannot be carried over from
    // one class to another unchanged.
    b.Member("IsActive", &T::IsActive).Member("Rules", &T::Rules);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::TournamentConfig>& NrbfClass<game::TournamentConfig>::Binding() {
  using T = game::TournamentConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("TournamentConfig");
    // metadata sits between join_required and the picture members, not at the end. New members
    // take the place their field has in the struct, to keep the list in declaration order.
    b.Member("is_active", &T::is_active)
        .Member("min_enter_level", &T::min_enter_level)
        .Member("id", &T::id)
        .Member("title", &T::title)
        .Member("description", &T::description)
        .Member("category", &T::category)
        .Member("size", &T::size)
        .Member("max_size", &T::max_size)
        .Member("can_enter", &T::can_enter)
        .Member("start_active", &T::start_active)
        .Member("end_active", &T::end_active)
        .Member("duration", &T::duration)
        .Member("join_required", &T::join_required)
        .Member("metadata", &T::metadata)
        .Member("game_scene_background", &T::game_scene_background)
        .Member("game_icon", &T::game_icon)
        .Member("banner", &T::banner);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::TournamentMetadataEntry>& NrbfClass<game::TournamentMetadataEntry>::Binding() {
  using T = game::TournamentMetadataEntry;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("TournamentMetadataEntry");
    // game_icon, banner and game_scene_background occur in TournamentConfig too, but there they
    // stand together with the background first; here the background comes last. They belong to a
    // separate class, so a change to one list does not reach the other.
    b.Member("prizes", &T::prizes)
        .Member("game_icon", &T::game_icon)
        .Member("banner", &T::banner)
        .Member("level_range", &T::level_range)
        .Member("chance_price", &T::chance_price)
        .Member("refill_score_tiers", &T::refill_score_tiers)
        .Member("loss_penalty_enabled", &T::loss_penalty_enabled)
        .Member("game_scene_background", &T::game_scene_background);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::TournamentPrizeEntry>& NrbfClass<game::TournamentPrizeEntry>::Binding() {
  using T = game::TournamentPrizeEntry;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("TournamentPrizeEntry");
    b.Member("rank", &T::rank)
        .Member("title", &T::title)
        .Member("image_url", &T::image_url)
        .Member("ticket_amount", &T::ticket_amount)
        .Member("grants", &T::grants);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::TournamentPrizeGrantEntry>& NrbfClass<game::TournamentPrizeGrantEntry>::Binding() {
  using T = game::TournamentPrizeGrantEntry;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("TournamentPrizeGrantEntry");
    // The booster names are those of ProductInventoryItem in another order: gloveNumber is the
    // second booster here and the fifth there. The two lists have to be edited separately.
    b.Member("coin", &T::coin)
        .Member("bombNumber", &T::bombNumber)
        .Member("gloveNumber", &T::gloveNumber)
        .Member("malletNumber", &T::malletNumber)
        .Member("doubleBeesNumber", &T::doubleBeesNumber)
        .Member("magicMalletNumber", &T::magicMalletNumber)
        .Member("rainBowBallNumber", &T::rainBowBallNumber);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::TournamentLevelRangeEntry>& NrbfClass<game::TournamentLevelRangeEntry>::Binding() {
  using T = game::TournamentLevelRangeEntry;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("TournamentLevelRangeEntry");
    // Only names and fields are bound here; how the two levels relate to each other is not checked
    // at this point.
    b.Member("start_level", &T::start_level).Member("end_level", &T::end_level);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::TournamentRefillScoreTierEntry>& NrbfClass<game::TournamentRefillScoreTierEntry>::Binding() {
  using T = game::TournamentRefillScoreTierEntry;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("TournamentRefillScoreTierEntry");
    b.Member("min_score", &T::min_score).Member("max_score", &T::max_score).Member("coin_cost", &T::coin_cost);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::GameAssetsConfig>& NrbfClass<game::GameAssetsConfig>::Binding() {
  using T = game::GameAssetsConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("GameAssetsConfig");
    b.Member("Avatars", &T::Avatars).Member("Frames", &T::Frames);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::PremiumAsset>& NrbfClass<game::PremiumAsset>::Binding() {
  using T = game::PremiumAsset;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("PremiumAsset");
    // These stream names follow the C++ fields and not the JSON form, where JsonFields calls the
    // same three id, coin_price and is_available. Changing a name in one form leaves the other as
    // it was.
    b.Member("Id", &T::Id).Member("CoinPrice", &T::CoinPrice).Member("IsAvailable", &T::IsAvailable);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::FriendShipConfig>& NrbfClass<game::FriendShipConfig>::Binding() {
  using T = game::FriendShipConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("FriendShipConfig");
    b.Member("RequestPrice", &T::RequestPrice);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::LuckyDrawConfig>& NrbfClass<game::LuckyDrawConfig>::Binding() {
  using T = game::LuckyDrawConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("LuckyDrawConfig");
    b.Member("is_active", &T::is_active);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::QemraSSOConfig>& NrbfClass<game::QemraSSOConfig>::Binding() {
  using T = game::QemraSSOConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("QemraSSOConfig");
    b.Member("is_active", &T::is_active);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::AnnouncementConfig>& NrbfClass<game::AnnouncementConfig>::Binding() {
  using T = game::AnnouncementConfig;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("AnnouncementConfig");
    b.Member("id", &T::id).Member("image_url", &T::image_url);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::ProductInventory>& NrbfClass<game::ProductInventory>::Binding() {
  using T = game::ProductInventory;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("ProductInventory");
    // GetSkuToPriceMap walks the same three maps in the same order but names them itself, so
    // reordering this list would not change which price wins there.
    b.Member("bank", &T::bank).Member("sale", &T::sale).Member("shop", &T::shop);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::ProductInventoryItem>& NrbfClass<game::ProductInventoryItem>::Binding() {
  using T = game::ProductInventoryItem;
  static const NrbfBinding<T> binding = [] {
    auto b = Bind<T>("ProductInventoryItem");
    // coin and the booster counts are inherited from BoosterBundle, so those pointers are to
    // base-class members, and the stream gets inherited and own members as one flat list. The
    // order matches JsonFields, with the optional price first and the optional unlimitedLifeTM
    // last.
    b.Member("price", &T::price)
        .Member("sku_id", &T::sku_id)
        .Member("product_id", &T::product_id)
        .Member("coin", &T::coin)
        .Member("bombNumber", &T::bombNumber)
        .Member("malletNumber", &T::malletNumber)
        .Member("doubleBeesNumber", &T::doubleBeesNumber)
        .Member("rainBowBallNumber", &T::rainBowBallNumber)
        .Member("gloveNumber", &T::gloveNumber)
        .Member("magicMalletNumber", &T::magicMalletNumber)
        .Member("unlimitedLifeTM", &T::unlimitedLifeTM);
    return b;
  }();
  return binding;
}

}  // namespace store
