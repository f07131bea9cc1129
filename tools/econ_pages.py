"""The economic analysis's report pages, printed a second time for
tools/econ_crosscheck.py: the mean-value table and the rate-of-return trace
(print option above 1), the yearly blocks, the undiscounted totals and the
cash-flow table (print option above 0), then the banner, the economic title
and the three summary blocks. The values come from tools/econ_reference.f90
(its MEAN, TRACE and P_ lines); the layout texts are the reports' own.

The layout texts here are copies: a change of a report layout changes them
together with the program's texts in src/econ_analysis (mean_value_table.cpp,
dcfror.cpp, yearly_tables.cpp, econ_report.cpp) and src/io/title.cpp (the
banner, also copied in tools/econ_input_reference.f90); the first records of
the analysis that split a report are in tools/crosscheck_common.py
(ANALYSIS_STARTS) and tests/econ_golden_test.cpp."""
from fortran_format import records, report_bytes

MEAN_TABLE = (
    "(1H1,35X,19HPROJECT MEAN VALUES/36X,19(1H-)/)",
    "(2X,4H    ,10H  TANGIBLE,10H  INTANGBL,10H     OIL  ,10H   FIXED  ,10H  VARIABLE,10H   DRIVER ,10H     WELL ,"
    "10H    WATER /2X,4H    ,10H   CAPITAL,10H   CAPITAL,10H    PRICE ,10H  OPN COST,10H  OPN COST,10H  OPN COST,"
    "10H  WORKOVER,10H  TREATING/2X,4HYEAR,10H    $/YR  ,10H    $/YR  ,10H    $/BBL ,10H    $/YR  ,10H    $/BBL ,"
    "10H   $/KWHR ,10H    $/YR  ,10H    $/BBL /2X,4H----,4(10H  --------),2(10H  --------),2(10H  --------))")
MEAN_ROW = "(2X,I3,1X,2F10.0,F10.2,F10.0,2F10.3,F10.0,F10.3)"
TRACE_HEAD = ("(1H0//2X,16HDCFROR ITERATION/2X,16(1H-)/6X,3H   ,5X,4H OLD,5X,5HDCFAT,6X,4H NEW/6X,3HITR,5X,4HRATE,5X,"
              "5H $MM ,6X,4HRATE,6X,6HDCFATP/6X,3H---,5X,4H----,5X,5H-----,6X,4H----,6X,6H------)")
TRACE_ROW = "(3X,I5,F10.4,F10.2,F10.4,2X,F10.3)"

