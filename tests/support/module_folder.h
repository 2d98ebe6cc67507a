#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kestovar::testing {

// While it lives, the program's modules are looked for in the folder alone, as they would be
// on a system where they are not where the program looks for them.
class ModulesOnlyFrom {
 public:
  explicit ModulesOnlyFrom(const std::filesystem::path& folder);
  ~ModulesOnlyFrom();
  ModulesOnlyFrom(const ModulesOnlyFrom&) = delete;
  ModulesOnlyFrom& operator=(const ModulesOnlyFrom&) = delete;

 private:
  std::optional<std::string> before_;
};

}  // namespace kestovar::testing
