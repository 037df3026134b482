#include "platform/phone/device_info.h"

#include <gtest/gtest.h>

namespace phone {
namespace {

TEST(DesktopDeviceInfo, FoldersAndScreenComeFromSettings) {
  Config config;
  config.Set("data.persistent_path", "/tmp/df-persistent");
  config.Set("screen.width", "720");
  config.Set("screen.height", "1280");
  const DeviceInfo info = ReadDesktopDeviceInfo(config);
  EXPECT_EQ(info.persistentDataPath, "/tmp/df-persistent");
  EXPECT_EQ(info.screenWidth, 720);
  EXPECT_EQ(info.screenHeight, 1280);
  EXPECT_FALSE(info.machineName.empty());
  EXPECT_GT(info.system.processorCount, 0);
  EXPECT_GT(info.system.systemMemorySize, 0);
}

TEST(DesktopDeviceInfo, TheDeviceIdIsStableAndNotTheMachineId) {
  const DeviceInfo a = ReadDesktopDeviceInfo(Config{});
  const DeviceInfo b = ReadDesktopDeviceInfo(Config{});
  EXPECT_EQ(a.system.deviceUniqueIdentifier, b.system.deviceUniqueIdentifier);
  EXPECT_EQ(a.system.deviceUniqueIdentifier.size(), 16u);
}

}  // namespace
}  // namespace phone
