#include "client/diagnostics/error_payload.h"

#include <string_view>
#include <utility>

#include "platform/http/json_node.h"

namespace {

std::string Compact(std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
  http::JSONNode object = http::JSONNode::MakeObject();
  for (const auto& [name, value] : members) object.Set(name, http::JSONNode(value));
  return object.ToString();
}

}  // namespace

std::string errorPayload::ToJson() const {
  return Compact({{"message", message},
                  {"apikey", apikey},
                  {"applicationname", applicationname},
                  {"type", type},
                  {"errordate", errordate},
                  {"trace", trace},
                  {"environment", environment},
                  {"filename", filename},
                  {"method", method},
                  {"lineno", lineno},
                  {"colno", colno},
                  {"machinename", machinename},
                  {"browsername", browsername},
                  {"platformname", platformname},
                  {"custom", custom},
                  {"languageid", languageid},
                  {"application_data", application_data},
                  {"session_data", session_data}});
}

std::string SystemInfoDataJson(const phone::SystemInfo& info) {
  const std::string memory = std::to_string(info.graphicsMemorySize), shader = std::to_string(info.graphicsShaderLevel),
                    count = std::to_string(info.processorCount), frequency = std::to_string(info.processorFrequency),
                    system = std::to_string(info.systemMemorySize);
  return Compact({{"deviceName", info.deviceName},
                  {"deviceType", info.deviceType},
                  {"deviceUniqueIdentifier", info.deviceUniqueIdentifier},
                  {"graphicsDeviceName", info.graphicsDeviceName},
                  {"graphicsDeviceType", info.graphicsDeviceType},
                  {"graphicsDeviceVendor", info.graphicsDeviceVendor},
                  {"graphicsDeviceVersion", info.graphicsDeviceVersion},
                  {"graphicsMemorySize", memory},
                  {"graphicsShaderLevel", shader},
                  {"operatingSystem", info.operatingSystem},
                  {"processorType", info.processorType},
                  {"processorCount", count},
                  {"processorFrequency", frequency},
                  {"systemMemorySize", system}});
}

std::string nvp::ToJson() const { return Compact({{"apikey", apikey}, {"name", name}, {"value", value}}); }
