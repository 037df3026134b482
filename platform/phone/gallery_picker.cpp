#include "platform/phone/gallery_picker.h"

#include <filesystem>

#include "platform/log/log.h"

namespace phone {

void GalleryPicker::Answer(PickDone done, std::optional<std::string> path) {
  if (!done) return;
  post_([done = std::move(done), path = std::move(path)]() mutable { done(std::move(path)); });
}

PermissionStatus DesktopGalleryPicker::PickImage(std::string, PickDone done) {
  std::error_code ec;
  if (path_.empty() || !std::filesystem::is_regular_file(path_, ec)) {
    dflog::Info("gallery: no image to pick" + (path_.empty() ? std::string() : " at " + path_));
    Answer(std::move(done), std::nullopt);
  } else {
    Answer(std::move(done), path_);
  }
  return PermissionStatus::Allowed;
}

PermissionStatus FakeGalleryPicker::PickImage(std::string mimeType, PickDone done) {
  mimeTypes.push_back(std::move(mimeType));
  if (permission != PermissionStatus::Allowed) {
    Answer(std::move(done), std::nullopt);
  } else if (hold) {
    held_ = std::move(done);
  } else {
    Answer(std::move(done), nextPath);
  }
  return permission;
}

void FakeGalleryPicker::Finish(std::optional<std::string> path) {
  Answer(std::move(held_), std::move(path));
  held_ = {};
}

}  // namespace phone
