#pragma once
// What the device says about itself: names, screen, data folders and the
// hardware record that error reports carry.

#include <string>

#include "platform/phone/config.h"

namespace phone {

struct SystemInfo {
  std::string deviceName;
  std::string deviceType;
  std::string deviceUniqueIdentifier;
  std::string graphicsDeviceName;
  std::string graphicsDeviceType;
  std::string graphicsDeviceVendor;
  std::string graphicsDeviceVersion;
  int graphicsMemorySize = 0;  // MB
  int graphicsShaderLevel = 0;
  std::string operatingSystem;
  std::string processorType;
  int processorCount = 0;
  int processorFrequency = 0;  // MHz
  int systemMemorySize = 0;    // MB
};

struct DeviceInfo {
  std::string productName;
  std::string platformName;
  std::string engineName;
  std::string engineVersion;
  std::string machineName;
  int screenWidth = 0;
  int screenHeight = 0;
  std::string persistentDataPath;  // survives updates; where saved logs and downloads go
  std::string dataPath;            // the app's own read-only data
  SystemInfo system;
};

// Read from the running Linux machine. Settings: "app.product_name",
// "data.persistent_path" (default $XDG_DATA_HOME or ~/.local/share, then
// "discfootball"), "content.dir" (default DF_CONTENT_DIR or "content"),
// "screen.width" and "screen.height" (the window updates them as it resizes).
DeviceInfo ReadDesktopDeviceInfo(const Config& config);

// Fixed values for tests: device "D1", a 1080 by 1920 screen, folders under /tmp.
DeviceInfo FakeDeviceInfo();

}  // namespace phone
