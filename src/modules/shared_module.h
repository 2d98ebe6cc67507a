#pragma once

#include <stdexcept>
#include <string>

namespace kestovar::modules {

// Why a module could not be loaded, as a phrase that names it.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The address of a module's entry: the module file (kestovar-drawing.so) is looked for among
// the package's private libraries (../lib/kestovar/modules from the program), then beside the
// program and one folder above it (the build tree's tests and benchmarks). A module once loaded
// stays for the whole run. Throws ModuleError.
void* ModuleEntry(const std::string& file, const char* symbol);

// The one interface a module's entry returns: the entry is a function without arguments that
// returns a pointer to it.
template <typename Interface>
const Interface& LoadModule(const std::string& file, const char* symbol) {
  using Entry = const Interface* (*)();
  const Interface* module = reinterpret_cast<Entry>(ModuleEntry(file, symbol))();
  if (module == nullptr) throw ModuleError(file + " offers no interface");
  return *module;
}

}  // namespace kestovar::modules
