#pragma once

#include <filesystem>
#include <memory>

#include "drawing/drawing_options.h"
#include "drawing/output_format.h"
#include "files/named_temporaries.h"
#include "files/run_inputs.h"
#include "platform/host_services.h"

namespace kestovar {

// A printer that draws (RenderPrinter), as the program holds it: the drawing, with cairo and
// the font libraries, is a module loaded for the first picture, so that the program starts
// without them.
class PicturePrinter {
 public:
  virtual ~PicturePrinter() = default;
  // A channel: its bytes join the picture when it is closed. Throws HostFailure there.
  virtual std::unique_ptr<ByteSink> Open(int printerType, int tab) = 0;
};

// What the drawing module offers.
class DrawingModule {
 public:
  virtual std::unique_ptr<PicturePrinter> NewPrinter(const std::filesystem::path& target,
                                                     drawing::OutputFormat format,
                                                     const drawing::DrawingOptions& options,
                                                     const RunInputs& inputs) const = 0;
  // The module's RemoveTemporaryFiles: its pictures' temporary files are in a table of its own.
  virtual TemporaryFilesRemoval TemporaryFilesOfModule() const = 0;

 protected:
  ~DrawingModule() = default;
};

inline constexpr char kDrawingModuleFile[] = "kestovar-drawing.so";
// extern "C" const DrawingModule* kestovar_drawing_module();
inline constexpr char kDrawingModuleEntry[] = "kestovar_drawing_module";

// A printer that draws into the target, never over one of the inputs. Throws HostFailure, a
// printer that cannot be opened with the reason as its note, when the drawing module cannot be
// loaded.
std::unique_ptr<PicturePrinter> NewPicturePrinter(const std::filesystem::path& target,
                                                  drawing::OutputFormat format,
                                                  const drawing::DrawingOptions& options,
                                                  const RunInputs& inputs = {});

}  // namespace kestovar
