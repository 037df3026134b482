#pragma once
// Receives push messages: sets up the push service for the server environment once the
// global settings are ready, stores the device's registration token, subscribes to
// topics and hands each message that has a title and a body to its listeners.
// One live instance, kept across scene loads; a later one destroys itself.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/phone/push_client.h"

class PushMessagingHandler : public engine::Component {
 public:
  using ReceiveListener = std::function<void(const std::string& title, const std::string& body)>;

  static inline engine::Ref<PushMessagingHandler> Instance;

  static void SetPushClient(std::shared_ptr<phone::PushClient> client);

  // The listeners of received messages; adding and removing is safe from any thread.
  static int AddReceiveListener(ReceiveListener listener);
  static void RemoveReceiveListener(int id);
  static std::size_t ReceiveListenerCount();

  // Subscribes the device to "/topics/<eventName>" in the background.
  static void Subscribe(const std::string& eventName);

  bool IsSetUp() const { return setUp_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void SetUp();
  void OnToken(const std::string& token);
  void OnMessage(const phone::PushMessage& message);

  engine::ListenerId initSubscription_ = 0;
  bool setUp_ = false;
};
