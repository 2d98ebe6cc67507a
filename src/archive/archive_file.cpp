#include "archive/archive_file.h"

#include "archive/archive_module.h"
#include "fat/fat_error.h"
#include "modules/shared_module.h"

namespace kestovar::archive {

std::optional<ContainerKind> ReadArchiveMembers(const ArchiveInput& input, const TakeMember& take) {
  const ArchiveModule* module = nullptr;
  try {
    module = &modules::LoadModule<ArchiveModule>(kArchiveModuleFile, kArchiveModuleEntry);
  } catch (const modules::ModuleError& error) {
    throw fat::Error(fat::Fault::kUnreadable, std::string("no archive module: ") + error.what());
  }
  return module->ReadMembers(input, take);
}

}  // namespace kestovar::archive
