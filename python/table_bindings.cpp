// pyrald._core's reading of the CSV tables the program writes into numpy
// arrays, every real read as the float the program wrote.
#include <pybind11/numpy.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding_parts.h"
#include "csv_columns.h"

namespace pyrald_python {

using namespace pyrald;

namespace {

py::object column_array(CsvColumn& c) {
  switch (c.kind) {
    // The cast reads each element of flags as one bool, so flags must hold bytes of 0 or 1. As in
    // the two cases below, array_t is given no owner and so copies the data, which the caller's
    // local vector soon frees.
    case CsvColumn::Kind::Boolean: return py::array_t<bool>(static_cast<py::ssize_t>(c.flags.size()),
                                                             reinterpret_cast<const bool*>(c.flags.data()));
    case CsvColumn::Kind::Integer: return py::array_t<long long>(static_cast<py::ssize_t>(c.integers.size()),
                                                                  c.integers.data());
    case CsvColumn::Kind::Real: return py::array_t<float>(static_cast<py::ssize_t>(c.reals.size()), c.reals.data());
    case CsvColumn::Kind::Text: break;
  }
  py::list texts;
  for (const std::string& s : c.texts) texts.append(py::str(s));
  return texts;
}

void def_read_csv(py::module_& m) {
  m.def(
      "read_csv",
      [](const std::string& path) {
        std::vector<CsvColumn> columns;
        std::string error;
        bool ok;
        {
          // Other Python threads run while the file is read. The block must touch no Python
          // object, and the lock is held again at its closing brace, before the throw and the
          // lists below.
          py::gil_scoped_release unlocked;
          ok = read_csv_columns(path, columns, error);
        }
        if (!ok) throw std::runtime_error(error);
        py::list names, arrays;
        // Both lists grow together, so names[i] belongs to arrays[i].
        for (CsvColumn& c : columns) {
          names.append(py::str(c.name));
          arrays.append(column_array(c));
        }
        return py::make_tuple(names, arrays);
      },
      py::arg("path"));
}

}  // namespace

void def_tables(py::module_& m) { def_read_csv(m); }

}  // namespace pyrald_python
