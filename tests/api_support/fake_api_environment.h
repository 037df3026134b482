/*
 * Answers the API client from plain public fields that a test sets beforehand, and appends each
 * call with a visible effect to a list or counter that the test reads afterwards. Nothing runs by
 * itself: callbacks passed to After, WhenAssetsDownloaded and OnGameState are queued until the
 * test calls RunTimers, FinishAssets or EnterState. The getters read the same fields that the
 * Store methods write, so a stored login is seen by the next read.
 */
#pragma once
// An ApiEnvironment for tests and headless runs: it records what the API client
// showed and stored, keeps the stored settings in memory and runs timers only
// when asked (a fake clock).

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/api/api_environment.h"

class FakeApiEnvironment : public ApiEnvironment {
 public:
  std::vector<InformationBox> shown;
  std::vector<std::string> loadingShown, loadingRemoved, topics;
  std::vector<int> states;
  std::vector<std::pair<std::string, std::string>> errorLog;
  int clearedWidgets = 0, forceClosed = 0, loginPages = 0, logoutsArmed = 0;
  std::string scene = "Splash";

  // Stored settings.
  std::string userName, password, pushToken, country;
  bool guest = false, offline = true, assetsDone = true;
  int loginCount = 0;
  std::string deviceId = "device-1";
  int buildCode = 7;
  std::string matchId = "m-1", roomName = "room-1";
  std::string dataPath = ".";

  // Timers, in the order they were set.
  std::vector<std::pair<double, std::function<void()>>> timers;
  std::vector<std::function<void()>> assetWaiters;

  // The pointer goes into the vector, so the next ShowInformation may leave it dangling; read it
  // before the client runs on.
  const InformationBox* LastShown() const { return shown.empty() ? nullptr : &shown.back(); }
  // Runs the timers that are due now (all of them: the clock jumps).
  void RunTimers() {
    // The list is moved out first because a callback may call After again. That timer lands in the
    // emptied list and waits for the next RunTimers. The order is that of setting, not of the
    // delays: After(5, a) then After(1, b) runs a before b.
    auto due = std::move(timers);
    timers.clear();
    for (auto& [seconds, then] : due) then();
  }
  void FinishAssets() {
    // Set before the waiters run, so one that asks AssetsDownloaded sees true.
    assetsDone = true;
    auto waiting = std::move(assetWaiters);
    for (auto& then : waiting) then();
  }

  void ShowInformation(InformationBox box) override { shown.push_back(std::move(box)); }
  void ShowLoading(const std::string& key, LoadingType, const std::string& tag) override {
    loadingShown.push_back(key + "|" + tag);
  }
  void RemoveLoading(const std::string& tag) override { loadingRemoved.push_back(tag); }
  void ForceCloseLoading() override { ++forceClosed; }
  void ClearWidgets() override { ++clearedWidgets; }
  void OpenLoginPage() override { ++loginPages; }
  std::string ActiveSceneName() const override { return scene; }
  // Gives 39 until a state is set, then the latest one.
  int CurrentGameState() const override { return states.empty() ? 39 : states.back(); }
  void SetGameState(int state) override { states.push_back(state); }
  void LogOutOnNextLoginState() override { ++logoutsArmed; }
  std::multimap<int, std::function<void()>> stateHandlers;
  void OnGameState(int state, std::function<void()> handler) override { stateHandlers.emplace(state, std::move(handler)); }
  // Sets the state and runs its handlers, as the game-state hub does.
  void EnterState(int state) {
    // The state is recorded first, so a handler reads the new one. A handler added for this same
    // state while the loop runs joins the end of the range and is run too.
    SetGameState(state);
    auto [from, to] = stateHandlers.equal_range(state);
    for (auto it = from; it != to; ++it) it->second();
  }

  std::string StoredUserName() const override { return userName; }
  std::string StoredPassword() const override { return password; }
  std::string StoredPushToken() const override { return pushToken; }
  bool StoredGuest() const override { return guest; }
  int LoginCount() const override { return loginCount; }
  void StoreLogin(const std::string& name, const std::string& pass) override {
    userName = name;
    password = pass;
    ++loginCount;
    guest = false;
  }
  void StoreCountry(const std::string& value) override { country = value; }
  void StoreOffline(bool value) override { offline = value; }

  std::string CurrentMatchId() const override { return matchId; }
  std::string CurrentRoomName() const override { return roomName; }
  std::string DeviceUniqueId() const override { return deviceId; }
  int BuildCode() const override { return buildCode; }
  bool AssetsDownloaded() const override { return assetsDone; }
  // Only queues, even while assetsDone is true; the callback runs at FinishAssets.
  void WhenAssetsDownloaded(std::function<void()> then) override { assetWaiters.push_back(std::move(then)); }
  void SubscribeTopic(const std::string& topic) override { topics.push_back(topic); }
  void RecordErrorLogValue(const std::string& name, const std::string& value) override {
    errorLog.emplace_back(name, value);
  }
  void After(double seconds, std::function<void()> then) override { timers.emplace_back(seconds, std::move(then)); }
  std::string PersistentDataPath() const override { return dataPath; }
};
