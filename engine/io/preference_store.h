#pragma once
// The platform's key-value preference store: typed integer, float and text values by
// key, kept in memory and written to one file by Save (atomically). Reading a key as
// another type than it holds gives the default. Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace kestrin::engine {

class PreferenceStore {
 public:
  // Removes the temporary files of `file` that saves killed before their rename left,
  // then loads `file` when it exists. A damaged file, or one that cannot be read, is moved
  // aside to "<file>.damaged" with a warning in the engine log, and the store starts empty.
  explicit PreferenceStore(std::filesystem::path file);

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  // Whatever the type of the value.
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;

  // Writes every value to the file; false (logged) when the write fails, and the file
  // on disk is then the last one saved.
  bool Save();
  bool IsDirty() const { return dirty_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace kestrin::engine
