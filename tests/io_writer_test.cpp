#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

#include "io/writer.h"
#include "support/reference_editing.h"

namespace pyrald {
namespace {

Item I(int32_t v) { return {Item::Kind::Integer, v, 0, {}}; }
Item F(float v) { return {Item::Kind::Real, 0, v, {}}; }
Item A(std::string_view s) { return {Item::Kind::Text, 0, 0, s}; }

std::vector<std::string> recs(std::string_view layout, std::vector<Item> items = {}) {
  return format_records(layout, items);
}

struct RealCase {
  float value;
  int w, d;
  const char* field;
};

TEST(WriterRealEditing, RoundingSignAndLeadingZero) {
  const RealCase cases[] = {
      {0.125f, 6, 2, "  0.12"},  // exact tie: toward zero
      {2.5f, 8, 0, "      2."},
      {0.375f, 6, 2, "  0.37"},
      {1234.4f, 10, 0, "     1234."},
      {0.5f, 8, 2, "    0.50"},
      {-0.5f, 8, 2, "   -0.50"},
      {0.5f, 3, 2, ".50"},
      {-0.001f, 6, 2, "  0.00"},
      {-0.04f, 10, 1, "       0.0"},
      {-0.25f, 10, 1, "      -0.2"},
      {-0.06f, 10, 1, "      -0.1"},
      {999.96f, 5, 1, "*****"},
      {0.5f, 4, 2, "0.50"},
      {-0.5f, 4, 2, "-.50"},
      {-0.5f, 3, 2, "***"},
      {-0.001f, 4, 2, " .00"},
      {0.001f, 4, 2, "0.00"},
      {0.4f, 8, 0, "      0."},
      {0.6f, 8, 0, "      1."},
      {-0.4f, 8, 0, "      0."},
      {-0.0f, 6, 2, "  0.00"},
      {100000.0f, 10, 1, "  100000.0"},
      {1000000.0f, 10, 1, " 1000000.0"},
      {99999999.0f, 10, 1, "**********"},  // 1e8 in single precision
      {1241.2693f, 10, 1, "    1241.3"},
      {3.0f, 10, 1, "       3.0"},
      {1e30f, 15, 2, "***************"},
      {1e-30f, 10, 4, "    0.0000"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(edit_real(c.value, c.w, c.d), c.field) << c.value << " F" << c.w << "." << c.d;
}

TEST(WriterRealEditing, NonFiniteValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(edit_real(nan, 10, 1), "       NaN");
  EXPECT_EQ(edit_real(nan, 3, 1), "NaN");
  EXPECT_EQ(edit_real(nan, 2, 0), "**");
  EXPECT_EQ(edit_real(inf, 10, 1), "  Infinity");
  EXPECT_EQ(edit_real(inf, 8, 1), "Infinity");
  EXPECT_EQ(edit_real(inf, 7, 1), "    Inf");
  EXPECT_EQ(edit_real(-inf, 9, 1), "-Infinity");
  EXPECT_EQ(edit_real(-inf, 8, 1), "    -Inf");
  EXPECT_EQ(edit_real(-inf, 3, 1), "***");
}

// Every width and decimals the reports use, over random bit patterns and over
// values that sit on exact ties.
TEST(WriterRealEditing, AgreesWithExactDecimalExpansion) {
  const std::pair<int, int> fields[] = {{7, 2}, {8, 0}, {8, 1}, {8, 2}, {9, 0}, {9, 1}, {9, 4},
                                        {10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}, {11, 0},
                                        {11, 2}, {11, 3}, {15, 2}, {3, 2}, {4, 2}, {5, 1}};
  std::mt19937 rng(12345);
  for (int n = 0; n < 200000; ++n) {
    uint32_t bits = rng();
    float v;
    if (n % 2) {
      // a small magnitude, where the rounding matters
      std::memcpy(&v, &bits, 4);
      v = std::ldexp(static_cast<float>(bits % 2000000) / 1000.0f, -(int)(bits % 12)) *
          ((bits & 0x80000000u) ? -1.0f : 1.0f);
    } else {
      std::memcpy(&v, &bits, 4);
    }
    if (!std::isfinite(v)) continue;
    auto [w, d] = fields[n % std::size(fields)];
    ASSERT_EQ(edit_real(v, w, d), testing::reference_edit_real(v, w, d))
        << v << " F" << w << "." << d;
  }
  for (int k = 0; k < 4096; ++k) {  // halves of the last kept digit
    float v = (static_cast<float>(k) + 0.5f) / 4.0f;
    for (int d = 0; d <= 2; ++d)
      ASSERT_EQ(edit_real(v, 10, d), testing::reference_edit_real(v, 10, d)) << v;
  }
}

// The general editor into a blank field: what every value edited a word at a
// time must match.
std::string general_edit_real(float value, int w, int d) {
  std::string out(static_cast<std::size_t>(w), ' ');
  edit_real_into(out.data(), value, w, d);
  return out;
}

// Values at the edges of the word-at-a-time editing (edit_real goes through
// it, as a record's fields do): q = value * 10^d at its 8-digit limit, the
// exponent where values stop being edited there (2^23), up to 7 decimals and
// 8, ties, carries into a new digit, zeros and subnormals, signs, and fields
// too narrow for the value, for its sign or for a leading 0.
TEST(WriterRealEditing, WordEditingMatchesTheGeneralEditorAtItsEdges) {
  const float sub = std::numeric_limits<float>::denorm_min();
  const RealCase cases[] = {
      {999999.9375f, 12, 2, "   999999.94"},   // q = 99999994: 8 digits
      {1000000.0f, 12, 2, "  1000000.00"},    // q = 10^8: the general editor
      {-999999.9375f, 10, 2, "-999999.94"},
      {9.99999905f, 12, 7, "   9.9999990"},    // 8 digits with 7 decimals
      {10.0f, 12, 7, "  10.0000000"},
      {0.5f, 12, 8, "  0.50000000"},          // 8 decimals: the general editor
      {8388607.5f, 12, 1, "   8388607.5"},   // the largest float below 2^23
      {8388608.0f, 12, 1, "   8388608.0"},   // 2^23: the general editor
      {8388607.0f, 10, 0, "  8388607."},
      {-8388607.5f, 10, 1, "-8388607.5"},
      {-8388607.5f, 9, 1, "*********"},
      {0.5f, 8, 0, "      0."},               // exact halves: toward zero
      {1.5f, 8, 0, "      1."},
      {-2.5f, 8, 0, "     -2."},
      {1.25f, 5, 1, "  1.2"},
      {-1.25f, 5, 1, " -1.2"},
      {0.0625f, 6, 3, " 0.062"},
      {0.50000006f, 8, 0, "      1."},       // just above a half
      {0.99999994f, 4, 2, "1.00"},            // rounds up into a new digit
      {0.99999994f, 3, 2, "***"},
      {9.9999f, 4, 1, "10.0"},
      {99.99f, 4, 1, "****"},
      {-9.94f, 4, 1, "-9.9"},
      {-9.96f, 4, 1, "****"},
      {-99.5f, 4, 1, "****"},
      {0.0f, 1, 0, "."},
      {0.4f, 2, 0, "0."},
      {-0.4f, 2, 0, " ."},                    // no leading 0 beside the sign's column
      {-0.0f, 4, 2, "0.00"},
      {-0.0f, 3, 2, ".00"},
      {7.0f, 2, 0, "7."},
      {-7.0f, 2, 0, "**"},
      {-7.0f, 3, 0, "-7."},
      {sub, 10, 4, "    0.0000"},
      {-sub, 10, 4, "    0.0000"},
      {1.0e-15f, 10, 7, " 0.0000000"},
      {3.5e-13f, 10, 7, " 0.0000000"},
      {1234.5f, 15, 2, "        1234.50"},  // more than 8 columns before the point
      {-0.5f, 20, 5, "            -0.50000"},
      {-1234567.0f, 20, 2, "         -1234567.00"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(edit_real(c.value, c.w, c.d), c.field) << c.value << " F" << c.w << "." << c.d;
    EXPECT_EQ(general_edit_real(c.value, c.w, c.d), c.field) << c.value << " F" << c.w << "." << c.d;
    EXPECT_EQ(testing::reference_edit_real(c.value, c.w, c.d), c.field) << c.value << " F" << c.w << "." << c.d;
  }
  // Every field of up to 10 columns over the exponents around the limits.
  std::mt19937 rng(2024);
  for (int n = 0; n < 100000; ++n) {
    const uint32_t bits = (rng() & 0x807fffffu) | ((120u + rng() % 40u) << 23);  // 2^-7 to 2^32
    float v;
    std::memcpy(&v, &bits, 4);
    const int w = 1 + static_cast<int>(rng() % 10), d = static_cast<int>(rng() % static_cast<unsigned>(w));
    ASSERT_EQ(edit_real(v, w, d), general_edit_real(v, w, d)) << v << " F" << w << "." << d;
  }
}

TEST(WriterIntegerEditing, WidthSignAndOverflow) {
  EXPECT_EQ(edit_integer(7, 4), "   7");
  EXPECT_EQ(edit_integer(0, 3), "  0");
  EXPECT_EQ(edit_integer(-12, 3), "-12");
  EXPECT_EQ(edit_integer(-123, 3), "***");
  EXPECT_EQ(edit_integer(12345, 4), "****");
  EXPECT_EQ(edit_integer(INT32_MIN, 11), "-2147483648");
}

TEST(WriterLayout, EchoLineAndTextWidths) {
  std::string title(80, 'x');
  std::vector<Item> items{I(7)};
  for (int k = 0; k < 20; ++k) items.push_back(A(std::string_view(title).substr(4 * k, 4)));
  auto r = recs("(1X,I4,2X,20A4)", items);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], "    7  " + title);
  EXPECT_EQ(r[0].size(), 87u);

  EXPECT_EQ(recs("(A3)", {A("ABCD")}), std::vector<std::string>{"ABC"});
  EXPECT_EQ(recs("(A6)", {A("ABCD")}), std::vector<std::string>{"  ABCD"});
  EXPECT_EQ(recs("(A)", {A("ABCD")}), std::vector<std::string>{"ABCD"});
  EXPECT_EQ(recs("('it''s',2X,3HA,B)"), std::vector<std::string>{"it's  A,B"});
}

TEST(WriterLayout, RecordsSlashesAndHighWaterMark) {
  EXPECT_EQ(recs("(1H1)"), std::vector<std::string>{"1"});
  EXPECT_EQ(recs("(1X,3X)"), std::vector<std::string>{"    "});  // X moves the end of the record
  EXPECT_EQ(recs("(//2X,2HAB/)"), (std::vector<std::string>{"", "", "  AB", ""}));
  EXPECT_EQ(recs("(2X,5(1H-))"), std::vector<std::string>{"  -----"});
  EXPECT_EQ(recs("(1H1/10X,15HINPUT DECK ECHO/10X,15(1H-))"),
            (std::vector<std::string>{"1", "          INPUT DECK ECHO", "          ---------------"}));
}

TEST(WriterLayout, WriteEndsAtFirstUnusedDataDescriptor) {
  // Text after the last used descriptor is written; text after an unused one is not.
  EXPECT_EQ(recs("(3X,2HAB,F10.1,6H  FEET/3X,2HCD,F10.1,6H  PSIA)", {F(1000.0f)}),
            (std::vector<std::string>{"   AB    1000.0  FEET", "   CD"}));
  // The trailing 2X before an unused field stays in the record.
  EXPECT_EQ(recs("(1X,I3,F9.1,2X,F9.1,2X,F9.1)", std::vector<Item>{I(1), F(2.0f), F(3.0f)}),
            std::vector<std::string>{"   1      2.0        3.0  "});
}

TEST(WriterLayout, ReversionTakesLastGroupOrWholeText) {
  EXPECT_EQ(recs("(1X,I2,I2)", {I(1), I(2), I(3)}), (std::vector<std::string>{"  1 2", "  3"}));
  EXPECT_EQ(recs("(1HA,2(I2),1HB,I2)", {I(1), I(2), I(3), I(4), I(5)}),
            (std::vector<std::string>{"A 1 2B 3", " 4 5B"}));
}

TEST(WriterLayout, CodingErrorsFailLoudly) {
  for (const char* bad : {"(E10.3)", "(I4", "I4)", "(F10)", "(1X,,I2)", "(2(3(I2)))", "(5HABC)",
                          "(0X)", "(F3.3)", "(I0)", "(2())"}) {
    EXPECT_THROW(parse_layout(bad), std::logic_error) << bad;
  }
  EXPECT_THROW(recs("(1HA)", {I(1)}), std::logic_error);     // items but no data descriptor
  EXPECT_THROW(recs("(I4)", {F(1.0f)}), std::logic_error);   // kind mismatch
  EXPECT_THROW(recs("(I2,3(1H-))", {I(1), I(2)}), std::logic_error);  // reverted part has no data
}

// The records of a write and the refusal that ended it, with the layout
// compiled into slots or walked operation by operation.
std::pair<std::vector<std::string>, std::string> write_with(std::shared_ptr<const Layout> layout,
                                                            const std::vector<Item>& items) {
  std::vector<std::string> out;
  std::string refusal;
  Statement st(std::move(layout), [&out](std::string_view r) { out.emplace_back(r); });
  try {
    for (const Item& it : items) st.put(it);
    st.finish();
  } catch (const std::logic_error& e) {
    refusal = e.what();
  }
  return {out, refusal};
}

TEST(WriterLayout, CompiledSlotsWriteWhatTheWalkWrites) {
  struct Case {
    const char* layout;
    std::vector<Item> items;
    bool compiles;
  };
  const std::vector<Case> cases{
      {"(1X,F8.2,F10.4,2X,'AB',I3/3X,2HCD,F10.1,6H  PSIA)", {F(1.5f), F(-2.25f), I(7), F(1e3f), F(4.0f)}, true},
      {"(1HA,2(I2,1H;),1HB,I2,3X)", {I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8)}, true},
      {"(1H0,24HUNDISCOUNTED MEAN VALUES/1X,24(1H-),15X,10I8)", {I(1), I(2), I(3)}, true},
      {"(1X,I2,I2)", {I(1), I(2), I(3), I(4), I(5)}, true},
      {"(//2X,2HAB/,2X)", {}, true},
      {"(A,/1X,A2)", {A("ABCD"), A("EF"), A("GHIJ")}, true},  // plain A ends its record
      {"(1X,A,1HZ)", {A("ABCD"), A("E")}, false},              // a column after a plain A
      {"(1HA)", {I(1)}, true},                                 // no data descriptor
      {"(I2,3(1H-))", {I(1), I(2)}, true},                     // the part taken again has no data
      {"(I4)", {F(1.0f)}, true},                               // kind mismatch
      {"(1X,I4,F6.1)", {I(1), I(2)}, true},
      // X before a text or a field, and X before a field the write ends at
      {"(2X,'AB',3X,F5.1,2X,F5.1,4X/1X,F5.1)", {F(1.0f)}, true},
      {"(2X,'AB',3X,F5.1,2X,F5.1,4X/1X,F5.1)", {F(1.0f), F(2.0f)}, true},
      {"(2X,'AB',3X,F5.1,2X,F5.1,4X/1X,F5.1)", {F(1.0f), F(2.0f), F(3.0f), F(4.0f)}, true},
      {"(1X,1000(1H-),F30.2)", {F(1.0f)}, false},              // wider than the widest record
      {"(1X,A2000)", {A("X")}, false},
      {"(1X,9000(I1))", {I(1), I(2)}, false},                  // too large to unroll
  };
  for (const Case& c : cases) {
    auto compiled = parse_layout(c.layout);
    EXPECT_EQ(compiled->compiled != nullptr, c.compiles) << c.layout;
    auto walked = std::make_shared<Layout>(*compiled);
    walked->compiled = nullptr;
    EXPECT_EQ(write_with(compiled, c.items), write_with(walked, c.items)) << c.layout;
  }
}

TEST(WriterUnits, WritesThroughOneWriterKeepTheirRecords) {
  Units units;
  units.report = OutputUnit::in_memory("report", true);
  units.console_out = OutputUnit::in_memory("console", false);
  Writer w(units);
  w.write(kReportUnit, "(1H1,5HTITLE)");
  // A write refused half-way leaves nothing behind for the next record.
  EXPECT_THROW(w.write(kReportUnit, "(1X,7HPARTIAL,I4)", 1.5f), std::logic_error);
  w.write(kReportUnit, "(12X)");
  w.write(kReportUnit, "(1X,I4,2X,F6.2)", int32_t{42}, 0.125f);
  w.write(kConsoleOut, "(A)", "PROMPT");
  EXPECT_EQ(units.report->contents(), "\f\rTITLE\r\n           \r\n  42    0.12");
  EXPECT_EQ(units.console_out->contents(), "PROMPT\r\n");
}

TEST(WriterUnits, AnArrayPutInOneCallWritesWhatItsElementsWrite) {
  const float v[7] = {1.5f, -2.25f, NAN, 1e9f, 0.004f, INFINITY, 7.0f};
  Units units;
  units.report = OutputUnit::in_memory("report", false);
  Writer w(units);
  // Runs of F fields broken by text, X, /, an integer field and a new pass.
  w.write(kReportUnit, "(1X,3F8.2,2HAB,F6.1/2(F9.3,1X))", std::span<const float>(v, 7));
  w.write(kReportUnit, "(1X,F8.2,I3,F8.2)", std::span<const float>(v, 1), int32_t{5}, std::span<const float>(v + 1, 1));
  w.write(kReportUnit, "(F6.1)", std::span<const float>(v, 0));
  w.write(kReportUnit, "(F7.2)", std::span<const float>(v, 3));
  EXPECT_THROW(w.write(kReportUnit, "(1X,F8.2,I3)", std::span<const float>(v, 2)), std::logic_error);
  const std::string whole = units.report->contents();
  const long non_finite = units.report->non_finite();

  units.report = OutputUnit::in_memory("report", false);
  w.write(kReportUnit, "(1X,3F8.2,2HAB,F6.1/2(F9.3,1X))", v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  w.write(kReportUnit, "(1X,F8.2,I3,F8.2)", v[0], int32_t{5}, v[1]);
  w.write(kReportUnit, "(F6.1)");
  w.write(kReportUnit, "(F7.2)", v[0], v[1], v[2]);
  EXPECT_THROW(w.write(kReportUnit, "(1X,F8.2,I3)", v[0], v[1]), std::logic_error);
  EXPECT_EQ(whole, units.report->contents());
  EXPECT_EQ(non_finite, units.report->non_finite());
  EXPECT_EQ(non_finite, 3);
}

// A real field is written in whole words that may reach past it with
// blanks: fields side by side, text after them, a narrow field between wide
// ones and a field at the end of the widest record keep every column as
// each field alone edits it.
TEST(WriterUnits, RealFieldsWrittenInWordsLeaveTheirNeighboursAlone) {
  Units units;
  units.report = OutputUnit::in_memory("report", false);
  Writer w(units);
  const float v[] = {-0.5f, 7.25f, 0.4f, 1e9f, -123456.78f, 0.125f, 99.999f};
  w.write(kReportUnit, "(F4.2,F3.2,F1.0,F2.0,F12.2,F4.2,F5.1,'|',F2.0,'|')", v[0], v[1], v[2], v[3], v[4], v[5],
          v[6], v[2]);
  w.write(kReportUnit, "(1014X,F10.1)", v[4]);
  w.write(kReportUnit, "(A3)", "END");
  EXPECT_EQ(units.report->contents(),
            "-.50***." + general_edit_real(1e9f, 2, 0) + general_edit_real(-123456.78f, 12, 2) + "0.12" +
                "100.0|0.|\r\n" + std::string(1014, ' ') + " -123456.8\r\nEND\r\n");
}

TEST(WriterUnits, WordsPutInOneCallWriteWhatTheirWordsWrite) {
  char text[80];
  for (int k = 0; k < 80; ++k) text[k] = static_cast<char>(k % 7 == 3 ? ' ' : 'A' + k % 26);
  const std::string_view t(text, 80);
  // Runs of A4 fields; fields narrower and wider than a word; a plain A; runs
  // broken by text, X, /, an integer field and a new pass; a group repeated;
  // a layout walked item by item (repeats in the thousands); a layout that
  // refuses the words.
  auto write_all = [&](Writer& w, bool in_one_call) {
    auto put = [&](LayoutText layout) {
      if (in_one_call) {
        w.write(kReportUnit, layout, int32_t{7}, words(text));
        return;
      }
      w.write(kReportUnit, layout, int32_t{7}, t.substr(0, 4), t.substr(4, 4), t.substr(8, 4), t.substr(12, 4),
              t.substr(16, 4), t.substr(20, 4), t.substr(24, 4), t.substr(28, 4), t.substr(32, 4), t.substr(36, 4),
              t.substr(40, 4), t.substr(44, 4), t.substr(48, 4), t.substr(52, 4), t.substr(56, 4), t.substr(60, 4),
              t.substr(64, 4), t.substr(68, 4), t.substr(72, 4), t.substr(76, 4));
    };
    put("(1X,I4,2X,20A4)");
    put("(I2,1X,5A4,2HAB,5A2/3X,10A6)");
    put("(I3,4(A4,1X))");
    put("(I3,3A4,2X,7A4,1X,3A4/7A4)");
    put("(I1,A4,19A4)");
    put("(I3,1X,19A4,A)");
    put("(I4,5000A4)");
    EXPECT_THROW(put("(I4,3A4,F6.2)"), std::logic_error);
  };
  Units units;
  units.report = OutputUnit::in_memory("report", false);
  Writer w(units);
  write_all(w, true);
  const std::string in_one_call = units.report->contents();
  units.report = OutputUnit::in_memory("report", false);
  write_all(w, false);
  EXPECT_EQ(in_one_call, units.report->contents());
  EXPECT_NE(in_one_call.find("   7  ABC EFGHIJ L"), std::string::npos);
}

// A recording unit keeps its records as the bytes of their file: put to a
// file, with or without carriage control, they give the bytes and the record
// count that putting them one by one gives, also across the file's blocks
// (records filling several, one longer than a block, empty ones, cases of
// every size); used again, it gives back the new records only.
TEST(WriterUnits, ARecordingUnitGivesBackItsRecordsAsPutOneByOne) {
  for (const bool carriage_control : {false, true}) {
    SCOPED_TRACE(carriage_control ? "report" : "plot file");
    auto direct = OutputUnit::in_memory("direct", carriage_control);
    auto replayed = OutputUnit::in_memory("replayed", carriage_control);
    auto recording = OutputUnit::recording("case", carriage_control);
    const char controls[] = {' ', '1', '0', '+', 'x'};
    for (int k = 0; k < 6000; ++k) {
      std::string rec(static_cast<std::size_t>(k % 131), static_cast<char>('a' + k % 26));
      if (!rec.empty()) rec[0] = controls[k % 5];
      if (k == 1500) rec.assign(300000, 'h');
      direct->put_record(rec);
      recording->put_record(rec);
      if (k % (1 + k % 97) == 0) replayed->replay_records_of(*recording);  // cases of every size
    }
    replayed->replay_records_of(*recording);
    EXPECT_EQ(replayed->records(), direct->records());
    EXPECT_EQ(replayed->contents(), direct->contents());
    replayed->replay_records_of(*recording);  // replayed records are forgotten
    EXPECT_EQ(replayed->records(), direct->records());

    auto again = OutputUnit::in_memory("again", carriage_control);
    recording->put_record(" AGAIN");
    recording->record_again();
    recording->put_record(" ONE");
    recording->put_record("");
    again->replay_records_of(*recording);
    EXPECT_EQ(again->contents(), carriage_control ? "\r\nONE\r\n" : " ONE\r\n\r\n");
  }
  // Records kept for a report never go to a unit without carriage control.
  auto plot = OutputUnit::in_memory("plot file", false);
  auto report_records = OutputUnit::recording("report file", true);
  EXPECT_THROW(plot->replay_records_of(*report_records), std::logic_error);
}

TEST(WriterUnits, RecordsCrossingBlockBoundariesComeOutWholeAndInOrder) {
  auto unit = OutputUnit::in_memory("report", true);
  std::string expected;
  for (int k = 0; k < 20000; ++k) {
    std::string rec(static_cast<std::size_t>(1 + k % 131), static_cast<char>('a' + k % 26));
    rec[0] = ' ';
    unit->put_record(rec);
    expected.append("\r\n").append(rec, 1);
  }
  std::string huge(600001, 'h');  // wider than a block
  huge[0] = ' ';
  unit->put_record(huge);
  unit->put_record("1");
  expected.append("\r\n").append(huge, 1).append("\f\r");
  EXPECT_EQ(unit->contents(), expected);
  unit->close();
  EXPECT_EQ(unit->contents(), expected + "\r\n");
}

}  // namespace
}  // namespace pyrald
