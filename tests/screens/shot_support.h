#pragma once
// Screens drawn headless at the phone's landscape size, and screenshots read back.
// DF_SHOT_DIR keeps a copy of every screenshot, to look at them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/png_image.h"
#include "platform/render/sdl_canvas.h"

inline render::VideoOptions HeadlessVideo() {
  render::VideoOptions video;
  video.width = 1280;
  video.height = 720;
  video.headless = true;
  const char* content = std::getenv("DF_CONTENT_DIR");
  video.contentDir = content ? content : "content";
  return video;
}

// The same at another of the screen shapes the scripts play.
inline render::VideoOptions HeadlessVideo(int width, int height) {
  render::VideoOptions video = HeadlessVideo();
  video.width = width;
  video.height = height;
  return video;
}

// Reads the screenshot written at `path` (empty `written` means it was).
inline render::PngImage ReadShot(const std::string& written, const std::filesystem::path& path) {
  EXPECT_EQ(written, "");
  if (const char* keep = std::getenv("DF_SHOT_DIR"); keep && *keep)
    std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  std::string error;
  auto image = render::PngImage::Load(path.string(), &error);
  EXPECT_TRUE(image.has_value()) << error;
  return image ? *image : render::PngImage();
}
