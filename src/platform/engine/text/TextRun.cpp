// Bidirectional levels (ubidi), scripts (uscript) and likely languages (ICU locale data).
#include "platform/engine/text/TextRun.hpp"

#include <unicode/ubidi.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <string>

namespace brenvale {

namespace {

struct BidiDeleter {
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// UTF-16 of the line and, for each UTF-16 unit, the code point it belongs to.
struct Utf16Line {
  std::u16string text;
  std::vector<std::size_t> code_point;
  std::size_t to_code_point(int32_t unit) const {
    return static_cast<std::size_t>(unit) < code_point.size() ? code_point[unit]
                                                              : code_point.size();
  }
};

Utf16Line to_utf16(std::u32string_view line) {
  Utf16Line out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    UChar units[U16_MAX_LENGTH];
    int32_t n = 0;
    UBool error = false;
    U16_APPEND(units, n, U16_MAX_LENGTH, static_cast<UChar32>(line[i]), error);
    if (error) units[0] = 0xFFFD, n = 1;
    out.text.append(reinterpret_cast<const char16_t*>(units), n);
    out.code_point.insert(out.code_point.end(), n, i);
  }
  out.code_point.push_back(line.size());
  return out;
}

bool is_real_script(UScriptCode s) {
  return s != USCRIPT_COMMON && s != USCRIPT_INHERITED && s != USCRIPT_INVALID_CODE;
}

// Each code point's script; common ones (spaces, digits, marks) take their neighbour's,
// the one before them, or after them at the start of the line.
std::vector<UScriptCode> resolved_scripts(std::u32string_view line) {
  std::vector<UScriptCode> out(line.size(), USCRIPT_COMMON);
  UErrorCode e = U_ZERO_ERROR;
  for (std::size_t i = 0; i < line.size(); ++i) {
    UScriptCode s = uscript_getScript(static_cast<UChar32>(line[i]), &e);
    out[i] = U_SUCCESS(e) ? s : USCRIPT_COMMON;
    e = U_ZERO_ERROR;
  }
  auto first = std::find_if(out.begin(), out.end(), is_real_script);
  UScriptCode current = first == out.end() ? USCRIPT_COMMON : *first;
  for (UScriptCode& s : out) {
    if (is_real_script(s))
      current = s;
    else
      s = current;
  }
  return out;
}

// The language a script is most likely written in ("Hebr" gives "he"); empty for none.
std::string likely_language(UScriptCode script) {
  if (!is_real_script(script)) return {};
  std::string tag = std::string("und_") + uscript_getShortName(script);
  char full[ULOC_FULLNAME_CAPACITY] = {};
  char language[ULOC_LANG_CAPACITY] = {};
  UErrorCode e = U_ZERO_ERROR;
  uloc_addLikelySubtags(tag.c_str(), full, sizeof full, &e);
  uloc_getLanguage(full, language, sizeof language, &e);
  if (U_FAILURE(e) || std::string_view(language) == "und") return {};
  return language;
}

// Cuts the direction run [begin, end) where the script or the material changes.
void cut_run(std::size_t begin, std::size_t end, bool rtl, const std::vector<UScriptCode>& scripts,
             std::span<const int> materials, std::vector<TextRun>& out) {
  std::vector<TextRun> pieces;
  for (std::size_t i = begin; i < end;) {
    std::size_t j = i + 1;
    while (j < end && scripts[j] == scripts[i] && materials[j] == materials[i]) ++j;
    pieces.push_back(
        {i, j, materials[i], {rtl, uscript_getShortName(scripts[i]), likely_language(scripts[i])}});
    i = j;
  }
  // Right to left: the logically first piece stands rightmost.
  if (rtl) std::reverse(pieces.begin(), pieces.end());
  out.insert(out.end(), pieces.begin(), pieces.end());
}

}  // namespace

std::vector<TextRun> line_runs(std::u32string_view line, std::span<const int> materials) {
  std::vector<TextRun> out;
  if (line.empty()) return out;
  const std::vector<UScriptCode> scripts = resolved_scripts(line);
  const Utf16Line u16 = to_utf16(line);
  UErrorCode e = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_open());
  ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(u16.text.data()),
                static_cast<int32_t>(u16.text.size()), UBIDI_DEFAULT_LTR, nullptr, &e);
  int32_t count = U_SUCCESS(e) ? ubidi_countRuns(bidi.get(), &e) : 0;
  if (U_FAILURE(e) || count <= 0) {
    // Without levels the line still draws, left to right.
    cut_run(0, line.size(), false, scripts, materials, out);
    return out;
  }
  for (int32_t r = 0; r < count; ++r) {
    int32_t start = 0, length = 0;
    UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), r, &start, &length);
    cut_run(u16.to_code_point(start), u16.to_code_point(start + length), dir == UBIDI_RTL, scripts,
            materials, out);
  }
  return out;
}

}  // namespace brenvale
