/*
 * Reads template XML into plain structs with libxml2. ReadTemplateFile checks and loads the bytes;
 * ReadTemplateText parses them and walks the elements directly under the root. A file that is not
 * XML, or holds neither templates nor papers, gets a problem of its own, while a bad value inside
 * one template is noted on that template alone, so its neighbours stay usable. Values are copied
 * out, so nothing in the result points into the document, which is freed on return.
 */
#include "stock/template_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "files/input_file.h"
#include "stock/length_units.h"

namespace kestovar::stock {
namespace {

// Template files are a few hundred kilobytes; a larger one is no template file.
constexpr std::uintmax_t kLargestFile = 16 << 20;
constexpr std::string_view kLabelElement = "Label-";

struct DocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// The type is tested first because the tree also holds text and comments as siblings of the
// elements.
bool Named(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE &&
         std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

std::optional<std::string> Attribute(const xmlNode* node, const char* name) {
  // xmlGetProp hands over a copy that the caller must free with xmlFree. Null means the attribute
  // is absent, which stays distinct from an empty one.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// Reads a template's attributes and elements, noting the first that cannot be read.
class TemplateReader {
 public:
  explicit TemplateReader(LabelTemplate& read) : read_(read) {}

  // An absent attribute gives the fallback without a note. An unreadable one gives it too, but
  // with a note, and SheetOf refuses a template that has one.
  double Length(const xmlNode* node, const char* name, double fallback = 0) {
    const std::optional<std::string> text = Attribute(node, name);
    if (!text) return fallback;
    const std::optional<double> inches = InchesOf(*text);
    if (!inches) Note(std::string(name) + " '" + *text + "' is no length");
    return inches.value_or(fallback);
  }

  // An absent count means one label. The number must take up the whole text: "3" passes, while
  // "3.5" stops at the point and is noted. A zero or negative count goes through here and is
  // refused by the sheet's grid check.
  int Count(const xmlNode* node, const char* name) {
    const std::string text = Attribute(node, name).value_or("1");
    int count = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (problem != std::errc() || end != text.data() + text.size()) {
      Note(std::string(name) + " '" + text + "' is no whole number");
    }
    return count;
  }

  void Note(std::string problem) {
    if (read_.problem.empty()) read_.problem = std::move(problem);
  }

 private:
  // Refers to the caller's template, which must outlive the reader; notes show up in it at once.
  LabelTemplate& read_;
};

TemplateLabel ReadLabel(const xmlNode* element, TemplateReader& reader) {
  TemplateLabel label{
      .shape =
          std::string(reinterpret_cast<const char*>(element->name)).substr(kLabelElement.size()),
      .grids = {}};
  // Other shapes carry their name only, and SheetOf refuses them by it.
  if (label.shape != "rectangle") return label;
  label.width = reader.Length(element, "width");
  label.height = reader.Length(element, "height");
  label.round = reader.Length(element, "round");
  for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
    // Should there be several margins, the last one holds, while every Layout adds a grid.
    if (Named(child, "Markup-margin")) label.margin = reader.Length(child, "size");
    if (!Named(child, "Layout")) continue;
    label.grids.push_back({.columns = reader.Count(child, "nx"),
                           .rows = reader.Count(child, "ny"),
                           .x = reader.Length(child, "x0"),
                           .y = reader.Length(child, "y0"),
                           .across = reader.Length(child, "dx"),
                           .down = reader.Length(child, "dy")});
  }
  return label;
}

LabelTemplate ReadTemplate(const xmlNode* node) {
  LabelTemplate read{
      .brand = Attribute(node, "brand").value_or(""),
      .part = Attribute(node, "part").value_or(""),
      .description =
          Attribute(node, "_description").value_or(Attribute(node, "description").value_or("")),
      .equiv = Attribute(node, "equiv").value_or(""),
      .paper = Attribute(node, "size").value_or(""),
      .label = std::nullopt,
      .problem = ""};
  TemplateReader reader(read);
  if (read.brand.empty() || read.part.empty()) reader.Note("a template needs a brand and a part");
  read.pageWidth = reader.Length(node, "width");
  read.pageHeight = reader.Length(node, "height");
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    // The first label element is the one that counts; later ones are skipped.
    if (child->type != XML_ELEMENT_NODE || read.label) continue;
    if (std::string_view(reinterpret_cast<const char*>(child->name)).starts_with(kLabelElement)) {
      read.label = ReadLabel(child, reader);
    }
  }
  return read;
}

void ReadPaper(const xmlNode* node, TemplateFile& file) {
  const std::optional<std::string> id = Attribute(node, "id");
  // This template only collects notes: a paper whose size cannot be read is left out without
  // spoiling the rest of the file.
  LabelTemplate unused;
  TemplateReader reader(unused);
  const PaperSize size{reader.Length(node, "width"), reader.Length(node, "height")};
  if (id && unused.problem.empty()) file.papers[*id] = size;
}

}  // namespace

TemplateFile Unreadable(std::string problem) { return {{}, {}, std::move(problem)}; }

TemplateFile ReadTemplateText(const std::string& text) {
  TemplateFile file;
  // No entities replaced, no document type or anything else loaded, nothing from the network.
  const std::unique_ptr<xmlDoc, DocumentDeleter> document(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!document) {
    const xmlError* error = xmlGetLastError();
    // The parser's message can run over a line break; only its first line is kept, so that the
    // refusal stays on one line.
    file.problem = error != nullptr && error->message != nullptr
                       ? "not XML: " + std::string(error->message, strcspn(error->message, "\n"))
                       : "not XML";
    return file;
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  for (const xmlNode* node = root != nullptr ? root->children : nullptr; node != nullptr;
       node = node->next) {
    if (Named(node, "Template")) file.templates.push_back(ReadTemplate(node));
    if (Named(node, "Paper-size")) ReadPaper(node, file);
  }
  if (file.templates.empty() && file.papers.empty()) {
    file.problem = "holds no label template";
  }
  return file;
}

TemplateFile ReadTemplateFile(const std::filesystem::path& path) {
  std::error_code failure;
  // When the size cannot be had, file_size returns the largest value there is, so failure has to
  // be tested too; the opening below then gives the reason.
  if (std::filesystem::file_size(path, failure) > kLargestFile && !failure) {
    return Unreadable("too large for a template file");
  }
  // A FIFO, a device or a folder named as a template is refused at once, never waited for.
  const InputFile input = OpenInputFile(path);
  if (!input.file.Valid()) {
    // The path is cut from the front of the refusal, since StockLibrary puts it before the problem
    // again and it would show twice.
    const std::string named = path.string() + ": ";
    const std::string why =
        input.refusal.starts_with(named) ? input.refusal.substr(named.size()) : input.refusal;
    return Unreadable("cannot be read: " + why);
  }
  std::string text;
  // A result other than zero is an error number, which strerror turns into words.
  if (const int error = ReadToEnd(input.file.Get(), text)) {
    return Unreadable(std::string("cannot be read: ") + std::strerror(error));
  }
  return ReadTemplateText(text);
}

}  // namespace kestovar::stock
