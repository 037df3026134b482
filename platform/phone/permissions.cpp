/*
 * Supplies two permission backends and the text for a status: one allows everything at once, the
 * other follows a script. In the scripted one a request waits in pending_ until AnswerPending
 * writes its answer both to the request object the asker polls and to known_, which Check reads.
 */
#include "platform/phone/permissions.h"

namespace phone {

std::string_view PermissionStatusName(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::NotRequested: return "NotRequested";
    case PermissionStatus::Allowed: return "Allowed";
    case PermissionStatus::Denied: return "Denied";
    case PermissionStatus::DeniedAndDontAskAgain: return "DeniedAndDontAskAgain";
    case PermissionStatus::RequestPending: return "RequestPending";
  }
  return "Unknown";
}

PermissionStatus DesktopPermissions::Check(std::string_view) const { return PermissionStatus::Allowed; }

std::shared_ptr<const PermissionRequest> DesktopPermissions::Request(std::string permission) {
  auto request = std::make_shared<PermissionRequest>(std::move(permission));
  request->Answer(PermissionStatus::Allowed);
  return request;
}

PermissionStatus FakePermissions::Check(std::string_view permission) const {
  // A permission that was never requested has no entry here, even if `answers` already scripts one
  // for it.
  const auto it = known_.find(permission);
  return it == known_.end() ? PermissionStatus::NotRequested : it->second;
}

std::shared_ptr<const PermissionRequest> FakePermissions::Request(std::string permission) {
  // Copied before the move below empties the string.
  requested.push_back(permission);
  auto request = std::make_shared<PermissionRequest>(std::move(permission));
  if (hold) {
    known_[request->Permission()] = PermissionStatus::RequestPending;
    pending_.push_back(request);
  } else {
    // With `hold` off the request still passes through pending_, so requests held earlier are
    // answered along with it.
    pending_.push_back(request);
    AnswerPending();
  }
  return request;
}

void FakePermissions::AnswerPending() {
  for (auto& request : pending_) {
    const auto it = answers.find(request->Permission());
    const PermissionStatus answer = it == answers.end() ? PermissionStatus::Allowed : it->second;
    request->Answer(answer);
    known_[request->Permission()] = answer;
  }
  pending_.clear();
}

}  // namespace phone
