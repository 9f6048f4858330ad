// The device-reachability monitor on its hidden carrier: reads the device's internet
// reachability when it starts and keeps watching it every frame.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/NetworkReachability.h"

namespace game {

class ConnectionStateHandler : public engine::Component {
 public:
  // The monitor on "[ConnectionStateHandler]", kept across scene loads; made when missing.
  // Main thread only.
  static ConnectionStateHandler* Instance();

  // The reachability last read.
  engine::NetworkReachability reachability = engine::NetworkReachability::NotReachable;
  bool IsReachable() const { return reachability != engine::NetworkReachability::NotReachable; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Read();

  static inline engine::Handle<ConnectionStateHandler> instance_;
};

}  // namespace game
