#pragma once
// The phone's gallery picker: the user picks an image; the picker answers with
// its file path on the main loop, or with nothing when cancelled.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/permissions.h"
#include "platform/phone/poster.h"

namespace phone {

using PickDone = std::function<void(std::optional<std::string> path)>;

class GalleryPicker {
 public:
  explicit GalleryPicker(Poster toMainLoop) : post_(std::move(toMainLoop)) {}
  virtual ~GalleryPicker() = default;
  // `mimeType` such as "image/*". Returns the gallery permission's status; when
  // it is not Allowed, `done` gets nothing.
  virtual PermissionStatus PickImage(std::string mimeType, PickDone done) = 0;

 protected:
  void Answer(PickDone done, std::optional<std::string> path);

 private:
  Poster post_;
};

// Takes the path set beforehand (from the "gallery.image" setting or SetPath):
// the stand-in for the user's choice. A path that names no file is a cancel.
class DesktopGalleryPicker : public GalleryPicker {
 public:
  DesktopGalleryPicker(std::string path, Poster toMainLoop) : GalleryPicker(std::move(toMainLoop)), path_(std::move(path)) {}
  void SetPath(std::string path) { path_ = std::move(path); }
  PermissionStatus PickImage(std::string mimeType, PickDone done) override;

 private:
  std::string path_;
};

class FakeGalleryPicker : public GalleryPicker {
 public:
  using GalleryPicker::GalleryPicker;
  PermissionStatus PickImage(std::string mimeType, PickDone done) override;
  // Answers the held pick (hold = true), with a path or a cancel.
  void Finish(std::optional<std::string> path);

  PermissionStatus permission = PermissionStatus::Allowed;
  std::optional<std::string> nextPath;
  bool hold = false;
  std::vector<std::string> mimeTypes;

 private:
  PickDone held_;
};

}  // namespace phone
