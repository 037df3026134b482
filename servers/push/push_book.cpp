/*
 * Keeps two maps that mirror each other under one mutex: each device's set of topics, and each
 * topic's set of tokens. Sending walks a topic's tokens and puts a copy of the note in each
 * device's queue; fetching with the last seq received trims that queue and returns the rest.
 * Register, Subscribe and Fetch renew a device's place in the order of idleness, while Send leaves
 * it alone.
 */
#include "servers/push/push_book.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace pushsrv {

bool IsTopic(std::string_view topic) {
  constexpr std::string_view kPrefix = "/topics/";
  if (topic.substr(0, kPrefix.size()) != kPrefix) return false;
  const std::string_view name = topic.substr(kPrefix.size());
  if (name.empty() || name.size() > 200) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~' || c == '%';
  });
}

std::string PushBook::Register(std::string appId) {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a push token");
  constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  std::lock_guard lock(mutex_);
  // Room is made before the insert: a fresh entry still has seenAt 0 and would itself be the
  // idlest.
  if (devices_.size() >= limits_.MaxDevices) ForgetIdlest();
  Device& device = devices_[token];
  device.appId = std::move(appId);
  device.seenAt = ++clock_;
  return token;
}

PushOutcome PushBook::Subscribe(const std::string& token, const std::string& topic) {
  if (!IsTopic(topic)) return PushOutcome::BadTopic;
  std::lock_guard lock(mutex_);
  const auto it = devices_.find(token);
  if (it == devices_.end()) return PushOutcome::UnknownDevice;
  Device& device = it->second;
  device.seenAt = ++clock_;
  // Asked before the limit, so a device that is full can repeat a topic it has and still get Done.
  if (device.topics.count(topic)) return PushOutcome::Done;
  if (device.topics.size() >= limits_.TopicsPerDevice) return PushOutcome::TooManyTopics;
  device.topics.insert(topic);
  subscribers_[topic].insert(token);
  return PushOutcome::Done;
}

std::optional<std::vector<PushNote>> PushBook::Fetch(const std::string& token, std::uint64_t after) {
  std::lock_guard lock(mutex_);
  const auto it = devices_.find(token);
  if (it == devices_.end()) return std::nullopt;
  Device& device = it->second;
  device.seenAt = ++clock_;
  while (!device.queue.empty() && device.queue.front().seq <= after) device.queue.pop_front();
  // Returns copies: with 1, 2 and 3 queued, after = 2 drops two and returns 3, which stays queued
  // until a later fetch passes it.
  return std::vector<PushNote>(device.queue.begin(), device.queue.end());
}

std::size_t PushBook::Send(const std::string& topic, const std::string& title, const std::string& body) {
  std::lock_guard lock(mutex_);
  const auto it = subscribers_.find(topic);
  if (it == subscribers_.end()) return 0;
  for (const std::string& token : it->second) {
    // The lookup cannot miss: a token leaves subscribers_ in ForgetIdlest before its device goes.
    Device& device = devices_.at(token);
    PushNote note{device.nextSeq++, "discfootball-server", topic, title, body};
    device.queue.push_back(std::move(note));
    if (device.queue.size() > limits_.QueuedPerDevice) device.queue.pop_front();
  }
  return it->second.size();
}

std::size_t PushBook::Devices() const {
  std::lock_guard lock(mutex_);
  return devices_.size();
}

void PushBook::ForgetIdlest() {
  const auto idlest = std::min_element(devices_.begin(), devices_.end(),
                                       [](const auto& a, const auto& b) { return a.second.seenAt < b.second.seenAt; });
  if (idlest == devices_.end()) return;
  // Without this, Send would meet a token that has no device and at() would throw.
  for (const std::string& topic : idlest->second.topics) {
    const auto s = subscribers_.find(topic);
    if (s == subscribers_.end()) continue;
    s->second.erase(idlest->first);
    if (s->second.empty()) subscribers_.erase(s);
  }
  // Last, as the loop above reads the topics and the token through this iterator.
  devices_.erase(idlest);
}

}  // namespace pushsrv
