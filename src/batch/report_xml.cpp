/*
 * Streams the report through a libxml2 text writer into a memory buffer, and each public call
 * takes out just the text it added. All calls share one writer, which remembers the open elements:
 * Start leaves the root open, each Record adds a complete volume inside it, and End closes it.
 * They must therefore come in that order on the same object.
 */
#include "batch/report_xml.h"

#include <libxml/xmlwriter.h>

#include <new>

#include "batch/report_fields.h"
#include "batch/report_text.h"

namespace kestovar {
namespace {

constexpr const char* kDfxmlNamespace =
    "http://www.forensicswiki.org/wiki/Category:Digital_Forensics_XML";
constexpr const char* kOwn = "kv";

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

}  // namespace

// The writer writes into the buffer, so the buffer is declared first and freed last. A failed
// buffer leaves the writer null too, so one check of the writer covers both.
struct XmlReport::Writer {
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlTextWriterPtr writer = buffer != nullptr ? xmlNewTextWriterMemory(buffer, 0) : nullptr;
  ~Writer() {
    if (writer != nullptr) xmlFreeTextWriter(writer);
    if (buffer != nullptr) xmlBufferFree(buffer);
  }

  // What was written since the last call.
  std::string Taken() {
    // The writer keeps output of its own until flushed; without this the end of a record could
    // turn up in the next call's text.
    xmlTextWriterFlush(writer);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                     static_cast<std::size_t>(xmlBufferLength(buffer)));
    // The text is copied out before this, so the buffer holds one call's output and not the whole
    // report.
    xmlBufferEmpty(buffer);
    return text;
  }

  void Element(const char* name, const std::string& text) {
    // XML 1.0 cannot hold most control characters even as references, hence PrintableText; libxml2
    // escapes the markup characters itself.
    xmlTextWriterWriteElement(writer, X(name), X(PrintableText(text).c_str()));
  }
  void Own(const char* name, const std::string& text) {
    // The null namespace writes the prefix without declaring it again, which relies on Start
    // having bound it on the root.
    xmlTextWriterWriteElementNS(writer, X(kOwn), X(name), nullptr, X(PrintableText(text).c_str()));
  }
  void Start(const char* name) { xmlTextWriterStartElement(writer, X(name)); }
  void StartOwn(const char* name) {
    xmlTextWriterStartElementNS(writer, X(kOwn), X(name), nullptr);
  }
  // Works only straight after a start tag, before the element gets any content. The value skips
  // PrintableText, so it has to be printable already.
  void Attribute(const char* name, const std::string& value) {
    xmlTextWriterWriteAttribute(writer, X(name), X(value.c_str()));
  }
  void End() { xmlTextWriterEndElement(writer); }

  // The record's fields that DFXML has no element for, each under its own name.
  void OwnFields(const ImageRecord& record) {
    StartOwn("record");
    for (const ReportField& field : RecordFields(record)) {
      switch (field.kind) {
        case ReportField::Kind::kText:
        case ReportField::Kind::kNumber:
        case ReportField::Kind::kFlag:
          Own(field.name, field.text);
          break;
        // No element at all, which keeps an absent field distinct from an empty text, written as
        // an empty element.
        case ReportField::Kind::kAbsent:
          break;
        case ReportField::Kind::kTexts:
        case ReportField::Kind::kNumbers:
          StartOwn(field.name);
          for (const std::string& item : field.texts) Own("item", item);
          End();
          break;
        case ReportField::Kind::kPlaces:
          StartOwn(field.name);
          for (const LabelPlace& place : *field.places) {
            StartOwn("label");
            Attribute("page", std::to_string(place.page));
            Attribute("place", std::to_string(place.place));
            End();
          }
          End();
          break;
        case ReportField::Kind::kFiles:
          break;  // the file objects below
      }
    }
    End();
  }

  void FileObject(const CataloguedFile& file) {
    Start("fileobject");
    Element("filename", file.path);
    Element("name_type", file.folder ? "d" : "r");
    Element("filesize", std::to_string(file.size));
    Element("alloc", "1");
    Element("meta_type", file.folder ? "2" : "1");
    if (!file.modified.empty()) {
      Start("mtime");
      // FAT keeps modification times in steps of two seconds.
      Attribute("prec", "2");
      xmlTextWriterWriteString(writer, X(file.modified.c_str()));
      End();
    }
    if (!file.sha256.empty()) {
      Start("hashdigest");
      Attribute("type", "sha256");
      xmlTextWriterWriteString(writer, X(file.sha256.c_str()));
      End();
    }
    Own("attributes", file.attributes);
    if (file.damaged) Own("damaged", "true");
    End();
  }
};

XmlReport::XmlReport() : writer_(std::make_unique<Writer>()) {
  // The Writer is already owned here, so its destructor still frees a buffer that was made.
  if (writer_->writer == nullptr) throw std::bad_alloc();
  xmlTextWriterSetIndent(writer_->writer, 1);
  xmlTextWriterSetIndentString(writer_->writer, X("  "));
}

XmlReport::~XmlReport() = default;

std::string XmlReport::Start() {
  Writer& w = *writer_;
  xmlTextWriterStartDocument(w.writer, "1.0", "UTF-8", nullptr);
  // The root stays open when Start returns. Its default namespace covers every element written
  // without a prefix.
  xmlTextWriterStartElementNS(w.writer, nullptr, X("dfxml"), X(kDfxmlNamespace));
  // Binds the prefix that Own and StartOwn use; namespace declarations and attributes must precede
  // the first child element.
  xmlTextWriterWriteAttributeNS(w.writer, X("xmlns"), X(kOwn), nullptr, X(kCatalogueNamespace));
  xmlTextWriterWriteAttributeNS(w.writer, X("xmlns"), X("dc"), nullptr,
                                X("http://purl.org/dc/elements/1.1/"));
  w.Attribute("version", "1.0");
  w.Start("metadata");
  xmlTextWriterWriteElementNS(w.writer, X("dc"), X("type"), nullptr, X("Disk Image"));
  w.End();
  w.Start("creator");
  w.Attribute("version", "1.0");
  w.Element("program", "kestovar-batch");
  w.Element("version", KESTOVAR_VERSION);
  w.End();
  return w.Taken();
}

std::string XmlReport::Record(const ImageRecord& record) {
  Writer& w = *writer_;
  const std::optional<ImageCatalogue::Volume>& volume = record.catalogue.volume;
  w.Start("volume");
  w.Attribute("offset", "0");
  // Written before the volume is looked at, so an image without a readable volume still gets its
  // entry and its record.
  w.OwnFields(record);
  if (volume) {
    w.Element("partition_offset", "0");
    w.Element("sector_size", std::to_string(volume->bytesPerSector));
    // A block here is one sector, not a cluster, so the block count and the last block are in
    // sectors too.
    w.Element("block_size", std::to_string(volume->bytesPerSector));
    w.Element("ftype_str", "fat" + std::to_string(volume->fatBits));
    w.Element("block_count", std::to_string(volume->totalSectors));
    w.Element("first_block", "0");
    // Blocks count from 0: a volume of 2880 sectors ends at block 2879.
    w.Element("last_block", std::to_string(volume->totalSectors - 1));
    for (const CataloguedFile& file : volume->files) w.FileObject(file);
  }
  w.End();
  return w.Taken();
}

std::string XmlReport::End() {
  // Closes every element still open, the root among them, so no record can follow.
  xmlTextWriterEndDocument(writer_->writer);
  return writer_->Taken();
}

}  // namespace kestovar
