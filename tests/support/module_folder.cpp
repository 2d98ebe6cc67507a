/*
 * Points an environment variable at a folder for the object's lifetime and then restores what was
 * there, so nested objects must end in reverse order.
 */
#include "support/module_folder.h"

#include <cstdlib>

namespace kestovar::testing {
namespace {

constexpr char kVariable[] = "KESTOVAR_MODULE_DIR";

}  // namespace

ModulesOnlyFrom::ModulesOnlyFrom(const std::filesystem::path& folder) {
  // Copied at once, since setenv may invalidate getenv's pointer.
  if (const char* value = std::getenv(kVariable)) before_ = value;
  ::setenv(kVariable, folder.c_str(), 1);
}

ModulesOnlyFrom::~ModulesOnlyFrom() {
  if (before_) {
    ::setenv(kVariable, before_->c_str(), 1);
  } else {
    ::unsetenv(kVariable);
  }
}

}  // namespace kestovar::testing
