/*
 * Carries a log-in from the credentials to the first screen, and a registration from its checks to
 * the server's verdict. LogIn and AutoLogin both fill userInfo and enter StartLogin; SendLogin
 * then ends in success, refusal or no answer. No answer leads through a timer back to SendLogin
 * until the limit is reached. Callbacks carry the attempt number they were made for, and whatever
 * ends an attempt raises attempt_, so late answers fall away. Those that may outlive the object
 * also hold a weak pointer to alive_.
 */
#include "client/api/auth_manager.h"

#include <cmath>

#include "client/api/idempotency_key.h"
#include "client/services/localized_text.h"
#include "platform/log/log.h"

AuthManager::AuthManager() : AuthManager(*APIManager::Instance(), APIManager::Instance()->Environment()) {}

AuthManager::AuthManager(APIManager& api, ApiEnvironment& environment) : api_(api), environment_(environment) {}

void AuthManager::LogIn(const std::string& userName, const std::string& password) {
  if (environment_.StoredGuest()) dflog::Info("A guest is logging in");
  if (userName.empty() || password.empty()) {
    // The log-in page raised the overlay under this tag; any other tag leaves it over the pop-up.
    environment_.RemoveLoading(kLoadingTag);
    environment_.ShowInformation({Localize("Api.LoginFailed"), Localize("Api.LoginEmpty"), Localize("Ui.Ok"), {}});
    return;
  }
  userInfo = LoginInfo(userName);
  userInfo.password = password;
  userInfo.fcmToken = environment_.StoredPushToken();
  StartLogin();
}

void AuthManager::AutoLogin() {
  const std::string name = environment_.StoredUserName();
  const std::string password = environment_.StoredPassword();
  // Either one missing is enough to give up: nothing is sent and the player is taken to the log-in
  // state.
  if (name.empty() || password.empty()) {
    environment_.SetGameState(api_state::TAVRINLOGIN);
    return;
  }
  dflog::Info("Signing in the stored account");
  userInfo = LoginInfo(name);
  userInfo.password = password;
  userInfo.fcmToken = environment_.StoredPushToken();
  StartLogin();
  environment_.ShowLoading(kLoadingMessage, LoadingType::Connection, kLoadingTag);
}

// Raising attempt_ cuts off what is still under way: if attempt 1 is waiting and the player logs
// in again, attempt_ becomes 2 and the answer to 1 is dropped. The key is made here and not in
// SendLogin, so re-sends share it.
void AuthManager::StartLogin() {
  ++attempt_;
  resends_ = 0;
  attemptKey_ = NewIdempotencyKey();
  SendLogin(attempt_);
}

void AuthManager::SendLogin(int attempt) {
  std::weak_ptr<bool> alive = alive_;
  api_.LoginAuthRequest(
      userInfo,
      [this, alive, attempt](const PlayerData& data) {
        // The order of the two tests matters: attempt_ is a member, so it may be read only once
        // alive has shown that the object still exists.
        if (!alive.expired() && attempt == attempt_) OnLoginVerificationFinished(data);
      },
      [this, alive, attempt](const std::string& reason) {
        if (!alive.expired() && attempt == attempt_) OnLoginVerificationFailed(reason);
      },
      attemptKey_,
      [this, alive, attempt] {
        if (!alive.expired() && attempt == attempt_) OnNoAnswer(attempt);
      });
}

void AuthManager::OnNoAnswer(int attempt) {
  environment_.RemoveInformation();
  environment_.RemoveLoading(kLoadingTag);
  environment_.ForceCloseLoading();
  // Counts re-sends, not sends: the first request and five re-sends may go unanswered, and the
  // sixth silence ends as a failed log-in.
  if (resends_ >= kMaxResends) {
    OnLoginVerificationFailed(Localize("Api.BackendFailed"));
    return;
  }
  environment_.ShowInformation({Localize("Api.RequestError"), Localize("Api.BackendFailed"), Localize("Ui.Ok"), {}});
  // Computed before resends_ is raised, so the first pause is 1 * 2^0 = 1 s, followed by 2, 4, 8
  // and 16 s.
  const double pause = kFirstPauseSeconds * std::pow(2.0, resends_);
  ++resends_;
  std::weak_ptr<bool> alive = alive_;
  environment_.After(pause, [this, alive, attempt] {
    // Checked again when the timer fires, because a new log-in may have begun during the pause.
    if (!alive.expired() && attempt == attempt_) SendLogin(attempt);
  });
}

