/*
 * Connects the push client to the listeners in the game. Awake waits for the global settings;
 * SetUp then creates the app for the chosen server and checks dependencies, and only a good answer
 * installs the token and message handlers. A message passes through OnMessage to the current
 * listener list. The client must be set before the settings report ready, since SetUp gives up
 * without one.
 */
#include "client/phone_services/push_messaging_handler.h"

#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "client/api/global_settings.h"
#include "client/services/player_settings.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace {

std::shared_ptr<phone::PushClient>& Client() {
  static std::shared_ptr<phone::PushClient> client;
  return client;
}

// Listeners are replaced as a whole list, so a raise works on a list nobody changes.
struct ReceiveListeners {
  using List = std::map<int, PushMessagingHandler::ReceiveListener>;
  std::mutex mutex;
  // Starts as an empty list, not null, so readers can use it without a check.
  std::shared_ptr<const List> list = std::make_shared<const List>();
  // Ids start at 1, so 0 can stand for "not registered": removing 0 erases nothing.
  int nextId = 1;
};

ReceiveListeners& Listeners() {
  static ReceiveListeners listeners;
  return listeners;
}

// The lock covers only the copy of the pointer. The returned pointer keeps its list alive while an
// add or remove puts another in its place.
std::shared_ptr<const ReceiveListeners::List> CurrentListeners() {
  auto& l = Listeners();
  std::lock_guard lock(l.mutex);
  return l.list;
}

}  // namespace

void PushMessagingHandler::SetPushClient(std::shared_ptr<phone::PushClient> client) { Client() = std::move(client); }

int PushMessagingHandler::AddReceiveListener(ReceiveListener listener) {
  auto& l = Listeners();
  std::lock_guard lock(l.mutex);
  auto next = std::make_shared<ReceiveListeners::List>(*l.list);
  const int id = l.nextId++;
  next->emplace(id, std::move(listener));
  // A raise that is walking listeners 1 and 2 while 3 is added finishes with those two; the next
  // raise sees all three.
  l.list = std::move(next);
  return id;
}

void PushMessagingHandler::RemoveReceiveListener(int id) {
  auto& l = Listeners();
  std::lock_guard lock(l.mutex);
  auto next = std::make_shared<ReceiveListeners::List>(*l.list);
  // An unknown id changes nothing. A raise that took the old list may still call the removed
  // listener, so listeners must cope with an owner that is gone.
  next->erase(id);
  l.list = std::move(next);
}

std::size_t PushMessagingHandler::ReceiveListenerCount() { return CurrentListeners()->size(); }

void PushMessagingHandler::Subscribe(const std::string& eventName) {
  dflog::Info(phone::ForLog(eventName));
  // Without a client the topic is dropped, not kept for later.
  if (const auto& client = Client()) client->Subscribe(phone::TopicPath(eventName));
}

void PushMessagingHandler::Awake() {
  engine::Ref<PushMessagingHandler> self(this);
  // Registered before the check for a duplicate, so a duplicate is subscribed too. Its OnDestroy
  // removes that, and SetUp turns away any handler that is not Instance.
  initSubscription_ = GlobalSettings::OnInitializeComplete.AddListener([self] {
    if (PushMessagingHandler* handler = self.Get()) handler->SetUp();
  });
  if (Instance && Instance.Get() != this) {
    GetRuntime().Destroy(&Owner());
    return;
  }
  Instance = this;
  GetRuntime().DontDestroyOnLoad(&Owner());
}

void PushMessagingHandler::OnDestroy() {
  GlobalSettings::OnInitializeComplete.RemoveListener(initSubscription_);
  // A duplicate is destroyed while the first handler holds the slot, so the slot is cleared only
  // by its holder.
  if (Instance.Get() == this) Instance = nullptr;
}

void PushMessagingHandler::Update() {
  if (!setUp_ || Instance.Get() != this) return;
  if (const auto& client = Client()) client->Tick(std::chrono::steady_clock::now());
}

void PushMessagingHandler::SetUp() {
  if (Instance.Get() != this || setUp_) return;
  const auto client = Client();
  if (!client) {
    dflog::Warning("Push messaging: no push service client is installed");
    return;
  }
  const GlobalSettings& settings = GlobalSettings::Instance();
  const bool production = settings.server == GlobalSettings::BACKEND::PROD;
  dflog::Info(production ? "PROD" : "DEV");
  client->Create(production ? settings.prodFirebaseId : settings.devFirebaseId);
  engine::Ref<PushMessagingHandler> self(this);
  // The answer may come after this component is gone, hence the reference. The captured client
  // makes sure the handlers go to the client that was created, even if the slot has been changed
  // since.
  client->CheckDependencies([self, client](phone::DependencyStatus status) {
    PushMessagingHandler* handler = self.Get();
    if (!handler) return;
    if (status != phone::DependencyStatus::Available) {
      dflog::Error("Could not resolve all push messaging dependencies: " +
                   std::string(phone::DependencyStatusName(status)));
      return;
    }
    handler->setUp_ = true;
    client->SetTokenHandler([self](const std::string& token) {
      if (PushMessagingHandler* h = self.Get()) h->OnToken(token);
    });
    client->SetMessageHandler([self](const phone::PushMessage& message) {
      if (PushMessagingHandler* h = self.Get()) h->OnMessage(message);
    });
    // Asked for after both handlers are in place, so a token or message that follows finds them.
    client->RequestToken([](std::optional<std::string> token) {
      if (token) dflog::Info("Fetch token as ");
    });
  });
}

void PushMessagingHandler::OnToken(const std::string& token) {
  dflog::Info("On Token Received: ");
  PlayerSettings::SetFCMToken(token);
  if (const auto& client = Client()) client->Subscribe(phone::TopicPath("league-opened"));
}

void PushMessagingHandler::OnMessage(const phone::PushMessage& message) {
  dflog::Info("ShowMessage Received message from: " + phone::ForLog(message.from) + " \n To:<color=yello>" +
               phone::ForLog(message.to) + "</color>");
  const auto title = message.data.find("title");
  const auto body = message.data.find("body");
  // Both keys must be present, though their values may be empty; a message with only a title stops
  // here.
  if (title == message.data.end() || body == message.data.end()) return;
  // No lock is held during the calls, so a listener may itself add or remove listeners without a
  // deadlock.
  const auto listeners = CurrentListeners();
  for (const auto& [id, listener] : *listeners) listener(title->second, body->second);
}
