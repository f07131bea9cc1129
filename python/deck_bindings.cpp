// pyrald._core's decks as values: a deck's text in its other form (cards to
// keywords and back), the way the command line's --to-keywords and
// --to-cards write it, and the fields each record declares.
#include <string>

#include "binding_parts.h"
#include "records/keyword_deck.h"
#include "run/exit_status.h"

namespace pyrald_python {

using namespace pyrald;

namespace {

// {outcome..., "deck": the text}: keywords_in says which form 'text' is in,
// keywords_out which to write.
py::dict convert_deck(const std::string& name, const py::bytes& text, bool keywords_in, bool keywords_out) {
  EmbeddedOutcome out;
  std::string written;
  const std::string given = text;
  try {
    const ValueDeck deck = keywords_in ? read_keyword_deck(name, given) : read_card_deck(name, given);
    written = keywords_out ? write_keyword_deck(deck) : write_card_deck(deck);
  } catch (const FatalError& e) {
    out.status = kExitFatal;
    out.error = e.what();
    out.problem = e.parts();
  }
  py::dict d = outcome_dict(out);
  d["deck"] = py::bytes(written);
  return d;
}

// [(table, field, "whole" | "real" | "list", a record given a number of times), ...] in deck order.
py::list deck_fields() {
  py::list fields;
  for (const RecordDecl& r : deck_records())
    for (const FieldDecl& f : r.fields) {
      const char* kind = f.type == FieldType::Integer ? "whole" : f.type == FieldType::YearList ? "list" : "real";
      fields.append(py::make_tuple(keyword_table_name(r), f.name, kind, r.held.when == Presence::When::Count));
    }
  return fields;
}

}  // namespace

void def_decks(py::module_& m) {
  m.def("convert_deck", &convert_deck, py::arg("name"), py::arg("text"), py::arg("keywords_in"),
        py::arg("keywords_out"));
  m.def("deck_fields", &deck_fields);
}

}  // namespace pyrald_python
