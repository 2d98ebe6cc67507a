#include "drawing/pdf_page_copy.h"

// qpdf's C interface: its C++ headers do not compile with clang in C++20.
#include <qpdf/qpdf-c.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "drawing/drawing_error.h"

namespace kestovar::drawing {

struct PdfPageCopy::Reader {
  Reader() : pdf(qpdf_init()) { qpdf_set_suppress_warnings(pdf, QPDF_TRUE); }
  ~Reader() { qpdf_cleanup(&pdf); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  qpdf_data pdf;
};

namespace {

// "1.5" as 15.
int VersionNumber(const char* version) {
  char* minor = nullptr;
  const long major = std::strtol(version, &minor, 10);
  return static_cast<int>(major * 10 + (*minor == '.' ? std::strtol(minor + 1, nullptr, 10) : 0));
}

// A name as a PDF file spells it. qpdf's own spelling drops the code of a '#' in a name.
void AppendName(std::string& text, std::string_view name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  text += '/';
  for (const char c : name.substr(1)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < '!' || byte > '~' ||
        std::string_view("#()<>[]{}/%").find(c) != std::string_view::npos) {
      text += '#';
      text += kDigits[byte >> 4];
      text += kDigits[byte & 15];
    } else {
      text += c;
    }
  }
}

// The text qpdf gives back stays only until its next call.
std::string Text(qpdf_data pdf, const char* text) {
  return {text, qpdf_get_last_string_length(pdf)};
}

}  // namespace

// The bytes stay as long as the reader: qpdf reads the streams from them as they are copied.
PdfPageCopy::PdfPageCopy(const std::string& bytes, int first)
    : reader_(std::make_unique<Reader>()), next_(first) {
  qpdf_data pdf = reader_->pdf;
  Check(qpdf_read_memory(pdf, "part", bytes.data(), bytes.size(), nullptr));
  // The page tree's attributes are not copied with it: each page takes those it inherits.
  qpdf_push_inherited_attributes_to_page(pdf);
  const int pages = qpdf_get_num_pages(pdf);
  Check();
  for (int page = 0; page < pages; ++page) {
    pages_.push_back(qpdf_get_page_n(pdf, static_cast<std::size_t>(page)));
  }
  version_ = VersionNumber(qpdf_get_pdf_version(pdf));
  const Handle root = qpdf_get_root(pdf);
  catalog_ = qpdf_oh_get_object_id(pdf, root);
  pageTree_ = qpdf_oh_get_object_id(pdf, qpdf_oh_get_key(pdf, root, "/Pages"));
  Check();
}

PdfPageCopy::~PdfPageCopy() = default;

void PdfPageCopy::Check(int code) {
  qpdf_data pdf = reader_->pdf;
  if ((code & QPDF_ERRORS) == 0 && !qpdf_has_error(pdf)) return;
  std::string why = "qpdf failed";
  if (qpdf_has_error(pdf)) why = qpdf_get_error_full_text(pdf, qpdf_get_error(pdf));
  throw DrawingError("cannot join the pages: " + why);
}

int PdfPageCopy::CopyPage(int page, PdfObjects& to) {
  const int number = NumberOf(pages_.at(static_cast<std::size_t>(page)));
  if (to.End() != next_ - static_cast<int>(toWrite_.size())) {
    throw std::logic_error("the objects copied do not follow those of the file");
  }
  // Every object is written as it is reached; what it refers to is written after it.
  for (std::size_t i = 0; i < toWrite_.size(); ++i) {
    to.BeginObject();
    WriteObject(toWrite_[i], to.bytes);
    to.EndObject();
  }
  toWrite_.clear();
  Check();
  return number;
}

int PdfPageCopy::NumberOf(Handle object) {
  const int id = qpdf_oh_get_object_id(reader_->pdf, object);
  if (id == catalog_) return kCatalogObject;
  if (id == pageTree_) return kPageTreeObject;
  const auto [found, added] = numbers_.try_emplace(id, next_);
  if (added) {
    ++next_;
    toWrite_.push_back(object);
  }
  return found->second;
}

void PdfPageCopy::WriteObject(Handle object, std::string& text) {
  if (qpdf_oh_is_stream(reader_->pdf, object)) {
    WriteStream(object, text);
  } else {
    WriteDirect(object, text);
  }
}

void PdfPageCopy::WriteValue(Handle value, std::string& text) {
  if (qpdf_oh_is_indirect(reader_->pdf, value)) {
    AppendReference(text, NumberOf(value));
    return;
  }
  text += ' ';
  WriteDirect(value, text);
}

void PdfPageCopy::WriteDirect(Handle value, std::string& text) {
  qpdf_data pdf = reader_->pdf;
  if (qpdf_oh_is_dictionary(pdf, value)) {
    WriteDictionary(value, text, nullptr);
  } else if (qpdf_oh_is_array(pdf, value)) {
    text += '[';
    const int items = qpdf_oh_get_array_n_items(pdf, value);
    for (int i = 0; i < items; ++i) WriteValue(qpdf_oh_get_array_item(pdf, value, i), text);
    text += " ]";
  } else if (qpdf_oh_is_name(pdf, value)) {
    AppendName(text, qpdf_oh_get_name(pdf, value));
  } else {
    text += Text(pdf, qpdf_oh_unparse_binary(pdf, value));
  }
}

void PdfPageCopy::WriteDictionary(Handle dictionary, std::string& text, const long long* length) {
  qpdf_data pdf = reader_->pdf;
  // qpdf walks one dictionary's keys at a time: they are taken before the values are written.
  std::vector<std::string> keys;
  qpdf_oh_begin_dict_key_iter(pdf, dictionary);
  while (qpdf_oh_dict_more_keys(pdf)) keys.emplace_back(qpdf_oh_dict_next_key(pdf));
  text += "<<";
  for (const std::string& key : keys) {
    // A stream's length is that of the bytes written.
    if (length != nullptr && key == "/Length") continue;
    text += ' ';
    AppendName(text, key);
    if (key == "/Parent" && qpdf_oh_is_dictionary_of_type(pdf, dictionary, "/Page", "")) {
      AppendReference(text, kPageTreeObject);
    } else {
      WriteValue(qpdf_oh_get_key(pdf, dictionary, key.c_str()), text);
    }
  }
  if (length != nullptr) {
    text += " /Length ";
    AppendNumber(text, *length);
  }
  text += " >>";
}

// Its bytes as they stand in the PDF read, still compressed.
void PdfPageCopy::WriteStream(Handle stream, std::string& text) {
  qpdf_data pdf = reader_->pdf;
  QPDF_BOOL filtered = QPDF_FALSE;
  unsigned char* data = nullptr;
  std::size_t length = 0;
  const QPDF_ERROR_CODE read =
      qpdf_oh_get_stream_data(pdf, stream, qpdf_dl_none, &filtered, &data, &length);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(data, &std::free);
  Check(read);
  const auto bytes = static_cast<long long>(length);
  WriteDictionary(qpdf_oh_get_dict(pdf, stream), text, &bytes);
  text += "\nstream\n";
  text.append(reinterpret_cast<const char*>(data), length);
  text += "\nendstream";
}

}  // namespace kestovar::drawing
