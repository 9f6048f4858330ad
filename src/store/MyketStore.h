// The Myket store back-end; here only its store pages.
#pragma once

#include "store/AbstractStore.h"

namespace game {

class MyketStore : public AbstractStore {
 public:
  // "myket://comment?id=" followed by the package name.
  void OpenStoreRate() override;
  // "myket://download/" followed by the package name.
  void OpenStorePage() override;
};

}  // namespace game
