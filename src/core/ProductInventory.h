// The server's product list, set by the online layer after a fetch.
#pragma once

namespace game {

struct ProductInventory {};

}  // namespace game
