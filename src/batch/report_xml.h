#pragma once

#include <memory>
#include <string>

#include "batch/image_record.h"

namespace kestovar {

// The report as Digital Forensics XML: a <volume> an image with a <fileobject> a file or
// folder, as disk-image tools write them, the rest of the record in the catalogue's own
// namespace. Each call returns the text to append.
class XmlReport {
 public:
  XmlReport();
  ~XmlReport();
  XmlReport(const XmlReport&) = delete;
  XmlReport& operator=(const XmlReport&) = delete;

  std::string Start();
  std::string Record(const ImageRecord& record);
  std::string End();

 private:
  struct Writer;
  std::unique_ptr<Writer> writer_;
};

// The namespace of the catalogue's own elements.
constexpr const char* kCatalogueNamespace = "urn:kestovar:catalogue:1";

}  // namespace kestovar
