/*
 * Declares the player and verification records, the fields of the log-in form, and the access
 * point to the signed-in player. The two server records list their fields in Visit, which
 * record_io uses both to fill them from an answer and to write them out. MainUser then hands out
 * the one shared PlayerData.
 */
#pragma once
// The server's record of the signed-in player and what the player typed.

#include <cstdint>
#include <string>
#include <vector>

#include "client/api/record_io.h"

struct VerificationData {
  std::string _id, id_type, bettingCompanyId;
  std::int64_t id_number = 0;  // national ID numbers run past 32 bits
  std::string status;
  // The comparison is exact, so a status in other letter case, or the empty default, counts as
  // neither verified nor pending.
  bool IsVeriffied() const { return status == "verified"; }
  bool IsPending() const { return status == "pending"; }
  template <typename V> void Visit(V& v) {
    v("_id", _id); v("id_type", id_type); v("bettingCompanyId", bettingCompanyId); v("id_number", id_number);
    v("status", status);
  }
};

struct PlayerData {
  std::string registrationStatus;
  float balance = 0;
  bool isUserBanned = false;
  std::string banReason;
  int warnCount = 0;
  std::vector<std::string> warnReasons;
  // Being an int, it accepts a number or a flag: true in the answer reads as 1.
  int isLoggedIn = 0;
  std::string _id, verificationToken, userName, fullName, email, mobile, password, countryOfRecidence,
      dateOfBirth, gender, roleId, accountType;
  int age = 0;
  std::string userCurrency, bettingCompanyId, createdAt, updatedAt;
  int __v = 0;
  std::string roleName, webToken, token, privileges;
  VerificationData verificationId;

  bool IsTester() const;
  // A new member needs an entry here as well; without one it keeps its default on reading and is
  // left out on writing.
  template <typename V> void Visit(V& v) {
    v("registrationStatus", registrationStatus); v("balance", balance); v("isUserBanned", isUserBanned);
    v("banReason", banReason); v("warnCount", warnCount); v("warnReasons", warnReasons);
    v("isLoggedIn", isLoggedIn); v("_id", _id); v("verificationToken", verificationToken);
    v("userName", userName); v("fullName", fullName); v("email", email); v("mobile", mobile);
    v("password", password); v("countryOfRecidence", countryOfRecidence); v("dateOfBirth", dateOfBirth);
    v("gender", gender); v("roleId", roleId); v("accountType", accountType); v("age", age);
    v("userCurrency", userCurrency); v("bettingCompanyId", bettingCompanyId); v("createdAt", createdAt);
    v("updatedAt", updatedAt); v("__v", __v); v("roleName", roleName); v("webToken", webToken);
    // The needed mark concerns a value that does not fit, not a missing one: when the token is
    // absent or null the read succeeds and leaves it empty.
    v("token", token, record_io::kNeeded); v("privileges", privileges); v("verificationId", verificationId);
  }
};

// Has no Visit, so ReadRecord rejects this type at compile time; its fields are filled by other
// means.
struct LoginInfo {
  std::string userName, password, firstName, middleName, lastName, email, mobileNumber, country, gender,
      dateOfBirth;
  int countryIndex = 0;
  std::string fcmToken;

  LoginInfo() = default;
  explicit LoginInfo(std::string name) : userName(std::move(name)) {}
  std::string GetFullName() const;
};

// The signed-in player's record for the whole client; not stored on the phone.
class MainUser {
 public:
  static const PlayerData* GetPlayerData();  // null before log-in
  static void SetPlayerData(PlayerData data);  // also marks the player authenticated
  static bool Authenticated();
  static void ResetPlayerData();
};
