#pragma once
// A tournament's picture loaded from its address (the list's cards and the hub): the file
// comes through the tournament client and is decoded into the image's own picture. While it
// loads, and whenever it cannot be had (no file, a broken one, one too large), the image
// shows its own sprite instead, so the picture's place is never empty nor a crash.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/image_codec/image_codec.h"

class TournamentPicture : public engine::Component {
 public:
  // The largest picture shown, a side; a file announcing more is not decoded.
  static constexpr int kMaxSide = 1024;

  engine::Ref<engine::ui::Image> image;             // the image on the same object when not set
  engine::Ref<engine::GameObject> loadingIndicator;  // shown while the file loads
  std::string loadedImageUrl;                        // the address of the picture shown

  // Loads the picture of `url` unless it is shown already or the address is empty (the
  // current picture stays); does nothing while the component is not active and enabled.
  void LoadImage(const std::string& url);

  // The picture of a file's bytes; none (with why) for no bytes, a broken or too large file.
  static std::optional<imagecodec::Pixels> Decoded(const std::vector<std::uint8_t>* bytes, std::string* why);

 protected:
  void Awake() override;

 private:
  void Loaded(const std::string& url, const std::vector<std::uint8_t>* bytes);
  int generation_ = 0;  // a load's number: the answer of a load given up is dropped
};
