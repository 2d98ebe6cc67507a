#include "modules/shared_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kestovar::modules {
namespace {

namespace fs = std::filesystem;

// KESTOVAR_MODULE_DIR lets the tests show what a missing module does; it is no user's setting.
std::vector<fs::path> ModuleFolders() {
  if (const char* folder = std::getenv("KESTOVAR_MODULE_DIR"); folder != nullptr && *folder) {
    return {folder};
  }
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path();
  return {program / "../lib/kestovar/modules", program, program / ".."};
}

}  // namespace

void* ModuleEntry(const std::string& file, const char* symbol) {
  const std::vector<fs::path> folders = ModuleFolders();
  for (const fs::path& folder : folders) {
    const fs::path path = (folder / file).lexically_normal();
    if (::access(path.c_str(), R_OK) != 0) continue;
    // Loading a module already loaded finds it by its name; it is never unloaded, as the
    // libraries behind it keep state for the whole run.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* reason = ::dlerror();
      throw ModuleError(reason != nullptr ? reason : path.string() + " cannot be loaded");
    }
    void* entry = ::dlsym(module, symbol);
    if (entry == nullptr) throw ModuleError(path.string() + " is not the program's module");
    return entry;
  }
  throw ModuleError(file + " is not in " + folders.front().lexically_normal().string());
}

}  // namespace kestovar::modules
