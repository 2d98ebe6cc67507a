#pragma once

#include <string>
#include <vector>

#include "batch/image_record.h"

namespace kestovar {

// One field of an image's record, as the CSV and JSON forms both write it.
struct ReportField {
  enum class Kind { kText, kNumber, kFlag, kAbsent, kTexts, kNumbers, kPlaces, kFiles };
  const char* name = "";
  Kind kind = Kind::kAbsent;
  std::string text;                // of a text, a number's digits, "true" or "false"
  std::vector<std::string> texts;  // of a list of texts or of numbers
  const std::vector<LabelPlace>* places = nullptr;
  const std::vector<CataloguedFile>* files = nullptr;
};

// The record's fields in their order: the columns of the CSV form, the keys of the JSON form.
std::vector<ReportField> RecordFields(const ImageRecord& record);

// The names of those fields, for the CSV form's header.
std::vector<std::string> RecordFieldNames();

}  // namespace kestovar
