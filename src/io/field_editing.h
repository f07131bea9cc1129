// Iw, Fw.d and Aw editing of single values. The *_into forms edit into w
// columns at out that are blank already (the record buffer's), writing only
// the characters that are not blanks; the string forms are for tests and tools.
// A field of a record being built is edited by edit_real_into_record
// (io/real_field_in_record.h), which hands every value it does not edit itself
// to edit_real_into; edit_real, the string form, is there too.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pyrald {

void edit_integer_into(char* out, int32_t value, int w);    // Iw
void edit_real_into(char* out, float value, int w, int d);  // Fw.d, ties toward zero
void edit_text_into(char* out, std::string_view s, int w);  // Aw, w >= 0

std::string edit_integer(int32_t value, int w);
std::string edit_text(std::string_view s, int w);  // w < 0: plain A

}  // namespace pyrald
