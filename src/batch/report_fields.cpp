/*
 * Flattens one image's record into a list of named, typed fields that a writer can render without
 * knowing the record. The list has the same names in the same order for any record: a missing
 * value becomes an absent field rather than being dropped, which keeps columns aligned. Places and
 * files are not copied but pointed to, so the record must outlive its fields.
 */
#include "batch/report_fields.h"

#include "batch/report_text.h"

namespace kestovar {
namespace {

using Kind = ReportField::Kind;

ReportField Field(const char* name, Kind kind, std::string text = "") {
  ReportField field;
  field.name = name;
  field.kind = kind;
  field.text = std::move(text);
  return field;
}

ReportField TextField(const char* name, std::string text) {
  return Field(name, Kind::kText, std::move(text));
}

// Empty text is no value: a field the image has nothing for.
ReportField TextOrAbsent(const char* name, std::string text) {
  return text.empty() ? Field(name, Kind::kAbsent) : TextField(name, std::move(text));
}

// A zero is a number and is kept; an empty optional alone makes the field absent. Members that are
// not optional are wrapped by the caller to fit.
template <typename Number>
ReportField NumberOf(const char* name, const std::optional<Number>& number) {
  if (!number) return Field(name, Kind::kAbsent);
  return Field(name, Kind::kNumber, std::to_string(*number));
}

ReportField Flag(const char* name, bool flag) {
  return Field(name, Kind::kFlag, flag ? "true" : "false");
}

ReportField Texts(const char* name, const std::vector<std::string>& texts) {
  ReportField field = Field(name, Kind::kTexts);
  // Each text is made printable here, so that a control character in a name cannot break up a list
  // whose items are separated by line ends.
  for (const std::string& text : texts) field.texts.push_back(PrintableText(text));
  return field;
}

}  // namespace

std::vector<ReportField> RecordFields(const ImageRecord& r) {
  using Volume = ImageCatalogue::Volume;
  const ImageCatalogue& c = r.catalogue;
  const std::optional<Volume>& v = c.volume;
  // Reads one numeric member of the volume, widened to 64 bits, or gives nullopt when the image
  // has no volume, so each geometry field needs no test of its own.
  const auto of = [&](auto member) {
    return v ? std::optional(static_cast<std::uint64_t>((*v).*member)) : std::nullopt;
  };
  // The path and the member name are escaped so that their bytes can be recovered; the flag beside
  // each tells a reader whether there is anything to undo.
  const EscapedBytes path = EscapeBytes(r.path);
  const EscapedBytes member = EscapeBytes(r.member);
  // This stays a list even when no sector is unreadable: empty, not absent.
  ReportField unreadable = Field("unreadable_sectors", Kind::kNumbers);
  for (const std::uint32_t sector : c.unreadableSectors) {
    unreadable.texts.push_back(std::to_string(sector));
  }
  std::vector<ReportField> fields = {
      TextField("image", r.image),
      TextField("volume_label", r.volumeLabel),
      NumberOf("files_listed", r.filesListed),
      NumberOf("names_printed", std::optional(r.namesPrinted)),
      NumberOf("labels", std::optional(r.labels)),
      Texts("names_left_off", r.namesLeftOff),
      TextOrAbsent("refusal", r.refusal),
      TextField("path", path.text),
      Flag("path_escaped", path.escaped),
      TextField("member", member.text),
      Flag("member_escaped", member.escaped),
      NumberOf("file_size", c.fileSize),
      TextOrAbsent("file_sha256", c.fileSha256),
      TextOrAbsent("sectors_sha256", c.sectorsSha256),
      TextOrAbsent("kind", c.kind),
      TextOrAbsent("container", c.container),
      NumberOf("bytes_per_sector", of(&Volume::bytesPerSector)),
      NumberOf("sectors_per_track", of(&Volume::sectorsPerTrack)),
      NumberOf("heads", of(&Volume::heads)),
      NumberOf("cylinders", of(&Volume::cylinders)),
      TextOrAbsent("fat", v ? "FAT" + std::to_string(v->fatBits) : ""),
      TextOrAbsent("oem_name", v ? v->oemName : ""),
      TextOrAbsent("serial", v && v->serial ? SerialText(*v->serial) : ""),
      TextOrAbsent("root_label", v ? v->rootLabel : ""),
      TextOrAbsent("boot_label", v ? v->bootLabel : ""),
      NumberOf("free_bytes", of(&Volume::freeBytes)),
      unreadable,
      TextOrAbsent("heading", r.heading),
      TextOrAbsent("date_printed", r.datePrinted),
      Texts("names_on_labels", r.namesOnLabels),
  };
  fields.push_back(Field("label_places", Kind::kPlaces));
  fields.back().places = &r.places;
  // Static, because the field keeps a pointer to it after this function returns.
  static const std::vector<CataloguedFile> kNoFiles;
  fields.push_back(Field("files", Kind::kFiles));
  fields.back().files = v ? &v->files : &kNoFiles;
  return fields;
}

std::vector<std::string> RecordFieldNames() {
  std::vector<std::string> names;
  // An empty record yields the full list of names. Nothing but the name, a string literal, may be
  // used in this loop, since the places pointer refers to a temporary record.
  for (const ReportField& field : RecordFields(ImageRecord{})) names.emplace_back(field.name);
  return names;
}

}  // namespace kestovar
