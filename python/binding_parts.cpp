// The outcome dicts and the deck sources of pyrald._core.
#include "binding_parts.h"

namespace pyrald_python {

using namespace pyrald;

DeckSource deck_source(const std::string& name, const std::optional<py::bytes>& text) {
  DeckSource d;
  d.name = name;
  // None skips this, leaving d.text as DeckSource starts it; empty bytes are still assigned, as an
  // empty text.
  if (text) d.text = std::string(*text);
  return d;
}

// Copies names and bytes into plain C++ strings, order and duplicates kept, so the result holds no
// Python object.
PartBytes part_bytes(const std::vector<std::pair<std::string, py::bytes>>& given) {
  PartBytes parts;
  for (const auto& [name, bytes] : given) parts.emplace_back(name, std::string(bytes));
  return parts;
}

void put_problem(py::dict& d, const Problem& p) {
  // As bytes, since pybind11 decodes a std::string as UTF-8 and throws where it is not valid.
  d["file"] = py::bytes(p.file);
  d["record"] = p.record;
  d["problem"] = py::bytes(p.problem);
  d["text"] = py::bytes(p.text);
}

// Sets every key whatever the status; convert_deck adds its "deck" to the dict returned.
py::dict outcome_dict(const EmbeddedOutcome& o) {
  py::dict d;
  d["status"] = o.status;
  d["warnings"] = py::bytes(o.warnings);
  d["error"] = py::bytes(o.error);
  put_problem(d, o.problem);
  d["message"] = py::bytes(o.message);
  return d;
}

}  // namespace pyrald_python