void AuthManager::OnLoginVerificationFinished(const PlayerData& data) {
  ++attempt_;  // the attempt is over
  MainUser::SetPlayerData(data);
  // The token is set before ResendPendingResults below, so it is in place when those results go
  // out.
  APIManager::SetToken("b " + data.token);
  environment_.StoreLogin(userInfo.userName, userInfo.password);
  environment_.StoreCountry(data.countryOfRecidence);
  environment_.StoreOffline(false);
  dflog::Info("Log-in verified");
  api_.ResendPendingResults();
  if (environment_.AssetsDownloaded()) {
    // The overlay stays over the log-in page until the next scene replaces it: a press
    // of "Log in" on the way would send the log-in again.
    RedirectAfterLogin();
    return;
  }
  environment_.RemoveLoading(kLoadingTag);  // the pop-up's Ok must be reachable
  environment_.ShowInformation({Localize("Api.LoginSuccess"), Localize("Api.WaitingForAssets"), Localize("Ui.Ok"), {}});
  std::weak_ptr<bool> alive = alive_;
  environment_.WhenAssetsDownloaded([this, alive] {
    if (!alive.expired()) RedirectAfterLogin();
  });
}

void AuthManager::RedirectAfterLogin() {
  // The count must already include the log-in just made: 0 before gives 1 and the tutorial, 1
  // before gives 2 and LOGINCOMPLETE. Calling this before StoreLogin would risk reading the old
  // count.
  environment_.SetGameState(environment_.LoginCount() == 1 ? api_state::TUTORIAL : api_state::LOGINCOMPLETE);
  environment_.SubscribeTopic("general");
}

// Shared by a refusal from the server and by re-sends that ran out; the reason is the server's
// text or the backend message. The page is opened before the pop-up is shown.
void AuthManager::OnLoginVerificationFailed(const std::string& reason) {
  ++attempt_;
  OnLoginFailed.Invoke(reason);
  environment_.RemoveLoading(kLoadingTag);
  environment_.OpenLoginPage();
  environment_.ShowInformation({Localize("Api.LoginFailed"), reason, Localize("Ui.Ok"), {}});
}

void AuthManager::Register(const std::string& userName, const std::string& password,
                           const std::string& confirmPassword, const std::string& country,
                           const std::string& gender, const std::string& mobileNumber) {
  userInfo = LoginInfo(userName);
  userInfo.password = password;
  userInfo.mobileNumber = mobileNumber;
  userInfo.country = country;
  userInfo.gender = gender;
  userInfo.fcmToken = environment_.StoredPushToken();
  // A failed check returns before the overlay is raised and before anything is sent, and onSubmit
  // does not fire.
  if (!IsRegistrationValid(userInfo, confirmPassword)) {
    ShowMessage(message);
    return;
  }
  environment_.ShowLoading("", LoadingType::Connection, "");
  std::weak_ptr<bool> alive = alive_;
  api_.RegistrationAuthReuqest(
      userInfo, confirmPassword, country, userInfo.dateOfBirth, gender, mobileNumber,
      [this, alive](const APIHandler::Response& answer) {
        // A 200 answer can still refuse the account; its own status decides.
        if (!alive.expired()) OnRegisterVerificationFinished(answer.status, answer.message);
      },
      [this, alive](const std::string& reason) {
        if (!alive.expired()) OnRegisterVerificationFinished(false, reason);
      });
}

// Stops at the first broken rule and leaves its text in message, so the order of the table is the
// order in which the player is told. The empty checks stand before the comparison: "pw" with an
// empty confirmation asks for the confirmation instead of reporting a mismatch. When all rules
// hold, message keeps its former text.
bool AuthManager::IsRegistrationValid(const LoginInfo& info, const std::string& confirmPassword) {
  struct Rule {
    bool failed;
    const char* text;
  };
  const Rule rules[] = {
      {info.userName.empty(), "Please Enter User Name"},
      {info.gender.empty(), "Please Select Gender"},
      {info.password.empty(), "Please Enter Password"},
      {confirmPassword.empty(), "Please Enter Confirm Password"},
      {info.password != confirmPassword, "Your Password does not match!"},
      {info.country.empty(), "Please Select Your Country"},
  };
  for (const Rule& rule : rules) {
    if (rule.failed) {
      message = rule.text;
      return false;
    }
  }
  return true;
}

void AuthManager::ShowMessage(const std::string& text) {
  dflog::Error(text);
  environment_.ShowInformation({Localize("Widget.Information.RequestFailed"), text, Localize("Ui.Ok"), {}});
}

void AuthManager::HandleUserExist() { environment_.OpenLoginPage(); }

void AuthManager::OnRegisterVerificationFinished(bool status, const std::string& text) {
  // Fires for acceptance and refusal alike, before any page or pop-up.
  onSubmit.Invoke();
  if (status) {
    environment_.OpenLoginPage();
    environment_.ShowInformation({Localize("Api.RegistrationDone"), text, Localize("Ui.Ok"), {}});
  } else {
    // After a refusal the log-in page waits for the player to press Ok; after a success it opens
    // at once, under the pop-up.
    environment_.ShowInformation({Localize("Api.RegistrationFailed"), text, Localize("Ui.Ok"), [this] { HandleUserExist(); }});
  }
}
