/*
 * Escapes in one pass over what PrintableText returns, so the ampersand of a reference is not
 * escaped again: "<" gives "&lt;", not "&amp;lt;".
 */
#include "batch/markup_text.h"

#include "batch/report_text.h"

namespace kestovar {

std::string MarkupText(std::string_view utf8) {
  std::string text;
  for (const char c : PrintableText(utf8)) {
    switch (c) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      case '\'':
        text += "&#39;";
        break;
      default:
        text += c;
    }
  }
  return text;
}

}  // namespace kestovar
