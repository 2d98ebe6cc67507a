/*
 * Makes drawing printers through a module loaded on request, so that a run without one need not
 * load the drawing libraries from here.
 */
#include "host/printers/picture_printer.h"

#include <cerrno>
#include <string>

#include "host/io/host_errors.h"
#include "modules/shared_module.h"
#include "platform/failure.h"

namespace kestovar {

std::unique_ptr<PicturePrinter> NewPicturePrinter(const std::filesystem::path& target,
                                                  drawing::OutputFormat format,
                                                  const drawing::DrawingOptions& options,
                                                  const RunInputs& inputs) {
  const DrawingModule* module = nullptr;
  try {
    module = &modules::LoadModule<DrawingModule>(kDrawingModuleFile, kDrawingModuleEntry);
  } catch (const modules::ModuleError& error) {
    // A module that cannot be loaded fails like a printer that cannot be opened, with the loader's
    // reason as the note.
    throw HostFailure{PrinterOpenFailure(ELIBACC),
                      std::string("No drawing module: ") + error.what()};
  }
  // Before any picture is drawn: a signal that ends the program removes its temporary pages.
  AddModuleTemporaryFiles(module->TemporaryFilesOfModule());
  // Outside the try block: a HostFailure from making the printer reaches the caller unchanged.
  return module->NewPrinter(target, format, options, inputs);
}

}  // namespace kestovar
