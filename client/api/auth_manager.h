#pragma once
// The player's log-in (typed or automatic), the registration of a new account
// and what follows each: the token, the signed-in player's record, the stored
// credentials and the first screen after log-in.

#include <array>
#include <string>

#include "client/api/api_environment.h"
#include "client/api/api_manager.h"
#include "platform/engine/event.h"
#include "client/api/player_data.h"
#include "client/services/singleton.h"

class AuthManager : public Singleton<AuthManager> {
 public:
  static constexpr const char* kObjectName = "AuthManager";
  // The default one works through APIManager::Instance() and its environment.
  AuthManager();
  AuthManager(APIManager& api, ApiEnvironment& environment);
  AuthManager(const AuthManager&) = delete;
  AuthManager& operator=(const AuthManager&) = delete;

  LoginInfo userInfo;
  std::string message;
  engine::Event<std::string> OnLoginFailed;
  engine::Event<> onSubmit;
  static constexpr std::array<char, 12> m_ValidNumbers = {'+', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};

  // A log-in that gets no answer is sent again after a pause that doubles each
  // time, up to kMaxResends times; then it fails like a refused log-in.
  static constexpr int kMaxResends = 5;
  static constexpr double kFirstPauseSeconds = 1.0;

  // The loading overlay of a log-in, raised by the log-in page or AutoLogin; every
  // outcome of the log-in removes it under this same tag.
  static constexpr const char* kLoadingMessage = "Page.Login.LoggingIn";
  static constexpr const char* kLoadingTag = "auth";

  void LogIn(const std::string& userName, const std::string& password);
  void AutoLogin();
  void Register(const std::string& userName, const std::string& password, const std::string& confirmPassword,
                const std::string& country, const std::string& gender, const std::string& mobileNumber);
  bool IsRegistrationValid(const LoginInfo& info, const std::string& confirmPassword);
  void ShowMessage(const std::string& text);
  void HandleUserExist();
  // TUTORIAL on the phone's first log-in, else LOGINCOMPLETE; then the "general" topic.
  void RedirectAfterLogin();

 private:
  void StartLogin();
  void SendLogin(int attempt);
  void OnNoAnswer(int attempt);
  void OnLoginVerificationFinished(const PlayerData& data);
  void OnLoginVerificationFailed(const std::string& reason);
  void OnRegisterVerificationFinished(bool status, const std::string& text);

  APIManager& api_;
  ApiEnvironment& environment_;
  std::string attemptKey_;  // one per log-in attempt, kept across its re-sends
  int attempt_ = 0;         // answers and timers of an older attempt are ignored
  int resends_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
