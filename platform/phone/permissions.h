#pragma once
// Runtime permissions: the app asks, the user answers later, the asker polls the
// request's status (it stays RequestPending until the answer arrives).

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace phone {

enum class PermissionStatus { NotRequested = 0, Allowed = 1, Denied = 2, DeniedAndDontAskAgain = 3, RequestPending = 4 };
std::string_view PermissionStatusName(PermissionStatus status);

inline constexpr std::string_view kCameraPermission = "android.permission.CAMERA";
inline constexpr std::string_view kRecordAudioPermission = "android.permission.RECORD_AUDIO";
inline constexpr std::string_view kPostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";

class PermissionRequest {
 public:
  explicit PermissionRequest(std::string permission) : permission_(std::move(permission)) {}
  const std::string& Permission() const { return permission_; }
  PermissionStatus Status() const { return status_.load(); }
  bool Pending() const { return Status() == PermissionStatus::RequestPending; }
  // Set by the backend when the user answers.
  void Answer(PermissionStatus status) { status_.store(status); }

 private:
  std::string permission_;
  std::atomic<PermissionStatus> status_{PermissionStatus::RequestPending};
};

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual PermissionStatus Check(std::string_view permission) const = 0;
  virtual std::shared_ptr<const PermissionRequest> Request(std::string permission) = 0;
};

// A desktop has no runtime permission dialog: everything is allowed at once.
class DesktopPermissions : public Permissions {
 public:
  PermissionStatus Check(std::string_view permission) const override;
  std::shared_ptr<const PermissionRequest> Request(std::string permission) override;
};

// Answers from a script: `answers` by permission (Allowed when absent); with
// `hold` set, requests stay pending until AnswerPending.
class FakePermissions : public Permissions {
 public:
  PermissionStatus Check(std::string_view permission) const override;
  std::shared_ptr<const PermissionRequest> Request(std::string permission) override;
  void AnswerPending();

  std::map<std::string, PermissionStatus, std::less<>> answers;
  bool hold = false;
  std::vector<std::string> requested;

 private:
  std::map<std::string, PermissionStatus, std::less<>> known_;
  std::vector<std::shared_ptr<PermissionRequest>> pending_;
};

}  // namespace phone
