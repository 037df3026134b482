/*
 * Fetches a picture by address and puts it into the image once it has decoded. LoadImage numbers
 * each request it sends, and the answer goes on to Loaded only while that number is still the
 * latest. Loaded decodes the bytes and records the address only after the image took the pixels.
 */
#include "client/tournament/tournament_picture.h"

#include "client/tournament/tournament_core.h"
#include "platform/log/log.h"

void TournamentPicture::Awake() {
  if (!image) image = engine::Ref<engine::ui::Image>(Owner().GetComponent<engine::ui::Image>());
}

std::optional<imagecodec::Pixels> TournamentPicture::Decoded(const std::vector<std::uint8_t>* bytes, std::string* why) {
  if (!bytes) {
    if (why) *why = "the file did not come";
    return std::nullopt;
  }
  return imagecodec::Decode(bytes->data(), bytes->size(), kMaxSide, why);
}

void TournamentPicture::LoadImage(const std::string& url) {
  if (!IsActiveAndEnabled() || url.empty() || !image || url == loadedImageUrl) return;
  // The picture shown before goes: the sprite stands in until the new one is decoded.
  if (!loadedImageUrl.empty()) image->ClearPicture();
  if (loadingIndicator) loadingIndicator->SetActive(true);
  const int generation = ++generation_;
  engine::Ref<TournamentPicture> self(this);
  TournamentCore::Instance()->Client().LoadImage(url, [self, url, generation](const std::vector<std::uint8_t>* bytes) {
    // With loads 1 and 2 under way, generation_ is 2, so the answer to 1 is dropped even when it
    // arrives last.
    if (self && self->generation_ == generation) self->Loaded(url, bytes);
  });
}

void TournamentPicture::Loaded(const std::string& url, const std::vector<std::uint8_t>* bytes) {
  if (loadingIndicator) loadingIndicator->SetActive(false);
  std::string why;
  std::optional<imagecodec::Pixels> pixels = Decoded(bytes, &why);
  // The tests run left to right, so pixels is read only when decoding worked. An empty why here
  // means the image was missing or refused the picture.
  if (!pixels || !image || !image->SetPicture(pixels->width, pixels->height, std::move(pixels->rgba), false)) {
    dflog::Warning("the tournament picture " + url + " is not shown: " + (why.empty() ? "it does not fit the image" : why));
    return;
  }
  // Set on success only, so a new address that failed can be asked for again.
  loadedImageUrl = url;
}
