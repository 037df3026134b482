#include "platform/phone/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace phone {
namespace {

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The value of the first "name : value" line of /proc/cpuinfo with that name.
std::string CpuField(std::string_view name) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name, 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const size_t start = line.find_first_not_of(' ', colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

std::string OsName() {
  std::ifstream in("/etc/os-release");
  std::string pretty = "Linux";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    pretty = line.substr(12);
    if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
  }
  utsname u{};
  if (uname(&u) == 0) pretty += std::string(" (") + u.release + " " + u.machine + ")";
  return pretty;
}

// A stable identifier that does not reveal the machine id itself.
std::string DeviceId(const std::string& seed) {
  uint64_t hash = 1469598103934665603ull;
  for (const char c : "discfootball:" + seed) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string DefaultPersistentPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/discfootball";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/discfootball";
  return "/tmp/discfootball";
}

std::string DefaultContentDir() {
  if (const char* dir = std::getenv("DF_CONTENT_DIR"); dir && *dir) return dir;
  return "content";
}

}  // namespace

DeviceInfo ReadDesktopDeviceInfo(const Config& config) {
  DeviceInfo d;
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  d.productName = config.GetOr("app.product_name", "discfootball");
  d.platformName = "Linux";
  d.engineName = "discfootball-engine";
  d.engineVersion = "1.0";
  d.machineName = host;
  d.screenWidth = config.GetInt("screen.width", 1080);
  d.screenHeight = config.GetInt("screen.height", 1920);
  d.persistentDataPath = config.GetOr("data.persistent_path", DefaultPersistentPath());
  d.dataPath = config.GetOr("content.dir", DefaultContentDir());

  SystemInfo& s = d.system;
  s.deviceName = host;
  s.deviceType = "Desktop";
  std::string machineId = FirstLine("/etc/machine-id");
  s.deviceUniqueIdentifier = DeviceId(machineId.empty() ? s.deviceName : machineId);
  s.graphicsDeviceName = "Software renderer";
  s.graphicsDeviceType = "Software";
  s.graphicsDeviceVendor = "none";
  s.graphicsDeviceVersion = "none";
  s.operatingSystem = OsName();
  s.processorType = CpuField("model name");
  s.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  s.processorFrequency = std::atoi(CpuField("cpu MHz").c_str());
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) s.systemMemorySize = static_cast<int>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
  return d;
}

DeviceInfo FakeDeviceInfo() {
  DeviceInfo d;
  d.productName = "discfootball";
  d.platformName = "Linux";
  d.engineName = "discfootball-engine";
  d.engineVersion = "1.0";
  d.machineName = "test-machine";
  d.screenWidth = 1080;
  d.screenHeight = 1920;
  d.persistentDataPath = "/tmp/discfootball-test";
  d.dataPath = "content";
  d.system = {"test-device", "Handheld", "D1", "Test GPU", "Vulkan", "Test Vendor", "Vulkan 1.1", 2048, 50,
              "Android OS 13 / API-33", "ARM64 FP ASIMD AES", 8, 2400, 7680};
  return d;
}

}  // namespace phone
