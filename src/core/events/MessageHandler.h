// A bus handler: a method of a target object, equal to any other handler of the same target and
// method, and silent once its target is destroyed.
#pragma once

#include <concepts>
#include <memory>

#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "core/app/Singleton.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Object.h"

namespace game {

class MessageHandler {
 public:
  template <class C>
  using Method = void (C::*)(MessageDispatcherType iMessageType, const BusMessage& arg);

  // The null handler: registers nothing.
  MessageHandler() = default;
  MessageHandler(std::nullptr_t) {}  // NOLINT: reads like a null delegate

  // A method of a scene object, held weakly. An already destroyed target gives the null handler.
  template <class T, class C>
    requires std::derived_from<T, C> && std::derived_from<T, engine::Object>
  MessageHandler(T* target, Method<C> method) {
    engine::Handle<C> handle(static_cast<C*>(target));
    if (handle && method != nullptr) {
      binding_ = std::make_shared<const ObjectBinding<C>>(handle, method);
    }
  }

  // A method of a plain single instance, which lives until the program ends.
  template <class T, class C>
    requires std::derived_from<T, C> && std::derived_from<T, Singleton<T>> &&
             (!std::derived_from<T, engine::Object>)
  MessageHandler(T* target, Method<C> method) {
    if (target != nullptr && method != nullptr) {
      binding_ = std::make_shared<const LastingBinding<C>>(static_cast<C*>(target), method);
    }
  }

  // False for the null handler.
  explicit operator bool() const { return binding_ != nullptr; }
  // False for the null handler and once the target is destroyed.
  bool IsAlive() const { return binding_ != nullptr && binding_->Alive(); }
  // Calls the method unless the target is gone.
  void Invoke(MessageDispatcherType iMessageType, const BusMessage& arg) const {
    if (binding_ != nullptr) binding_->Call(iMessageType, arg);
  }

  // Same target and same method; null handlers equal each other.
  friend bool operator==(const MessageHandler& a, const MessageHandler& b) {
    if (a.binding_ == nullptr || b.binding_ == nullptr) return a.binding_ == b.binding_;
    return a.binding_->Equals(*b.binding_);
  }

 private:
  struct Binding {
    virtual ~Binding() = default;
    virtual bool Alive() const = 0;
    virtual void Call(MessageDispatcherType iMessageType, const BusMessage& arg) const = 0;
    virtual bool Equals(const Binding& other) const = 0;
  };

  template <class C>
  struct ObjectBinding final : Binding {
    ObjectBinding(engine::Handle<C> target, Method<C> method) : target(target), method(method) {}
    bool Alive() const override { return static_cast<bool>(target); }
    void Call(MessageDispatcherType iMessageType, const BusMessage& arg) const override {
      if (C* object = target.get()) (object->*method)(iMessageType, arg);
    }
    bool Equals(const Binding& other) const override {
      const auto* same = dynamic_cast<const ObjectBinding*>(&other);
      return same != nullptr && same->method == method && same->target == target;
    }
    engine::Handle<C> target;
    Method<C> method;
  };

  template <class C>
  struct LastingBinding final : Binding {
    LastingBinding(C* target, Method<C> method) : target(target), method(method) {}
    bool Alive() const override { return true; }
    void Call(MessageDispatcherType iMessageType, const BusMessage& arg) const override {
      (target->*method)(iMessageType, arg);
    }
    bool Equals(const Binding& other) const override {
      const auto* same = dynamic_cast<const LastingBinding*>(&other);
      return same != nullptr && same->method == method && same->target == target;
    }
    C* target;
    Method<C> method;
  };

  std::shared_ptr<const Binding> binding_;
};

}  // namespace game
