// Results of the economic analysis: the yearly project streams, the yearly
// cash-flow lines and the result scalars. Money in MM$ unless noted.
#pragma once
#include "records/econ_data.h"

namespace pyrald {

// Cleared whole at the start of every case.
struct ProjectStreams {
  Yearly OILPRD = {};  // gross oil production, bbl/yr
  Yearly GASVOL = {};  // gas sales volume (always 0)
  Yearly WATPRD = {};  // water production, bbl/yr
  Yearly AIRINJ = {};  // air injected, MSCF/yr
  Yearly OILPRC = {};  // oil price
  Yearly GASPRC = {};  // gas price
  Yearly WOVCST = {};  // well workover cost
  Yearly FIXOPC = {};  // fixed operating cost
  Yearly VAROPC = {};  // variable operating cost per bbl
  Yearly DRVOPC = {};  // electric driver cost per kWh
  Yearly TANCAP = {};  // tangible capital
  Yearly INTCAP = {};  // intangible capital
  Yearly BORROW = {};  // net borrowing
  Yearly PRNPAY = {};  // principal repayment
  Yearly DBTINT = {};  // debt interest
  Yearly UNAMRT = {};  // unamortized loan at year end
  Yearly SDOIL = {};   // standard deviations of the uncertain inputs ...
  Yearly SDOPRC = {};
  Yearly SDGASP = {};
  Yearly SDFIXC = {};
  Yearly SDDRVC = {};
  Yearly SDTANC = {};
  Yearly SDINTC = {};
  Yearly SDVARC = {};
};

// Cleared whole at the start of every case (CAPOV3 included).
struct CashFlowTable {
  Yearly YEARS = {};   // calendar year
  Yearly GROMBL = {};  // gross oil, MBBL
  Yearly NETOIL = {};  // net oil after royalty
  Yearly OVHCST = {};  // overhead
  float CAPOV3 = 0;    // overhead charge of one new pattern
  float STRTMM = 0;    // project startup costs in MM$ (STRTUP, given in $1000, stays as read)
  Yearly NETGAS = {};  // net gas (always 0)
  Yearly OILSAL = {};  // gross oil sales
  Yearly GASSAL = {};  // gas sales (always 0)
  Yearly WPTADJ = {};  // windfall adjustment for released oil
  Yearly GRSSAL = {};  // total gross sales
  Yearly ROYLTY = {};  // royalty
  Yearly NETSAL = {};  // net sales
  Yearly SEVTAX = {};  // severance tax
  Yearly WTRCST = {};  // water treating cost
  Yearly DSPCST = {};  // water disposal cost
  Yearly CMPCST = {};  // compressor maintenance and labour
  Yearly TECCST = {};  // technician and instrument cost
  Yearly FIXCST = {};  // fixed operating cost
  Yearly VARCST = {};  // variable operating cost
  Yearly DRVCST = {};  // electric driver cost
  Yearly TOTOPC = {};  // total operating cost
  Yearly INTDEP = {};  // intangibles expensed plus depreciation
  Yearly WPTDIF = {};  // windfall price difference, $/bbl
  Yearly NILPRC = {};  // net income limit price (never filled)
  Yearly TAXCRD = {};  // investment tax credit
  Yearly DEPREC = {};  // depreciation of tangible capital
  Yearly WRKCAP = {};  // working capital
  Yearly OILDAY = {};  // oil rate, bbl/d
  Yearly GASDAY = {};  // waste gas rate, MSCF/d
  Yearly WTRDAY = {};  // water rate, bbl/d
  Yearly AIRDAY = {};  // air rate, MSCF/d
  Yearly NETOPI = {};  // net operating income
  Yearly STATAX = {};  // state income tax
  Yearly WPTAX = {};   // windfall excise tax
  Yearly TAXINC = {};  // net taxable income
  Yearly FEDTAX = {};  // federal income tax
  Yearly ATCF = {};    // after-tax cash flow
  Yearly CUMATC = {};  // cumulative ATCF
  Yearly CUMATK = {};  // cumulative ATCF, constant dollars
  Yearly CUMATD = {};  // cumulative discounted ATCF
  Yearly PVFACT = {};  // present-value factor
  Yearly CUMNOI = {};  // cumulative net operating income
  Yearly CUMBTC = {};  // cumulative before-tax cash flow
  Yearly CUMBTK = {};  // cumulative BTCF, constant dollars
  Yearly CUMBTD = {};  // cumulative discounted BTCF
};

// Kept from case to case: the economic steps set them again.
struct ResultScalars {
  float TOTOIL = 0, PRJAOR = 0, PVTANC = 0, PVINTC = 0, TOTGRO = 0, TOTGAS = 0, PVWTRC = 0;
  float CWDRL = 0, CPREQ = 0, CUPSEC = 0, CCONV = 0, CUPOPS = 0;  // well costs, $
  float TGRSAL = 0, TNETSL = 0, TSEVTX = 0, TFIXC = 0, TVARC = 0, TDRVC = 0, TWOVC = 0;
  float TTOPC = 0, TWRKC = 0, TWTRC = 0, TDSPC = 0, TOVRH = 0, TTANC = 0, TINTC = 0;
  float TBTCF = 0, TCMPC = 0, TTECC = 0, TWPTAX = 0, TSTTAX = 0, TFDTAX = 0, TATCF = 0;
  float TDBINT = 0, TBORRW = 0, PVDINT = 0, PVPRIN = 0, PVGRSS = 0, PVNETS = 0, PVSEVT = 0;
  float PVFIXC = 0, PVVARC = 0, PVDRVC = 0, PVWOVC = 0, PVDSPC = 0, PVOVRH = 0, PVCMPC = 0;
  float PVTECC = 0, DCFBT = 0, DCFAT = 0, DCFSD = 0, PAYOUT = 0, ECLIFE = 0, RORPCT = 0;
  float DISCMN = 0, PVWRKC = 0, PVNOIL = 0, TNETOL = 0, INVEFF = 0;
};

struct EconResults {
  ProjectStreams p;  // cleared per case
  CashFlowTable c;   // cleared per case, CAPOV3 included
  ResultScalars r;   // kept across cases
};

}  // namespace pyrald