SEPARATOR = "(42X,10(2X,2A3))"
ROWS = [  # (layout text, field, only with a loan); a separator row has no field
    ("(2X,40HYEAR ENDING ............................,10F8.0)", 'YEARS', 0), (SEPARATOR, None, 0),
    ("(2X,40HGROSS OIL PRODUCTION, MBBL .............,10F8.1)", 'OILPRD', 0),
    ("(2X,40HWASTE GAS PRODUCTION, MMSCF ............,10F8.0)", 'PGAS', 0),
    ("(2X,40HANNUAL WATER PRODUCTION, MBBL ..........,10F8.0)", 'WATPRD', 0),
    ("(2X,40HANNUAL AIR INJECTED, MMSCF .............,10F8.0)", 'AIRINJ', 0),
    ("(2X,40HOIL PRODUCTION RATE, BBL/D .............,10F8.0)", 'OILDAY', 0),
    ("(2X,40HGAS PRODUCTION RATE, MSCF/D ............,10F8.0)", 'GASDAY', 0),
    ("(2X,40HWATER PRODUCTION RATE, BBL/D ...........,10F8.0)", 'WTRDAY', 0),
    ("(2X,40HAIR INJECTION RATE, MSCF/D .............,10F8.0)", 'AIRDAY', 0), (SEPARATOR, None, 0),
    ("(2X,40HNET OIL SOLD (LESS ROYALTY), MBBL ......,10F8.1)", 'NETOIL', 0),
    ("(2X,40HMEAN PRICE OF OIL, $/BBL ...............,10F8.2)", 'OILPRC', 0),
    ("(2X,40HANNUAL GROSS OIL SALES, MM$ ............,10F8.2)", 'OILSAL', 0),
    ("(2X,40HANNUAL ROYALTY,  MM$ ...................,10F8.2)", 'ROYLTY', 0),
    ("(2X,40HANNUAL NET SALES, MM$ ..................,10F8.2)", 'NETSAL', 0), (SEPARATOR, None, 0),
    ("(2X,40HANNUAL SEVERANCE TAX,  MM$ .............,10F8.2)", 'SEVTAX', 0),
    ("(2X,40HANNUAL FIXED OPERATING COST,  MM$ ......,10F8.2)", 'FIXCST', 0),
    ("(2X,40HANNUAL VARIABLE OPERATING COST, MM$ ....,10F8.2)", 'VARCST', 0),
    ("(2X,40HANNUAL ELECTRIC DRIVER OP COST, MM$ ....,10F8.2)", 'DRVCST', 0),
    ("(2X,40HANNUAL COMPR MAINT AND LABOR COST, MM$ .,10F8.2)", 'CMPCST', 0),
    ("(2X,40HANNUAL TECHNICIAN AND INST COST, MM$ ...,10F8.2)", 'TECCST', 0),
    ("(2X,40HANNUAL WELL WORKOVER COST, MM$ .........,10F8.2)", 'WOVCST', 0),
    ("(2X,40HANNUAL PROD WATER TREATING COST, MM$ ...,10F8.2)", 'WTRCST', 0),
    ("(2X,40HANNUAL PROD WATER DISPOSAL COST, MM$ ...,10F8.2)", 'DSPCST', 0),
    ("(2X,40HANNUAL OVERHEAD, MM$ ...................,10F8.2)", 'OVHCST', 0),
    ("(2X,40HANNUAL TOTAL OPERATING COST,  MM$ ......,10F8.2)", 'TOTOPC', 0),
    ("(2X,40HANNUAL NET OPERATING INCOME,  MM$ ......,10F8.2)", 'NETOPI', 0),
    ("(2X,40HCUM NET OPERATING INCOME,  MM$ .........,10F8.2)", 'CUMNOI', 0),
    ("(2X,40HANNUAL WORKING CAPITAL, MM$ ............,10F8.2)", 'WRKCAP', 0),
    ("(2X,40HANNUAL TANGIBLE CAPITAL , MM$ ..........,10F8.2)", 'TANCAP', 0),
    ("(2X,40HANNUAL INTANGIBLE CAPITAL, MM$ .........,10F8.2)", 'INTCAP', 0),
    ("(2X,40HANNUAL DEBT INTEREST COST, MM$ .........,10F8.2)", 'DBTINT', 1),
    ("(2X,40HANNUAL NET BORROWING, MM$ ..............,10F8.2)", 'BORROW', 1),
    ("(2X,40HANNUAL PRINCIPAL REPAYMENT, MM$ ........,10F8.2)", 'PRNPAY', 1),
    ("(2X,40HANNUAL UNAMORTIZED LOAN, MM$ ...........,10F8.2)", 'UNAMRT', 1),
    ("(2X,40HCUM CASH FLOW BEFORE TAXES, MM$ ........,10F8.2)", 'CUMBTC', 0), (SEPARATOR, None, 0),
    ("(2X,40HBASE PRICE OF OIL FOR WPT, $/BBL .......,10F8.2)", 'WPTBY', 0),
    ("(2X,40HANNUAL WINDFALL PRICE DIFF, $/BBL ......,10F8.2)", 'WPTDIF', 0),
    ("(2X,40HANNUAL NET INCOME LIMIT PRICE, $/BBL ...,10F8.2)", 'NILPRC', 0),
    ("(2X,40HANNUAL WINDFALL EXCISE TAX,  MM$ .......,10F8.2)", 'WPTAX', 0),
    ("(2X,40HANNUAL STATE INCOME TAX,  MM$ ..........,10F8.2)", 'STATAX', 0),
    ("(2X,40HANNUAL INTANGIBLES AND DEPR,  MM$ ......,10F8.2)", 'INTDEP', 0),
    ("(2X,40HANNUAL INVESTMENT TAX CREDIT, MM$ ......,10F8.2)", 'TAXCRD', 0),
    ("(2X,40HANNUAL NET TAXABLE INCOME,  MM$ ........,10F8.2)", 'TAXINC', 0),
    ("(2X,40HANNUAL FEDERAL INCOME TAX,  MM$ ........,10F8.2)", 'FEDTAX', 0),
    ("(2X,40HANNUAL AFTER TAX CASH FLOW,  MM$ .......,10F8.2)", 'ATCF', 0),
    ("(2X,40HCUM CASH FLOW AFTER TAXES, MM$ .........,10F8.2)", 'CUMATC', 0),
]
BLOCK_HEAD = ("(60X,49HECONOMIC ANALYSIS OF AN INSITU COMBUSTION PROJECT/60X,49(1H-))",
              "(1H0,24HUNDISCOUNTED MEAN VALUES/1X,24(1H-),15X,10I8)")


def line(label, w, d, unit):
    return "5X,40H%s,F%d.%d,8H%s" % (label, w, d, unit)


