// The drawing module, kestovar-drawing.so: the printers that draw, with cairo and the font
// libraries that only they need.
#include "host/printers/picture_printer.h"
#include "host/printers/render_printer.h"

namespace kestovar {
namespace {

// Puts a RenderPrinter behind the PicturePrinter interface, so that code outside the module can
// use it through virtual calls alone.
class DrawingPrinter final : public PicturePrinter {
 public:
  // Target, options and inputs arrive as copies and are moved on, so NewPrinter's references are
  // not kept here.
  DrawingPrinter(std::filesystem::path target, drawing::OutputFormat format,
                 drawing::DrawingOptions options, RunInputs inputs)
      : printer_(std::move(target), format, std::move(options), std::move(inputs)) {}

  std::unique_ptr<ByteSink> Open(int printerType, int tab) override {
    return printer_.Open(printerType, tab);
  }

 private:
  RenderPrinter printer_;
};

class CairoDrawingModule final : public DrawingModule {
 public:
  std::unique_ptr<PicturePrinter> NewPrinter(const std::filesystem::path& target,
                                             drawing::OutputFormat format,
                                             const drawing::DrawingOptions& options,
                                             const RunInputs& inputs) const override {
    return std::make_unique<DrawingPrinter>(target, format, options, inputs);
  }
  TemporaryFilesRemoval TemporaryFilesOfModule() const override { return &RemoveTemporaryFiles; }
};

}  // namespace
}  // namespace kestovar

// C linkage keeps the name unmangled for a lookup by name; default visibility exports it even
// where the build hides other symbols.
extern "C" __attribute__((visibility("default"))) const kestovar::DrawingModule*
kestovar_drawing_module() {
  // Made at the first call and shared by later ones; the caller must not delete it.
  static const kestovar::CairoDrawingModule module;
  return &module;
}
