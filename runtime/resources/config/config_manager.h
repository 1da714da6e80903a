#pragma once
// The table of the packaged configuration: each key holds a list of values, element 0
// for develop builds and element 1 for release builds.

#include <map>
#include <string>
#include <vector>

namespace kestrin::runtime {

class ConfigManager {
 public:
  struct ConfigData {
    bool BoolValue = false;
    int IntValue = 0;
    float FloatValue = 0;
    std::string StringValue;
  };

  // Loads the text asset (type name "JsonAsset") through the asset facade and appends,
  // in member order, one value per element of every member that is a JSON array; other
  // members are ignored. The asset is released at once on every road. A missing asset or
  // one that is not text, text that is not a JSON object, or a member with an empty name
  // raises (KestrinException, or the JSON reader's error) and adds nothing. Without an
  // asset facade in the registry: Fatal "Asset Component 无效。" and nothing loads.
  void LoadConfigs(const std::string& abPath, const std::string& assetName);

  // Appends to the key's list, creating it when missing.
  void AddConfig(const std::string& configName, bool boolValue, int intValue, float floatValue,
                 const std::string& stringValue);
  // An empty name raises KestrinException "configName 无效。".
  bool HasConfig(const std::string& configName) const;
  bool RemoveConfig(const std::string& configName);
  void RemoveAllConfigs() { table_.clear(); }
  size_t Count() const { return table_.size(); }

  // A missing key raises KestrinException "配置项'<key>'不存在。"; a list too short for the
  // element index raises std::out_of_range. Texts are parsed first, then the typed value.
  bool GetBool(const std::string& configName) const;
  int GetInt(const std::string& configName) const;
  float GetFloat(const std::string& configName) const;
  std::string GetString(const std::string& configName) const;

 private:
  const ConfigData& Element(const std::string& configName) const;
  const std::vector<ConfigData>* Find(const std::string& configName) const;

  std::map<std::string, std::vector<ConfigData>> table_;
};

}  // namespace kestrin::runtime