MM, YEARS = "  MM$   ", "  YEARS "
UNDISCOUNTED = (
    "(/4X,25HUNDISCOUNTED MEAN RESULTS/4X,25(1H-)/" + "/".join(
        [line("PROJECT ECONOMIC LIFE ..................", 10, 1, YEARS)] + [line(t, 10, 3, MM) for t in (
            "TOTAL GROSS SALES ......................", "TOTAL NET SALES ........................",
            "TOTAL SEVERANCE TAX ....................", "TOTAL FIXED OPERATING COST .............",
            "TOTAL VARIABLE OPERATING COST ..........", "TOTAL ELECTRIC DRIVER OP COST ..........",
            "TOTAL COMPR MAINT AND LABOR COST .......", "TOTAL TECHNICIAN AND INSTR COST ........",
            "TOTAL WELL WORKOVER COST ...............", "TOTAL PROD WATER TREATING COST .........",
            "TOTAL PROD WATER DISPOSAL COST .........")]) + ")",
    "(" + "/".join(line(t, 10, 3, MM) for t in (
        "TOTAL OVERHEAD .........................", "TOTAL OPERATING COST ...................",
        "TOTAL WORKING CAPITAL ..................", "TOTAL TANGIBLE CAPITAL .................",
        "TOTAL INTANGIBLE CAPITAL ...............", "TOTAL CAPITAL INVESTMENT ...............",
        "TOTAL DEBT INTEREST EXPENSE ............", "TOTAL PROJECT EXPENSE ..................",
        "TOTAL CASH FLOW BEFORE TAX .............", "TOTAL WINDFALL EXCISE TAX ..............",
        "TOTAL STATE INCOME TAX .................", "TOTAL FEDERAL INCOME TAX ...............",
        "TOTAL AFTER TAX PROFIT .................", "TOTAL LOAN AMOUNT ......................")) + ")")
CASH_FLOW_HEAD = (
    "(1H0/10X,50HECONOMIC ANALYSIS OF AN INSITU COMBUSTION PROJECT /10X,47(1H-))",
    "(1H0,15X,6HPRESNT,21X,20HMEAN VALUE CASH FLOW/11X,6X,5HVALUE,10X,16HBEFORE TAX (MM$),8X,5X,16HAFTER TAX (MM$) /"
    "7X,4HYEAR,5X,6HFACTOR,4X,6HANNUAL,3X,7HCONST $,3X,7HDISCNTD,4X,6HANNUAL,3X,7HCONST $,3X,7HDISCNTD/7X,4H----,5X,"
    "6H------,4X,6H------,3X,7H-------,3X,7H-------,4X,6H------,3X,7H-------,3X,7H-------)")
CASH_FLOW_ROW = "(2X,I2,F8.0,F10.4,7F10.2)"
BANNER = ("(1H1/2X,42H******************************************/2X,42H*                                        */"
          "2X,42H*      QUORVEL                           */2X,42H*  PYRALD                                */"
          "2X,42H*        (PYRALD - RELEASE 1.4.0)        */2X,42H*           ( APRIL ,1985 )              */"
          "2X,42H******************************************/)")
