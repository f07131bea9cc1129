// pyrald._core's in-memory model of one case: made once from a deck, then
// run with inputs set, the interpreter lock released while the case runs,
// the results handed back as Python values and numpy arrays, no file read or
// written.
#include <pybind11/numpy.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding_parts.h"
#include "embed/case_model.h"
#include "interruptible_call.h"
#include "run/exit_status.h"

namespace pyrald_python {

using namespace pyrald;

namespace {

using Kind = TableCells::Kind;

// The columns read_table gives as text, whatever they hold.
bool text_column(std::string_view name) {
  return name == "title" || name.ends_with("_title") || name.ends_with("_code");
}

// The counting columns, integers also when a table has no rows.
bool count_column(std::string_view name) {
  for (std::string_view n : {"case", "entry", "year", "schedule_entries"})
    if (name == n) return true;
  return false;
}

// A cell written with fixed decimals (a standard measure) as the float32 its
// text reads as, as read_table gives every real.
float written_real(const TableCells::Cell& c) {
  const std::string text = c.kind == Kind::Fixed ? csv_fixed(c.number, c.decimals) : std::string();
  return c.kind == Kind::Fixed ? std::strtof(text.c_str(), nullptr) : static_cast<float>(c.number);
}

bool is_flag(const TableCells::Cell& c) { return c.kind == Kind::Text && (c.text == "true" || c.text == "false"); }

// A summary cell as a Python value: a real as the float written, a count as
// an int, true/false as a bool, text as str; an empty cell (a code printed in
// place of the figure, no economics) as None, or "" in a text column.
py::object cell_value(std::string_view column, const TableCells::Cell& c) {
  switch (c.kind) {
    case Kind::Real: return py::float_(static_cast<double>(c.real));
    case Kind::Fixed:
    case Kind::Exact: return py::float_(static_cast<double>(written_real(c)));
    case Kind::Integer: return py::int_(c.integer);
    case Kind::Text:
      if (!text_column(column) && is_flag(c)) return py::bool_(c.text == "true");
      return py::str(c.text);
    case Kind::Empty: break;
  }
  if (text_column(column)) return py::str("");
  return py::none();
}

py::dict row_dict(const TableCells& t, std::size_t row) {
  py::dict d;
  for (std::size_t c = 0; c < t.header.size(); ++c) d[py::str(std::string(t.header[c]))] = cell_value(t.header[c], t.at(row, c));
  return d;
}

// One column of rows as read_table types it: text columns as a list of str,
// true/false as bool, the counts as int64, the rest float32 (empty: NaN).
py::object column_of(const std::vector<const TableCells*>& tables, const std::vector<std::size_t>& rows,
                     std::size_t column, std::string_view name) {
  const std::size_t n = rows.size();
  // Integers by the column's name only, as read_table has them: another
  // column of whole numbers (cash_flow_sign_changes) is float32 there too.
  bool flags = n > 0, counts = count_column(name), texts = text_column(name);
  for (std::size_t i = 0; i < n; ++i) {
    if (!tables[i]) {
      flags = counts = false;
      continue;
    }
    const TableCells::Cell& c = tables[i]->at(rows[i], column);
    flags = flags && is_flag(c);
    counts = counts && c.kind == Kind::Integer;
    texts = texts || (c.kind == Kind::Text && !is_flag(c));
  }
  if (texts) {
    py::list l;
    for (std::size_t i = 0; i < n; ++i) l.append(tables[i] ? py::str(tables[i]->at(rows[i], column).text) : py::str(""));
    return l;
  }
  if (flags) {
    py::array_t<bool> a(static_cast<py::ssize_t>(n));
    auto w = a.mutable_unchecked<1>();
    for (std::size_t i = 0; i < n; ++i) w(i) = tables[i]->at(rows[i], column).text == "true";
    return a;
  }
  if (counts) {
    py::array_t<long long> a(static_cast<py::ssize_t>(n));
    auto w = a.mutable_unchecked<1>();
    for (std::size_t i = 0; i < n; ++i) w(i) = tables[i]->at(rows[i], column).integer;
    return a;
  }
  py::array_t<float> a(static_cast<py::ssize_t>(n));
  auto w = a.mutable_unchecked<1>();
  for (std::size_t i = 0; i < n; ++i) {
    const TableCells::Cell* c = tables[i] ? &tables[i]->at(rows[i], column) : nullptr;
    w(i) = !c                          ? std::numeric_limits<float>::quiet_NaN()
           : c->kind == Kind::Real     ? c->real
           : c->kind == Kind::Integer  ? static_cast<float>(c->integer)
           : c->kind == Kind::Fixed || c->kind == Kind::Exact ? written_real(*c)
                                       : std::numeric_limits<float>::quiet_NaN();
  }
  return a;
}

// (names, arrays) of one table, as read_csv hands a file's columns.
py::tuple table_columns(const TableCells& t) {
  std::vector<const TableCells*> tables(t.rows, &t);
  std::vector<std::size_t> rows(t.rows);
  for (std::size_t r = 0; r < t.rows; ++r) rows[r] = r;
  py::list names, arrays;
  for (std::size_t c = 0; c < t.header.size(); ++c) {
    names.append(py::str(std::string(t.header[c])));
    arrays.append(column_of(tables, rows, c, t.header[c]));
  }
  return py::make_tuple(names, arrays);
}

const TableCells& table_named(const ModelRun& r, const std::string& name) {
  if (name == "summary") return r.summary;
  if (name == "pattern") return r.pattern;
  if (name == "project") return r.project;
  if (name == "cashflow") return r.cashflow;
  throw std::invalid_argument("no table " + name);
}

// The inputs a model run sets, named once and used for many runs.
struct InputSet {
  std::vector<SweptInput> inputs;
};

struct BatchOutcome {
  int status = 0;
  std::string error;
  std::vector<ModelRun> runs;
};

using Results = std::vector<std::shared_ptr<ModelRun>>;

void def_model_run(py::module_& m) {
  py::class_<ModelRun, std::shared_ptr<ModelRun>>(m, "ModelRun")
      .def_property_readonly("status", [](const ModelRun& r) { return r.outcome.status; })
      .def_property_readonly("outcome", [](const ModelRun& r) { return outcome_dict(r.outcome); })
      // The error's text without its line end, "" for a run that did not fail.
      .def_property_readonly("error",
                             [](const ModelRun& r) {
                               std::string e = r.outcome.error;
                               while (!e.empty() && e.back() == '\n') e.pop_back();
                               PyObject* text = PyUnicode_DecodeUTF8(e.data(), static_cast<py::ssize_t>(e.size()), "replace");
                               if (!text) throw py::error_already_set();
                               return py::reinterpret_steal<py::str>(text);
                             })
      .def("figures", [](const ModelRun& r) { return r.summary.rows ? row_dict(r.summary, 0) : py::dict(); })
      .def("table", [](const ModelRun& r, const std::string& name) { return table_columns(table_named(r, name)); },
           py::arg("name"))
      // The table's rows as the CSV export writes them, header first.
      .def(
          "csv",
          [](const ModelRun& r, const std::string& name) {
            const TableCells& t = table_named(r, name);
            std::unique_ptr<CsvFile> f = CsvFile::create_in_memory(name + ".csv", t.header);
            for (std::size_t row = 0; row < t.rows; ++row) {
              for (std::size_t c = 0; c < t.header.size(); ++c) {
                const TableCells::Cell& cell = t.at(row, c);
                switch (cell.kind) {
                  case Kind::Real: f->real(cell.real); break;
                  case Kind::Fixed: f->fixed(cell.number, cell.decimals); break;
                  case Kind::Exact: f->exact(cell.number); break;
                  case Kind::Integer: f->integer(cell.integer); break;
                  case Kind::Text: f->text(cell.text); break;
                  case Kind::Empty: f->empty(); break;
                }
              }
              f->end_row();
            }
            return py::bytes(f->contents());
          },
          py::arg("name"));
}

// Many runs of the case, a row of values each, across jobs threads (the
// interpreter lock released, Ctrl-C stopping the batch).
Results evaluate_batch(const CaseModel& self, const InputSet& set,
                       py::array_t<float, py::array::c_style | py::array::forcecast> values, bool yearly, int jobs) {
  const std::size_t width = set.inputs.size();
  if (values.ndim() != 2 || static_cast<std::size_t>(values.shape(1)) != width)
    throw std::invalid_argument("a row of values per run, one value per input");
  const std::vector<float> flat(values.data(), values.data() + values.size());
  BatchOutcome batch = call_interruptibly([&] {
    BatchOutcome b;
    if (width == 0) {
      b.runs.assign(static_cast<std::size_t>(values.shape(0)), ModelRun{});
      for (ModelRun& r : b.runs) r = self.evaluate(set.inputs, {}, yearly);
    } else {
      b.runs = self.evaluate_many(set.inputs, flat, yearly, jobs);
    }
    for (const ModelRun& r : b.runs)
      if (r.outcome.status > 128) {
        b.status = r.outcome.status;
        b.error = r.outcome.error;
      }
    return b;
  });
  Results out;
  out.reserve(batch.runs.size());
  for (ModelRun& r : batch.runs) out.push_back(std::make_shared<ModelRun>(std::move(r)));
  return out;
}

void def_model_functions(py::module_& m);

void def_case_model(py::module_& m) {
  py::class_<InputSet, std::shared_ptr<InputSet>>(m, "ModelInputs")
      .def_property_readonly("labels", [](const InputSet& s) {
        std::vector<std::string> l;
        for (const SweptInput& i : s.inputs) l.push_back(i.label);
        return l;
      });
  py::class_<CaseModel, std::shared_ptr<CaseModel>>(m, "CaseModel")
      .def_property_readonly("number", &CaseModel::number)
      .def_property_readonly("base", [](const std::shared_ptr<CaseModel>& self) {
        return std::shared_ptr<const ModelRun>(self, &self->base());
      })
      // The names checked as --vary checks them: an error's text, or the set.
      .def_static("inputs",
                  [](const std::vector<std::string>& names) -> py::object {
                    auto set = std::make_shared<InputSet>();
                    std::string error;
                    if (!CaseModel::name_inputs(names, set->inputs, error)) return py::str(error);
                    return py::cast(set);
                  },
                  py::arg("names"))
      .def(
          "evaluate",
          [](const CaseModel& self, const InputSet& set, const std::vector<float>& values, bool yearly) {
            if (values.size() != set.inputs.size()) throw std::invalid_argument("one value per input");
            auto out = std::make_shared<ModelRun>();
            {
              py::gil_scoped_release unlocked;
              *out = self.evaluate(set.inputs, values, yearly);
            }
            return out;
          },
          py::arg("inputs"), py::arg("values"), py::arg("yearly"))
      .def("evaluate_many", &evaluate_batch, py::arg("inputs"), py::arg("values"), py::arg("yearly"),
           py::arg("jobs"));

  def_model_functions(m);
}

// The module's functions around the model: the deck's inputs, loading a
// case, the summary rows of many runs as columns.
void def_model_functions(py::module_& m) {
  // Every deck input: (name, meaning, sweepable), in deck order.
  m.def("deck_inputs", [] {
    py::list l;
    for (const DeckInput& d : deck_inputs())
      l.append(py::make_tuple(std::string(d.name), std::string(d.field->meaning), d.kind != DeckInput::Kind::Integer));
    return l;
  });

  m.def(
      "load_model",
      [](const std::string& name, const std::optional<py::bytes>& text, long number, const std::string& units) {
        const DeckSource deck = deck_source(name, text);
        UnitSystem u = UnitSystem::oilfield;
        if (!parse_unit_system(units, u)) throw py::value_error("units must be 'oilfield' or 'si'");
        auto model = std::make_shared<CaseModel>();
        const EmbeddedOutcome o = call_interruptibly([&] { return model->load(deck, number, u); });
        return py::make_tuple(o.status < 2 ? py::cast(model) : py::none(), outcome_dict(o));
      },
      py::arg("name"), py::arg("text"), py::arg("case"), py::arg("units") = "oilfield");

  // The summary rows of many runs as columns (names, arrays), a run without
  // one (an error) a row of NaN and empty texts.
  m.def("summary_columns", [](const Results& runs, const ModelRun& like) {
    const TableCells& head = like.summary;
    std::vector<const TableCells*> tables;
    std::vector<std::size_t> rows(runs.size(), 0);
    for (const auto& r : runs) tables.push_back(r->summary.rows ? &r->summary : nullptr);
    py::list names, arrays;
    for (std::size_t c = 0; c < head.header.size(); ++c) {
      names.append(py::str(std::string(head.header[c])));
      arrays.append(column_of(tables, rows, c, head.header[c]));
    }
    return py::make_tuple(names, arrays);
  });
}

}  // namespace

void def_models(py::module_& m) {
  def_model_run(m);
  def_case_model(m);
}

}  // namespace pyrald_python