SUMMARY = (
    "(1H0,3X,18HPRODUCTION SUMMARY/4X,18(1H-)/" + "/".join((
        line("PROJECT ECONOMIC LIFE ..................", 10, 1, YEARS),
        line("CUMULATIVE OIL PRODUCED ................", 10, 0, "  MBBL  "),
        line("CUMULATIVE AIR/OIL RATIO ...............", 10, 2, "  MSCF/B"),
        line("CUMULATIVE NET OIL SOLD ................", 10, 0, "  MBBL  "),
        line("PRESENT VALUE OF NET OIL SOLD ..........", 10, 0, "  MBBL  "))) + ")",
    "(1H0,3X,12HMEAN RESULTS/4X,12(1H-)/" + "/".join(line(t, 10, 3, MM) for t in (
        "PRESENT VALUE OF TOTAL GROSS SALES .....", "PRESENT VALUE OF TOTAL NET SALES .......",
        "TOTAL SEVERANCE TAX (PV) ...............", "TOTAL FIXED OPERATING COST (PV) ........",
        "TOTAL VARIABLE OPERATING COST (PV) .....", "TOTAL ELECTRIC DRIVER OP COST (PV) .....",
        "TOTAL COMPR MAINT AND LABOR COST (PV) ..", "TOTAL TECHNICIAN AND INSTR COST (PV) ...",
        "TOTAL WELL WORKOVER COST (PV) ..........", "TOTAL PROD WATER TREATING COST (PV) ....",
        "TOTAL PROD WATER DISPOSAL COST (PV) ....")) + ")",
    "(" + "/".join([line(t, 10, 3, MM) for t in (
        "TOTAL OVERHEAD (PV) ....................", "TOTAL OPERATING COST (PV) ..............",
        "TOTAL WORKING CAPITAL (PV) .............", "TOTAL TANGIBLE CAPITAL INVESTED (PV) ...",
        "TOTAL INTANGIBLE CAPITAL (PV) ..........", "TOTAL CAPITAL INVESTMENT (PV) ..........",
        "TOTAL INTEREST EXPENSE (PV) ............", "TOTAL PROJECT EXPENSE (PV) .............",
        "TOTAL LOAN PRINCIPAL REPAYMENT (PV) ....")] +
        [line("DISCOUNTED COST PER DISC NET OIL .......", 10, 3, "  $/BBL "),
         line("DISCOUNTED CASH FLOW BEFORE TAX ........", 10, 3, MM)]) + ")",
    "(1H0,3X,33HPROJECT PROFITABILITY (AFTER TAX)/4X,21(1H-)/" + "/".join((
        line("AVERAGE MONETARY DISCOUNT RATE .........", 10, 2, "  PCNT  "),
        line("90 PCNT CONFIDENCE DCF .................", 10, 3, MM),
        line("MEAN DISCOUNTED CASH FLOW ..............", 10, 3, MM),
        line("10 PCNT CONFIDENCE DCF .................", 10, 3, MM),
        line("STANDARD DEVIATION OF THE MEAN DCF .....", 10, 3, MM),
        line("PAYOUT BASED ON AFTER TAX MEAN DCF .....", 10, 2, YEARS),
        line("MEAN DCF PROFIT TO INVESTMENT RATIO ....", 10, 3, "  P/I   "),
        line("MEAN DCF PROFIT TO EXPENSE RATIO .......", 10, 3, "  P/E   "),
        line("MEAN DCF PROFIT PER DISC NET OIL .......", 10, 3, "  $/BBL "),
        line("MEAN INVESTMENT EFFICIENCY .............", 10, 3, "        "),
        line("MEAN DCF RATE OF RETURN ................", 10, 2, "  PCNT  "))) + ")")


def pages(case, ref):
    """The report bytes. case: the economic case data (NPRJYR, IPRTEC, IBORRW,
    ECTITL); ref: the reference's values by name (P_ fields, P_ blocks, MEAN
    rows, TRACE steps, TRACED = whether the iteration ran)."""
    out = []

    def write(layout, *values):
        out.extend(records(layout, values))

    nprjyr, iprtec = case['NPRJYR'], case['IPRTEC']
    if iprtec > 1:
        write(MEAN_TABLE[0])
        write(MEAN_TABLE[1])
        for row in ref['MEAN']:
            write(MEAN_ROW, int(row[0]), *row[1:])
        if ref['TRACED']:
            write(TRACE_HEAD)
            for k, xold, f, x, g in ref['TRACE']:
                write(TRACE_ROW, int(k), xold, f, x, g)
    if iprtec > 0:
        for first in range(1, nprjyr + 1, 10):
            years = range(first, min(first + 9, nprjyr) + 1)
            write("(1H1)")
            write(BLOCK_HEAD[0])
            write(BLOCK_HEAD[1], *years)
            for layout, name, loan in ROWS:
                if loan and case['IBORRW'] == 0:
                    continue
                if name is None:
                    write(layout, *(['--- '] * (2 * len(years))))
                else:
                    values = ref.get('P_' + name, [0.0] * 50)
                    write(layout, *(values[i - 1] for i in years))
        write("(1H1)")
        totals = ref['P_UNDISC']
        write(UNDISCOUNTED[0], *totals[:12])
        write(UNDISCOUNTED[1], *totals[12:])
        write(CASH_FLOW_HEAD[0])
        write(CASH_FLOW_HEAD[1])
        for i in range(1, int(ref['ECLIFE'][0]) + 1):
            write(CASH_FLOW_ROW, i, *(ref['P_' + n][i - 1] for n in (
                'YEARS', 'PVFACT', 'CUMBTC', 'CUMBTK', 'CUMBTD', 'CUMATC', 'CUMATK', 'CUMATD')))
    write(BANNER)
    title = case['ECTITL']
    write("(1X,20A4)", *(title[k:k + 4] for k in range(0, 80, 4)))
    write(SUMMARY[0], *ref['P_PRODUCTION'])
    mean = ref['P_MEAN']
    write(SUMMARY[1], *mean[:11])
    write(SUMMARY[2], *mean[11:])
    write(SUMMARY[3], *ref['P_PROFIT'])
    return report_bytes(out)
