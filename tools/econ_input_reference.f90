! A second, independent implementation of the economic input: reads the
! economic records of the first case of a deck, completes them, builds the
! project schedules and prints the economic input pages (the economic banner
! and title, the economic data report and the schedule reports).
!
! The reservoir and pattern values it needs (NPTS, NBZ, DEPTH, APIGRV, PATARE,
! HPCOMP, OOIPTZ and the pattern schedule) come from build/econ_input_dump.
! Storage is REAL(4); every formula is evaluated in REAL(10) from its float
! operands and float constants and rounded to REAL(4) when stored. Integer
! powers are repeated multiplication.
!
! Output: one line per report record, column 1 being the carriage control;
! tools/econ_input_crosscheck.py turns it into the report's bytes.
!
! The page texts below are copies of the program's layout texts: a change of
! a report layout changes them together with src/io/title.cpp (the banner,
! also copied in tools/econ_pages.py), src/econ_input/econ_data_report.cpp
! and src/econ_input/schedule_reports.cpp.
!
!   econ_input_reference DECK DUMP
module refdata
  implicit none
  integer, parameter :: xp = 10
  integer, parameter :: ny = 50, ns = 200

  ! Reservoir and pattern values from the dump.
  integer :: NPTS, NBZ
  real :: DEPTH, APIGRV, PATARE, HPCOMP, OOIPTZ
  real, dimension(ns) :: TIMYRS, CUMOIL, CUMGAS, CUMWTP, CUMAIR, CUMWTI

  ! Economic case data.
  integer :: NPRJYR, NYRS, IPRTEC, ISTATE, IDIST, IFITOP, IDISCM, ISECDF, IDEPRM
  integer :: IRPAY1, IRPAY2, IBORRW, IPRCIN, NTANG, NINTG
  real :: PCTBOR, RATDBT, CAPCMP, CAPWGT, CAPWTR, CAPSUR, CAPWEL, CAPPLT
  real :: WKOPAT, CWTRT, CWDSP, CCMPML, CTECH, WCAPMO, OILUNC, STRTUP
  real :: FOPPL, FOPPM, FOPPH, WPP1, WPP2, WPP3, WPP4, SECBAS, SECRT0, SECDCL
  real :: DISCNT, FINFL, ROYRAT, SEVRAT, WPTRAT, FITRAT, ITCRAT, DEPYRS, SITRAT
  real :: WPTPHO, WPTEND, STRTDT, WPTBAS, ESCOIL, ESCGAS, ESCOPC, ESCDRV
  real :: ESCTAN, ESCINT, ESCWKO, ESCWPB
  real, dimension(ny) :: RELOIL, SECOIL, OILPL, OILPM, OILPH, GASPL, GASPM, GASPH
  real, dimension(ny) :: FOPCL, FOPCM, FOPCH, VOPCL, VOPCM, VOPCH, ELECL, ELECM, ELECH
  real, dimension(ny) :: CWTRTY, CWDSPY, CCMPY, TANPL, TANPM, TANPH, ITNPL, ITNPM, ITNPH
  real, dimension(ny) :: TANJL, TANJM, TANJH, ITNJL, ITNJM, ITNJH, POILL, POILM, POILH
  real, dimension(ny) :: WKOVR, WPTBY, CTECHY, PGAS, PWTP, PAIR, CMPCAP, PKWH, PWTI
  real, dimension(ny) :: PWDSP, PTKWH, PTWTI, PTOIL, PTGAS, PTWTP, PTAIR, PATNEW, PATZON
  real, dimension(ny) :: OVHCST, AIRDAY, YEARS
  real :: CAPOV3, CWDRL, CPREQ, CUPSEC, CCONV, CUPOPS
  real :: F1, F2, F3, PBASE
  character(len=4) :: STTEXT = '    '
  character(len=80) :: ECTITL
  integer :: LIFE
  real :: WTRCAP, GASCAP, PLTCAP, FACCAP

  character(len=4), parameter :: sttab(53) = [character(len=4) :: &
    '  AL', '  AZ', '  AR', '  CA', '  CO', '  CT', '  DE', '  DC', '  FL', '  GA', '  ID', '  IL', '  IN', &
    '  IA', '  KS', '  KY', '  LA', '  ME', '  MD', '  MA', '  MI', '  MN', '  MS', '  MO', '  MT', '  NE', &
    '  NV', '  NH', '  NJ', '  NM', '  NY', '  NC', '  ND', '  OH', '  OK', '  OR', '  PA', '  RI', '  SC', &
    '  SD', '  TN', '  TX', '  UT', '  VT', '  VA', '  WA', '  WV', '  WI', '  WY', '  AK', '  HI', '  PO', &
    'NONE']
contains
  ! A float operand promoted to extended precision.
  elemental real(xp) function xq(a)
    real, intent(in) :: a
    xq = real(a, xp)
  end function

  ! Integer power by repeated multiplication, in extended precision.
  real(xp) function ipow(b, e)
    real(xp), intent(in) :: b
    integer, intent(in) :: e
    integer :: k
    ipow = 1.0_xp
    do k = 1, e
      ipow = ipow * b
    end do
  end function
end module refdata

! ---------------------------------------------------------------- writer
module refwriter
  use refdata
  implicit none
  character(len=400) :: buf
  integer :: pos = 1, hw = 0
contains
  subroutine emit()
    write (*, '(A)') buf(1:hw)
    buf = ' '
    pos = 1
    hw = 0
  end subroutine

  subroutine put(s)
    character(len=*), intent(in) :: s
    buf(pos:pos + len(s) - 1) = s
    pos = pos + len(s)
    hw = max(hw, pos - 1)
  end subroutine

  subroutine sk(n)
    integer, intent(in) :: n
    pos = pos + n
    hw = max(hw, pos - 1)
  end subroutine

  subroutine rep(n, s)
    integer, intent(in) :: n
    character(len=*), intent(in) :: s
    integer :: k
    do k = 1, n
      call put(s)
    end do
  end subroutine

  subroutine ii(v, w)
    integer, intent(in) :: v, w
    character(len=20) :: t
    integer :: l
    write (t, '(I0)') v
    l = len_trim(t)
    if (l > w) then
      call put(repeat('*', w))
    else
      call put(repeat(' ', w - l) // t(1:l))
    end if
  end subroutine

  ! Fw.d: exact decimal rounding, ties toward zero; a leading 0 only when the
  ! field has room for it beside the column kept for a minus sign; no sign on
  ! a value that prints as all zeros.
  subroutine ff(x, w, d)
    real, intent(in) :: x
    integer, intent(in) :: w, d
    real(xp) :: y, fl, fr
    character(len=80) :: digits, body
    character(len=80) :: ip, fp
    integer :: l, need
    logical :: neg, allzero
    if (x /= x) then
      call nonfinite('NaN', w, 3)
      return
    end if
    if (abs(x) > huge(x)) then
      if (x > 0) then
        if (w >= 8) then
          call nonfinite('Infinity', w, 8)
        else
          call nonfinite('Inf', w, 3)
        end if
      else
        if (w >= 9) then
          call nonfinite('-Infinity', w, 9)
        else
          call nonfinite('-Inf', w, 4)
        end if
      end if
      return
    end if
    y = abs(xq(x)) * 10.0_xp**d     ! exact: 24 + 14 bits
    fl = aint(y)
    fr = y - fl
    if (fr > 0.5_xp) fl = fl + 1.0_xp
    write (digits, '(F70.0)') fl
    digits = adjustl(digits)
    l = index(digits, '.') - 1
    digits = digits(1:l)
    allzero = (fl == 0.0_xp)
    if (allzero) then
      digits = '0'
      l = 1
    end if
    if (l <= d) then
      ip = ''
      fp = repeat('0', d - l) // digits(1:l)
    else
      ip = digits(1:l - d)
      fp = digits(l - d + 1:l)
    end if
    if (l <= d .or. (l - d == 1 .and. ip(1:1) == '0')) ip = ''
    body = trim(ip) // '.' // fp(1:d)
    neg = (x < 0.0) .and. .not. allzero
    if (len_trim(ip) == 0) then
      need = len_trim(body)
      if (x < 0.0) need = need + 1
      if (need + 1 <= w) body = '0' // trim(body)
    end if
    if (neg) body = '-' // trim(body)
    l = len_trim(body)
    if (l > w) then
      call put(repeat('*', w))
    else
      call put(repeat(' ', w - l) // body(1:l))
    end if
  end subroutine

  subroutine nonfinite(s, w, minw)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w, minw
    if (w >= minw) then
      call put(repeat(' ', w - len(s)) // s)
    else
      call put(repeat('*', w))
    end if
  end subroutine
end module refwriter

! ---------------------------------------------------------------- routines
module refcalc
  use refwriter
  implicit none
contains
  real function sdint(x, y, n, xv)
    real, intent(in) :: x(*), y(*), xv
    integer, intent(in) :: n
    real :: s, sxv, slope
    real(xp) :: dd
    integer :: j, k
    sdint = 0.0
    if (n < 1) return
    s = -1.0
    if (x(1) < x(n)) s = 1.0
    sxv = real(xq(s) * xv, 4)
    do j = 1, n
      dd = xq(s) * x(j) - sxv
      if (dd < 0.0_xp) cycle
      if (dd == 0.0_xp) then
        sdint = y(j)
        return
      end if
      exit
    end do
    if (j > n) then
      sdint = y(n)
      return
    end if
    if (j == 1) then
      sdint = y(1)
      return
    end if
    k = j - 1
    slope = real((xq(y(k)) - y(j)) / (xq(x(k)) - x(j)), 4)
    sdint = real(xq(y(j)) - slope * (xq(x(j)) - xv), 4)
  end function

  subroutine ecftr(p, ist)
    real, intent(in) :: p
    integer, intent(in) :: ist
    real :: f
    f = real((xq(p) - 30.0) / 30.0, 4)
    if (ist == 53) f = 0.0
    F1 = real(1.0 + 0.4 * xq(f), 4)
    F2 = real(1.0 + 0.3 * xq(f), 4)
    F3 = real(1.0 + 0.2 * xq(f), 4)
  end subroutine

  real function drill(eq, d)
    integer, intent(in) :: eq
    real, intent(in) :: d
    real(xp) :: x
    x = xq(d)
    select case (eq)
    case (1)
      drill = real(x * (32.25 + 0.004526 * x + 2.255e-10 * x**xq(2.8)), 4)
    case (2)
      drill = real(x * (33.522 + 0.001175 * x + 1.502e-08 * x**xq(2.4)), 4)
    case (3)
      drill = real(x * (34.483 + 0.002472 * x + 2.839e-10 * x**xq(2.8)), 4)
    case (4)
      drill = real(x * (77.08 + 0.004688 * x + 1.901e-10 * x**xq(2.8)), 4)
    case (5)
      drill = real(x * (95.54 - 0.03855 * x + 0.0063 * x**xq(1.2)), 4)
    case (6)
      drill = real(x * (41.583 + 0.0004439 * x + 2.53e-10 * x**xq(2.8)), 4)
    case default
      drill = real(458492.0 - 56.3271 * x + 0.03043 * ipow(x, 2), 4)
    end select
  end function

  subroutine eqset(st, d, n4)
    integer, intent(in) :: st, n4
    real, intent(in) :: d
    real(xp) :: x, n
    x = xq(d)
    n = real(n4, xp)
    select case (st)
    case (1)
      CPREQ = real(21.0825 * x + 12585.0, 4)
      CUPSEC = real(24.234 * x + 12460.0, 4)
      CCONV = real(5.95 * x + 6280.0, 4)
      CUPOPS = real(8.0871e-09 * ipow(x, 3) - 0.00037218 * ipow(x, 2) + 5.7947 * x + 16816.0, 4)
    case (2)
      CPREQ = real(18.0632 * x + 15145.0, 4)
      CUPSEC = real(22.486 * x + 14830.0, 4)
      CCONV = real(5.979 * x + 5463.0, 4)
      CUPOPS = real(-1.1398e-08 * ipow(x, 3) + 0.00032082 * ipow(x, 2) - 0.8017 * x + 19047.0, 4)
    case (3)
      CPREQ = real(18.8818 * x + 11455.0, 4)
      CUPSEC = real(22.037 * x + 11330.0, 4)
      CCONV = real(5.888 * x + 6051.0, 4)
      CUPOPS = real(-4.9619e-09 * ipow(x, 3) + 7.4214e-05 * ipow(x, 2) + 1.5242 * x + 16656.0, 4)
    case (4)
      CPREQ = real(29.0925 * x + 17635.0, 4)
      CUPSEC = real(33.467 * x + 17480.0, 4)
      CCONV = real(6.051 * x + 6924.0, 4)
      CUPOPS = real(-4.4933e-11 * ipow(x, 3) - 0.00010204 * ipow(x, 2) + 3.0716 * x + 31981.0, 4)
    case (5)
      CPREQ = real(18.2418 * x + 15615.0, 4)
      CUPSEC = real(22.901 * x + 11775.0, 4)
      CCONV = real(6.109 * x + 6240.0, 4)
      CUPOPS = real(-2.6723e-09 * ipow(x, 3) + 7.3254e-05 * ipow(x, 2) + 0.7057 * x + 23846.0, 4)
    case (6)
      CPREQ = real(19.4718 * x + 11755.0, 4)
      CUPSEC = real(22.653 * x + 11645.0, 4)
      CCONV = real(5.921 * x + 5679.0, 4)
      CUPOPS = real(2.6401e-09 * ipow(x, 3) - 0.0002153 * ipow(x, 2) + 4.5661 * x + 16143.0, 4)
    case default
      CPREQ = 0.0
      CUPSEC = real(230000.0 * n + 650000.0 - 2800.0 * ipow(n, 2), 4)
      CCONV = real(21.825 * x + 171366.0, 4)
      CUPOPS = 0.0
    end select
  end subroutine

  subroutine cind(ist, idi, d, n4)
    integer, intent(in) :: ist, idi, n4
    real, intent(in) :: d
    integer :: eq, st
    CWDRL = 0.0; CPREQ = 0.0; CUPSEC = 0.0; CCONV = 0.0; CUPOPS = 0.0
    select case (ist)
    case (1, 3, 10, 23, 39)
      eq = 1; st = 3
    case (9)
      eq = 1; st = 1
    case (17)
      eq = 1; st = 3
      if (idi == 2) st = 1
    case (6, 7, 8, 12, 13, 14, 16, 18, 19, 20, 21, 22, 24, 28, 29, 31, 32, 34, 37, 38, 41, 44, 45, 47, 48)
      eq = 2; st = 3
    case (15, 26, 35)
      eq = 3; st = 3
    case (4, 27, 36, 46, 50, 51)
      eq = 4; st = 4
    case (2, 5, 11, 25, 33, 40, 43, 49)
      eq = 5; st = 5
    case (52)
      eq = 7; st = 7
    case default
      if (ist == 42 .and. idi < 70) then
        eq = 1; st = 3
        if (idi <= 40) st = 6
      else if (idi == 100) then
        eq = 3; st = 3
      else
        eq = 6; st = 2
        if (ist == 30 .and. idi == 1) st = 5
        if (ist == 42 .and. idi == 90) st = 3
      end if
    end select
    CWDRL = drill(eq, d)
    call eqset(st, d, n4)
  end subroutine

  subroutine stcde(text, code)
    character(len=4), intent(inout) :: text
    integer, intent(inout) :: code
    integer :: k
    if (code > 0) then
      text = sttab(code)
      return
    end if
    code = 0
    do k = 1, 52
      if (text == sttab(k)) then
        code = k
        return
      end if
    end do
  end subroutine

  subroutine cheke()
    real, parameter :: gx(5) = [40.0, 30.0, 20.0, 10.0, -16.0], gy(5) = [1.0, 0.9383, 0.8383, 0.605, 0.0]
    real, parameter :: cx(5) = [40.0, 34.0, 20.0, 8.0, -37.0], cy(5) = [0.875, 0.855, 0.7617, 0.6017, 0.0]
    real :: p0, g, drlcst, welcst, intwel, tanwel, e, y, t, b
    integer :: i
    if (OILPM(1) <= 0.0) OILPM(1) = 30.0
    p0 = OILPM(1)
    g = 0.0
    if (ISTATE == 53) g = 1.0
    if (ISTATE < 53) g = sdint(gx, gy, 5, APIGRV)
    if (ISTATE == 4) g = sdint(cx, cy, 5, APIGRV)
    OILPM(1) = real(xq(g) * OILPM(1), 4)
    if (ISTATE == 50) OILPM(1) = real(xq(OILPM(1)) - 9.0, 4)
    OILPL(1) = real(0.8 * xq(OILPM(1)), 4)
    OILPH(1) = real(1.2 * xq(OILPM(1)), 4)
    if (GASPM(1) <= 0.0) then
      GASPM(1) = real(xq(p0) / 6.0, 4)
      GASPL(1) = real(0.8 * xq(GASPM(1)), 4)
      GASPH(1) = real(1.2 * xq(GASPM(1)), 4)
    end if
    if (VOPCM(1) <= 0.0) then
      VOPCL(1) = 2.5; VOPCM(1) = 3.0; VOPCH(1) = 3.5
    end if
    if (ELECM(1) <= 0.0) then
      ELECL(1) = 0.05; ELECM(1) = 0.07; ELECH(1) = 0.09
    end if
    if (ESCOIL <= 0.0) ESCOIL = 0.0
    ESCGAS = 0.0
    if (ESCDRV <= 0.0) ESCDRV = 0.0
    if (ESCOPC <= 0.0) ESCOPC = 0.0
    if (ESCWKO <= 0.0) ESCWKO = 0.0
    if (ESCINT <= 0.0) ESCINT = 0.0
    if (ESCTAN <= 0.0) ESCTAN = 0.0
    ESCWPB = real(xq(FINFL) + 0.02, 4)
    call cind(ISTATE, IDIST, DEPTH, 0)
    if (CAPWEL <= 0.0) CAPWEL = 100.0
    drlcst = real(xq(DEPTH) * CAPWEL * (xq(WPP1) + WPP2), 4)
    if (WPP4 <= 0.0) CUPOPS = 0.0
    welcst = real(xq(WPP4) * CCONV + xq(WPP3) * CUPSEC + xq(WPP2) * (xq(CWDRL) + CPREQ) &
                  + xq(WPP1) * CWDRL + CUPOPS, 4)
    intwel = real(0.6 * xq(welcst), 4)
    if (intwel < 0.0) intwel = 0.0
    tanwel = real(xq(drlcst) - intwel, 4)
    if (tanwel < 0.0) tanwel = 0.0
    if (FINFL <= 0.0) FINFL = 0.0
    e = real(1.0 + xq(FINFL), 4)
    if (ESCINT > 0.0) e = real(1.0 + xq(ESCINT), 4)
    if (STRTDT <= 0.0) STRTDT = 1985.0
    y = real(xq(STRTDT) - 1983.0, 4)
    intwel = real(xq(e)**xq(y) * intwel, 4)
    if (ESCTAN > 0.0) e = real(1.0 + xq(ESCTAN), 4)
    tanwel = real(xq(e)**xq(y) * tanwel, 4)
    if (WKOPAT <= 0.0) WKOPAT = real(0.25 * xq(CCONV), 4)
    WKOVR(1) = WKOPAT
    if (FOPCM(1) <= 0.0) then
      FOPCL(1) = 18000.0; FOPCM(1) = 20000.0; FOPCH(1) = 22000.0
    end if
    if (CAPCMP <= 0.0) CAPCMP = 1000.0
    if (CAPWGT <= 0.0) CAPWGT = 50.0
    if (CAPWTR <= 0.0) CAPWTR = 75.0
    if (CAPPLT <= 0.0) CAPPLT = 500.0
    if (CAPSUR <= 0.0) CAPSUR = 26500.0
    if (TANPM(1) <= 0.0) then
      t = real(xq(PATARE) * CAPSUR + tanwel, 4)
      TANPL(1) = real(0.8 * xq(t), 4)
      TANPM(1) = t
      TANPH(1) = real(1.2 * xq(t), 4)
    end if
    if (ITNPM(1) <= 0.0) then
      ITNPL(1) = real(0.8 * xq(intwel), 4)
      ITNPM(1) = intwel
      ITNPH(1) = real(1.2 * xq(intwel), 4)
    end if
    CAPOV3 = real((xq(TANPM(1)) + ITNPM(1)) * 0.03 / 1000.0 / 1000.0, 4)
    NYRS = NPRJYR
    if (CWTRT <= 0.0) CWTRT = 0.125
    if (CWDSP <= 0.0) CWDSP = 0.1
    if (CCMPML <= 0.0) CCMPML = 0.03
    if (CTECH <= 0.0) CTECH = 0.04
    if (DISCNT <= 0.0) DISCNT = 0.1
    if (SEVRAT <= 0.0) SEVRAT = 0.0
    if (ROYRAT <= 0.0) ROYRAT = 0.0
    if (OILUNC <= 0.0) OILUNC = 0.001
    if (FITRAT <= 0.0) FITRAT = 0.0
    if (ITCRAT <= 0.0) ITCRAT = 0.0
    if (SITRAT <= 0.0) SITRAT = 0.0
    if (WCAPMO <= 0.0) WCAPMO = 0.0
    if (WPTPHO <= 0.0) WPTPHO = 1991.0
    if (WPTEND <= 0.0) WPTEND = 1993.0
    if (WPTBAS <= 0.0) WPTBAS = real(23.07 * (1.0 + xq(FINFL))**(xq(STRTDT) - 1983.0), 4)
    WPTBY(1) = WPTBAS
    CWTRTY(1) = CWTRT
    CWDSPY(1) = CWDSP
    CCMPY(1) = CCMPML
    CTECHY(1) = CTECH
    YEARS(1) = STRTDT
    IDEPRM = 1
    if (DEPYRS > 0.0) IDEPRM = 0
    if (DEPYRS <= 0.0) DEPYRS = 5.0
    if (PCTBOR <= 0.0) PCTBOR = 20.0
    if (RATDBT <= 0.0) RATDBT = 15.0
    if (IRPAY1 <= 0) IRPAY1 = 1
    if (IRPAY2 <= 0) IRPAY2 = 5
    if (ISECDF /= 1) then
      if (SECDCL <= 0.0) SECDCL = 15.0
      SECDCL = real(xq(SECDCL) / 100.0, 4)
      if (SECBAS <= 0.0) then
        SECBAS = 0.0
        SECRT0 = 0.0
      end if
      b = real(1.0 - xq(SECDCL), 4)
      if (SECRT0 <= 0.0) then
        if (b <= 0.0) then
          SECRT0 = 0.0
        else
          SECRT0 = real((1.0 - xq(SECDCL))**(xq(STRTDT) - 1979.0) * SECBAS, 4)
        end if
      end if
      do i = 1, NYRS
        if (b <= 0.0) then
          SECOIL(i) = 0.0
        else
          SECOIL(i) = real((1.0 - xq(SECDCL))**(real(i, xp) - 0.5) * SECRT0, 4)
        end if
      end do
    end if
  end subroutine

  subroutine pattern_years()
    real :: prev(5), v(5)
    integer :: k
    prev = 0.0
    do k = 1, NPRJYR
      v(1) = sdint(TIMYRS, CUMOIL, NPTS, real(k))
      v(2) = sdint(TIMYRS, CUMGAS, NPTS, real(k))
      v(3) = sdint(TIMYRS, CUMWTP, NPTS, real(k))
      v(4) = sdint(TIMYRS, CUMAIR, NPTS, real(k))
      v(5) = sdint(TIMYRS, CUMWTI, NPTS, real(k))
      PTOIL(k) = real(xq(v(1)) - prev(1), 4)
      PTGAS(k) = real(xq(v(2)) - prev(2), 4)
      PTWTP(k) = real(xq(v(3)) - prev(3), 4)
      PTAIR(k) = real(xq(v(4)) - prev(4), 4)
      PTWTI(k) = real(xq(v(5)) - prev(5), 4)
      prev = v
      PTKWH(k) = real(xq(HPCOMP) * 365.0 * 24.0 / 0.94 * 0.746, 4)
    end do
  end subroutine

  ! Adds N patterns started in year i0 (pattern year k = i - i0 + 1) to the
  ! project volumes and operating costs of year i.
  subroutine add_volumes(i, k, n)
    integer, intent(in) :: i, k
    real, intent(in) :: n
    real :: v
    v = real(xq(n) * PTOIL(k), 4)
    POILL(i) = real(xq(POILL(i)) + xq(v) * (1.0 - xq(OILUNC)), 4)
    POILM(i) = real(xq(POILM(i)) + v, 4)
    POILH(i) = real(xq(POILH(i)) + xq(v) * (1.0 + xq(OILUNC)), 4)
    PGAS(i) = real(xq(PGAS(i)) + xq(n) * PTGAS(k), 4)
    PWTP(i) = real(xq(PWTP(i)) + xq(n) * PTWTP(k), 4)
    PAIR(i) = real(xq(PAIR(i)) + xq(n) * PTAIR(k), 4)
    PKWH(i) = real(xq(PKWH(i)) + xq(n) * PTKWH(k), 4)
    PWTI(i) = real(xq(PWTI(i)) + xq(n) * PTWTI(k), 4)
    FOPCL(i) = real(xq(FOPCL(i)) + xq(n) * FOPPL, 4)
    FOPCM(i) = real(xq(FOPCM(i)) + xq(n) * FOPPM, 4)
    FOPCH(i) = real(xq(FOPCH(i)) + xq(n) * FOPPH, 4)
    WKOVR(i) = real(xq(WKOVR(i)) + xq(n) * WKOPAT, 4)
  end subroutine

  subroutine build(hpm)
    real, intent(out) :: hpm
    real :: r, rev, cost, n, maxoil, maxair, maxwti, hp, a, dec
    integer :: k, j, i, last, nact, z, jst, i0
    ! step 2: overhead of the patterns started each year
    do i = 1, NYRS
      OVHCST(i) = real(xq(OVHCST(i)) + xq(PATNEW(i)) * F1 * CAPOV3, 4)
    end do
    ! step 3: pattern life
    r = real((1.0 - xq(ROYRAT)) * (1.0 - xq(SEVRAT)), 4)
    LIFE = 0
    do k = 1, NYRS
      rev = real(xq(PTOIL(k)) * OILPM(1) * r, 4)
      cost = real(1.2 * (xq(PTAIR(k)) * (xq(CCMPY(1)) + CTECHY(1)) * F3 + xq(PTOIL(k)) * VOPCM(1) &
                         + xq(PTKWH(k)) * ELECM(1) * F3 / 1000.0 + xq(PTWTP(k)) * CWTRTY(1) * F3 &
                         + xq(F3) * FOPCM(1) / 1000.0 + xq(F3) * WKOPAT / 1000.0) + xq(F1) * CAPOV3, 4)
      if (rev >= cost) LIFE = k
    end do
    ! step 4
    FOPPL = FOPCL(1); FOPPM = FOPCM(1); FOPPH = FOPCH(1)
    FOPCL(1) = 0.0; FOPCM(1) = 0.0; FOPCH(1) = 0.0
    WKOVR(1) = 0.0
    maxoil = 0.0; maxair = 0.0; maxwti = 0.0
    ! step 5: first burn zone
    do j = 1, NYRS
      n = PATNEW(j)
      last = min(j + LIFE - 1, NYRS)
      do i = j, last
        k = i - j + 1
        call add_volumes(i, k, n)
        TANJL(i) = real(xq(TANJL(i)) + xq(n) * TANPL(k) * F1 / F2, 4)
        TANJM(i) = real(xq(TANJM(i)) + xq(n) * TANPM(k) * F1 / F2, 4)
        TANJH(i) = real(xq(TANJH(i)) + xq(n) * TANPH(k) * F1 / F2, 4)
        ITNJL(i) = real(xq(ITNJL(i)) + xq(n) * ITNPL(k) * F1 / F2, 4)
        ITNJM(i) = real(xq(ITNJM(i)) + xq(n) * ITNPM(k) * F1 / F2, 4)
        ITNJH(i) = real(xq(ITNJH(i)) + xq(n) * ITNPH(k) * F1 / F2, 4)
      end do
    end do
    do i = 1, NYRS
      if (POILM(i) > maxoil) maxoil = POILM(i)
      if (PAIR(i) > maxair) maxair = PAIR(i)
      if (PWTI(i) > maxwti) maxwti = PWTI(i)
    end do
    ! step 6: later burn zones
    if (NBZ > 1) then
      nact = 0
      do i = 1, NYRS
        if (PATNEW(i) > 0.01) nact = nact + 1
      end do
      do z = 2, NBZ
        jst = 1 + (z - 1) * max(LIFE, nact)
        if (jst > NYRS) exit
        do i0 = jst, NYRS
          n = PATNEW(i0 - jst + 1)
          last = min(i0 + LIFE - 1, NYRS)
          do i = i0, last
            k = i - i0 + 1
            call add_volumes(i, k, n)
            PATZON(i) = n
          end do
          WKOVR(i0) = real(xq(WKOVR(i0)) + xq(n) * 0.5 * CAPWEL * 3.0 * DEPTH, 4)
        end do
      end do
    end if
    ! step 7: facilities and compressors
    WTRCAP = real(xq(maxwti) * CAPWTR / 365.0, 4)
    GASCAP = real(xq(maxair) * CAPWGT / 365.0, 4)
    PLTCAP = real(xq(maxoil) * CAPPLT / 365.0, 4)
    FACCAP = real(xq(PLTCAP) + WTRCAP + GASCAP, 4)
    if (NTANG == 0) then
      TANJL(1) = real(xq(TANJL(1)) + xq(0.8) * 1000.0 * FACCAP, 4)
      TANJM(1) = real(xq(TANJM(1)) + 1000.0 * xq(FACCAP), 4)
      TANJH(1) = real(xq(TANJH(1)) + xq(1.2) * 1000.0 * FACCAP, 4)
    end if
    hpm = 0.0
    do i = 1, NYRS
      PWDSP(i) = real(xq(PWTP(i)) - PWTI(i), 4)
      AIRDAY(i) = real(1000.0 * xq(PAIR(i)) / 365.0, 4)
      hp = real(xq(PKWH(i)) / 365.0 / 24.0 * 0.94 / 0.746, 4)
      CMPCAP(i) = 0.0
      if (hp >= hpm) then
        CMPCAP(i) = real((xq(hp) - hpm) * CAPCMP, 4)
        hpm = hp
      end if
    end do
    ! step 8: released oil
    a = real(1.0 - (xq(STRTDT) - 1979.0) * 0.12, 4)
    if (a < 0.0) a = 0.0
    if (a > 1.0) a = 1.0
    SECRT0 = real(xq(a) * SECBAS, 4)
    dec = real(xq(SECBAS) * 12.0 * 0.025, 4)
    SECRT0 = real(xq(SECRT0) + xq(dec) / 2.0, 4)
    do i = 1, NYRS
      SECRT0 = real(xq(SECRT0) - dec, 4)
      if (SECRT0 <= 0.0) SECRT0 = 0.0
      RELOIL(i) = real(xq(SECOIL(i)) + POILM(i) - SECRT0, 4)
      if (RELOIL(i) <= 0.0) RELOIL(i) = 0.0
    end do
  end subroutine
end module refcalc

! ---------------------------------------------------------------- reports
module refreport
  use refcalc
  implicit none
contains
  subroutine dots(label)
    character(len=*), intent(in) :: label
    call emit()
    call sk(3)
    call put(label)
  end subroutine

  subroutine banner()
    call put('1'); call emit()
    call sk(2); call put('******************************************'); call emit()
    call sk(2); call put('*                                        *'); call emit()
    call sk(2); call put('*      QUORVEL                           *'); call emit()
    call sk(2); call put('*  PYRALD                                *'); call emit()
    call sk(2); call put('*        (PYRALD - RELEASE 1.4.0)        *'); call emit()
    call sk(2); call put('*           ( APRIL ,1985 )              *'); call emit()
    call sk(2); call put('******************************************'); call emit()
    call emit()
    call sk(1); call put(ECTITL); call emit()
  end subroutine

  subroutine data_report()
    logical :: wells
    integer :: k
    call emit()
    call sk(2); call put('ECONOMIC DATA'); call emit()
    call sk(2); call rep(13, '-'); call emit()
    call stcde(STTEXT, ISTATE)
    wells = (xq(WPP1) + WPP2 + WPP3 + WPP4) /= 0.0_xp
    call sk(3); call put('NUMBER OF PROJECT YEARS .............'); call ii(NPRJYR, 8)
    call dots('STATE CODE ..........................'); call sk(4); call put(STTEXT)
    call dots('DISTRICT CODE .......................'); call ii(IDIST, 8)
    call dots('FEDERAL INCOME TAX OPTION ...........'); call ii(IFITOP, 8)
    call dots('DISCOUNTING METHOD ..................'); call ii(IDISCM, 8)
    call dots('DEPRECIATION METHOD .................'); call ii(IDEPRM, 8)
    call dots('SECONDARY OIL DECLINE DATA FLAG  ....'); call ii(ISECDF, 8)
    call dots('RESERVOIR DEPTH .....................'); call ff(DEPTH, 10, 1); call put('  FEET')
    if (wells) then
      call dots('INJECTORS DRILLED PER PATTERN (WPP1).'); call ff(WPP1, 10, 2)
      call dots('PRODUCERS DRILLED PER PATTERN (WPP2).'); call ff(WPP2, 10, 2)
      call dots('CONVTD PRIMARY PROD PER PAT (WPP3)...'); call ff(WPP3, 10, 2)
      call dots('CONVTD PROD TO INJ PER PAT (WPP4) ...'); call ff(WPP4, 10, 2)
    end if
    call emit()
    call sk(3); call put('COMPRESSOR CAPITAL COST .............'); call ff(CAPCMP, 10, 1); call put('  $/HP    ')
    call dots('WASTE GAS TREATMENT CAPITAL .........'); call ff(CAPWGT, 10, 1); call put('  $/MSCF/D')
    call dots('WATER TREATMENT/RECYCLE CAPITAL .....'); call ff(CAPWTR, 10, 1); call put('  $/BBL/D ')
    call dots('AIR DIST, VAPOR REC, SURFACE FACIL...'); call ff(CAPSUR, 10, 1); call put('  $/ACRE  ')
    call dots('WELL DRILL/COMP/EQUIP CAPITAL .......'); call ff(CAPWEL, 10, 1); call put('  $/FOOT  ')
    call dots('CENTRAL PLANT FACILITIES ............'); call ff(CAPPLT, 10, 1); call put('  $/STB/D ')
    call dots('NO. OF MONTHS WORKING CAPITAL .......'); call ff(WCAPMO, 10, 2); call put('          ')
    call dots('PROJECT STARTUP COSTS................'); call ff(STRTUP, 10, 1); call put('  $1000   ')
    call dots('OIL RATE UNCERTAINTY ................'); call ff(OILUNC, 10, 4); call put('  FRACTION')
    call emit()
    if (IBORRW == 0) then
      call sk(3); call put('PERCENT OF CAPITAL BORROWED .........'); call sk(9); call put('0'); call put('  PERCENT ')
    else
      call sk(3); call put('PERCENT OF CAPITAL BORROWED .........'); call ff(PCTBOR, 10, 3); call put('  PERCENT ')
      call dots('INTEREST RATE ON DEBT ...............'); call ff(RATDBT, 10, 3); call put('  PERCENT ')
      call dots('FIRST YEAR OF PRINCIPAL REPAYMENT ...'); call ii(IRPAY1, 10)
      call dots('LAST YEAR OF PRINCIPAL REPAYMENT ....'); call ii(IRPAY2, 10)
    end if
    call emit()
    call emit()
    call sk(2); call put('TAXES AND ESCALATION'); call emit()
    call sk(2); call rep(20, '-')
    call dots('AVERAGE DISCOUNT RATE ...............'); call ff(DISCNT, 10, 3); call put('  FRACTION')
    call dots('AVERAGE INFLATION RATE ..............'); call ff(FINFL, 10, 3); call put('  FRACTION')
    call dots('ROYALTY RATE ........................'); call ff(ROYRAT, 10, 3); call put('  FRACTION')
    call dots('SEVERANCE TAX RATE ..................'); call ff(SEVRAT, 10, 3); call put('  FRACTION')
    call dots('FEDERAL INCOME TAX RATE .............'); call ff(FITRAT, 10, 3); call put('  FRACTION')
    call dots('INVESTMENT TAX CREDIT ...............'); call ff(ITCRAT, 10, 3); call put('  FRACTION')
    call dots('STATE INCOME TAX RATE ...............'); call ff(SITRAT, 10, 3); call put('  FRACTION')
    call dots('WINDFALL EXCISE TAX RATE ............'); call ff(WPTRAT, 10, 3); call put('  FRACTION')
    call dots('WINDFALL PHASE OUT DATE .............'); call ff(WPTPHO, 10, 0); call put('          ')
    call dots('BASE PROJECT START DATE .............'); call ff(STRTDT, 10, 0); call put('          ')
    call dots('BASE OIL PRICE FOR WINDFALL TAX .....'); call ff(WPTBAS, 10, 2); call put('  $/BBL   ')
    call dots('OIL PRICE ESCALATION RATE ...........'); call ff(ESCOIL, 10, 3); call put('  FRACTION')
    call dots('OPERATING COSTS ESCALATION RATE .....'); call ff(ESCOPC, 10, 3); call put('  FRACTION')
    call dots('DRIVR OPN COST ESCALATION RATE ......'); call ff(ESCDRV, 10, 3); call put('  FRACTION')
    call emit()
    if (IDEPRM == 0) then
      call sk(3); call put('DEPRECIATION TIME (STRAIGHT LINE) ...'); call ff(DEPYRS, 10, 2); call put('  YEARS   ')
      call emit()
    else if (IDEPRM > 0) then
      call sk(3); call put('ACRS DEPRECIATION SCHEDULE USED .....     5.00  YEARS   ')
      call emit()
    end if
    call put('1'); call emit()
    call emit()
    call sk(2); call put('PRICES AND COSTS'); call sk(36); call put('  LOW  '); call put('  MOST-LIKELY')
    call put('    HIGH  '); call emit()
    call sk(2); call rep(16, '-'); call sk(36); call put('-------'); call put('  -----------')
    call put('  --------'); call emit()
    call sk(3); call put('OIL PRICE ...........................'); call put('  $/BBL   ')
    call ff(OILPL(1), 11, 2); call ff(OILPM(1), 11, 2); call ff(OILPH(1), 11, 2)
    call dots('FIXED OPERATING COST PER PATTERN ....'); call put('  $/YR    ')
    call ff(real(xq(FOPCL(1)) * F3, 4), 11, 0); call ff(real(xq(FOPCM(1)) * F3, 4), 11, 0)
    call ff(real(xq(FOPCH(1)) * F3, 4), 11, 0)
    call dots('VARIABLE OPERATING COST .............'); call put('  $/BBL   ')
    call ff(real(xq(VOPCL(1)) * F3, 4), 11, 3); call ff(real(xq(VOPCM(1)) * F3, 4), 11, 3)
    call ff(real(xq(VOPCH(1)) * F3, 4), 11, 3)
    call dots('ELECTRIC DRIVER OPERATING COST ......'); call put('  $/KWHR  ')
    call ff(real(xq(ELECL(1)) * F3, 4), 11, 3); call ff(real(xq(ELECM(1)) * F3, 4), 11, 3)
    call ff(real(xq(ELECH(1)) * F3, 4), 11, 3)
    call dots('WELL WORKOVER COST PER PATTERN ......'); call put('  $/YR    '); call sk(11)
    call ff(real(xq(WKOPAT) * F3, 4), 11, 0)
    call dots('PROD WATER TREATING COST ............'); call put('  $/BBL   '); call sk(11)
    call ff(real(xq(CWTRTY(1)) * F3, 4), 11, 3)
    call dots('PROD WATER DISPOSAL COST ............'); call put('  $/BBL   '); call sk(11)
    call ff(real(xq(CWDSPY(1)) * F3, 4), 11, 3)
    call dots('COMPR MAINT AND LABOR COST ..........'); call put('  $/MCF   '); call sk(11)
    call ff(real(xq(CCMPY(1)) * F3, 4), 11, 3)
    call dots('TECHNICIAN AND INSTRUMENT COST ......'); call put('  $/MCF   '); call sk(11)
    call ff(real(xq(CTECHY(1)) * F3, 4), 11, 3)
    call emit()
    ! (the overhead of new patterns goes here; it prints nothing)
    if (NTANG /= 0) then
      call schedule_heading('TANGIBLE CAPITAL INVESTMENT SCHEDULE, $')
      do k = 1, NTANG
        call sk(9); call ii(k, 5); call ff(TANPL(k), 15, 2); call ff(TANPM(k), 15, 2); call ff(TANPH(k), 15, 2)
        call emit()
      end do
    end if
    if (NINTG /= 0) then
      call schedule_heading('INTANGIBLE CAPITAL INVESTMENT SCHEDULE, $')
      do k = 1, NINTG
        call sk(9); call ii(k, 5); call ff(ITNPL(k), 15, 2); call ff(ITNPM(k), 15, 2); call ff(ITNPH(k), 15, 2)
        call emit()
      end do
    end if
  end subroutine

  subroutine schedule_heading(t)
    character(len=*), intent(in) :: t
    call emit()
    call emit()
    call sk(20); call put(t); call emit()
    call emit()
    call sk(10); call put('YEAR        LOW         MOST LIKELY       HIGH '); call emit()
    call sk(10); call put('----     ----------     -----------   -----------'); call emit()
  end subroutine

  real function hpof(i)
    integer, intent(in) :: i
    hpof = real(xq(PKWH(i)) / 365.0 / 24.0 * 0.94 / 0.746, 4)
  end function

  subroutine next_active(act, i)
    real, intent(inout) :: act
    integer, intent(in) :: i
    act = real(xq(act) + PATNEW(i) + PATZON(i), 4)
    if (i > LIFE) act = real(xq(act) - PATNEW(i - LIFE) - PATZON(i - LIFE), 4)
  end subroutine

  subroutine schedule_reports()
    real :: act, yr, cum, rec
    integer :: i
    logical :: wells
    call emit()
    call put('0'); call sk(15); call put('PATTERN VOLUMES AND SCHEDULE - MOST LIKELY'); call put('(FOR ONE BURN ZONE) ')
    call emit()
    call sk(16); call rep(62, '-'); call emit()
    call emit()
    call sk(5); call put('PATTERN LIFE IS:'); call ii(LIFE, 4); call put(' YEARS'); call emit()
    call sk(14); call put('----  PROD  ----'); call sk(10); call put('----  INJ  ----'); call sk(3)
    call put('PATTERNS'); call put('  PATTERNS'); call emit()
    call sk(2); call put('YEAR'); call put('   OIL,MB '); call put('  GAS,MMCF'); call put('  WATER,MB')
    call put('  AIR,MMCF'); call put('  WATER,MB'); call put('  INITIATD'); call put('    TOTAL '); call emit()
    call sk(2); call put('----'); call rep(7, '  --------'); call emit()
    act = 0.0
    do i = 1, NYRS
      call next_active(act, i)
      call sk(2); call ii(i, 3); call ff(PTOIL(i), 10, 1); call ff(PTGAS(i), 10, 1); call ff(PTWTP(i), 10, 1)
      call ff(PTAIR(i), 10, 1); call ff(PTWTI(i), 10, 1); call ff(PATNEW(i), 10, 1); call ff(act, 10, 1)
      call emit()
    end do
    call put('1'); call emit()
    call put('0'); call sk(15); call put('PROJECT VOLUMES AND SCHEDULE - MOST LIKELY')
    call put('(ALL PATTERNS, ALL ZONES)'); call emit()
    call sk(16); call rep(67, '-'); call emit()
    call emit()
    call sk(6); call put('  PATTERNS'); call sk(8); call put('----  PROD  ----'); call sk(10)
    call put('----  INJ  ----'); call emit()
    call sk(2); call put('YEAR'); call put('    TOTAL '); call put('   OIL,MB '); call put('  GAS,MMCF')
    call put('  WATER,MB'); call put('  AIR,MMCF'); call put('  WATER,MB'); call put(' WAT DISP,MB')
    call put(' COMPR,HP'); call put(' SEC.OIL,MB'); call put(' REL.OIL,MB'); call emit()
    call sk(2); call put('----'); call rep(10, '  --------'); call emit()
    act = 0.0
    do i = 1, NYRS
      call next_active(act, i)
      call sk(2); call ii(i, 3); call ff(act, 10, 1); call ff(POILM(i), 10, 1); call ff(PGAS(i), 10, 1)
      call ff(PWTP(i), 10, 1); call ff(PAIR(i), 10, 1); call ff(PWTI(i), 10, 1); call ff(PWDSP(i), 10, 1)
      call ff(hpof(i), 10, 1); call ff(SECOIL(i), 10, 1); call ff(RELOIL(i), 10, 1)
      call emit()
    end do
    call emit()
    call put('0'); call sk(14); call put('PROJECT PRODUCTION/INJECTION REPORT'); call put('(ALL PATTERNS, ALL ZONES)')
    call emit()
    call sk(15); call rep(60, '-'); call emit()
    call emit()
    call sk(6); call put('  TIME    OIL    WASTE GAS    WATER    AIR INJ   WAT INJ   CUM OIL   OIL RECV   ')
    call emit()
    call sk(6); call put(' YEARS   STB/D     MSCF/D     STB/D     MSCF/D    STB/D      MBBL    FRACTION   ')
    call emit()
    call sk(6); call put(' -----  -------  ---------  ---------  --------  -------  ---------  --------   ')
    call emit()
    cum = 0.0
    yr = real(xq(STRTDT) - 1.0, 4)
    do i = 1, NYRS
      yr = real(xq(yr) + 1.0, 4)
      cum = real(xq(cum) + POILM(i), 4)
      rec = real(xq(cum) / OOIPTZ / 1000.0 / real(NBZ, xp), 4)
      call sk(1); call ii(i, 3); call ff(yr, 8, 0)
      call ff(real(1000.0 * xq(POILM(i)) / 365.0, 4), 9, 1)
      call ff(real(1000.0 * xq(PGAS(i)) / 365.0, 4), 10, 1)
      call sk(1)
      call ff(real(1000.0 * xq(PWTP(i)) / 365.0, 4), 10, 1)
      call ff(real(1000.0 * xq(PAIR(i)) / 365.0, 4), 10, 1)
      call ff(real(1000.0 * xq(PWTI(i)) / 365.0, 4), 10, 1)
      call ff(cum, 10, 1)
      call sk(1); call ff(rec, 9, 4)
      call emit()
    end do
    wells = (xq(WPP1) + WPP2 + WPP3 + WPP4) /= 0.0_xp
    if (wells) then
      call put('1'); call emit()
      call put('0'); call put('MAJOR CAPITAL ITEMS'); call emit()
      call sk(1); call rep(19, '-')
      call dots('INJECTOR DRILLING  COST .............'); call ff(merge(0.0, CWDRL, WPP1 == 0.0), 10, 0)
      call put('  $/WELL  ')
      call dots('PRODUCER EQUIPMENT COST .............'); call ff(merge(0.0, CPREQ, WPP2 == 0.0), 10, 0)
      call put('  $/WELL  ')
      call dots('COST TO UPGRADE SECONDARY PROD ......'); call ff(merge(0.0, CUPSEC, WPP3 == 0.0), 10, 0)
      call put('  $/WELL  ')
      call dots('COST TO CONVERT PROD TO INJ .........'); call ff(merge(0.0, CCONV, WPP4 == 0.0), 10, 0)
      call put('  $/WELL  ')
      call dots('COST TO UPGRADE TO SEC. OPERATIONS ..'); call ff(CUPOPS, 10, 0); call put('  $/WELL  ')
      call dots('WATER TREATMENT CAPITAL .............'); call ff(WTRCAP, 10, 1); call put('  M$      ')
      call dots('WASTE GAS TREATMENT CAPITAL .........'); call ff(GASCAP, 10, 1); call put('  M$      ')
      call dots('CENTRAL PLANT FACILITIES ............'); call ff(PLTCAP, 10, 1); call put('  M$      ')
      call dots('TOTAL FACILITIES CAPITAL ............'); call ff(FACCAP, 10, 1); call put('  M$      ')
      call emit()
    end if
    call put('0'); call sk(25); call put('PROJECT CAPITAL SCHEDULE - MOST LIKELY'); call emit()
    call sk(26); call rep(38, '-'); call emit()
    call emit()
    call sk(9); call put('--- PATTERN ---'); call sk(4); call put('PATTERNS'); call sk(1); call put('    AIR   ')
    call put('    HP    '); call sk(6); call put('--- PROJECT M$ ---'); call emit()
    call sk(2); call put('YEAR'); call put('  TANGIBLE'); call put('  INTANGBL'); call put('  INITIATD')
    call put('   MSCF/D '); call put('  COMPRESS'); call put('  COMPRESS'); call put('  TANGIBLE')
    call put('  INTANGBL'); call emit()
    call sk(2); call put('----'); call rep(8, '  --------'); call emit()
    do i = 1, NYRS
      call sk(2); call ii(i, 3); call sk(1); call ff(TANPM(i), 10, 0); call ff(ITNPM(i), 10, 0)
      call ff(real(xq(PATNEW(i)) + PATZON(i), 4), 10, 1); call ff(AIRDAY(i), 10, 1)
      call ff(hpof(i), 10, 0); call ff(real(xq(CMPCAP(i)) / 1000.0, 4), 10, 0)
      call ff(real(xq(TANJM(i)) / 1000.0, 4), 10, 0); call ff(real(xq(ITNJM(i)) / 1000.0, 4), 10, 0)
      call emit()
    end do
  end subroutine
end module refreport

program econ_input_reference
  use refreport
  implicit none
  character(len=512) :: deck, dump
  character(len=16) :: tag
  character(len=80) :: line
  integer :: ud, ue, ios, iecon, idum(4)
  real :: rdum(6)
  call get_command_argument(1, deck)
  call get_command_argument(2, dump)
  open (newunit=ud, file=trim(dump), status='old', action='read')
  open (newunit=ue, file=trim(deck), status='old', action='read')
  idum = 0
  rdum = 0
  do
    read (ud, *, iostat=ios) tag
    if (ios /= 0) exit
    read (ud, *) tag, iecon
    read (ud, *) tag, NPTS
    read (ud, *) tag, NBZ
    read (ud, *) tag, DEPTH
    read (ud, *) tag, APIGRV
    read (ud, *) tag, PATARE
    read (ud, *) tag, HPCOMP
    read (ud, *) tag, OOIPTZ
    read (ud, *) tag, TIMYRS
    read (ud, *) tag, CUMOIL
    read (ud, *) tag, CUMGAS
    read (ud, *) tag, CUMWTP
    read (ud, *) tag, CUMAIR
    read (ud, *) tag, CUMWTI
    ! The case's records: its title and reservoir records (read only to be
    ! passed over), then, with economics, its economic records.
    read (ue, '(A)') line
    read (ue, *) idum(1:4)
    read (ue, *) rdum(1:3)
    read (ue, *) rdum(1:3)
    read (ue, *) rdum(1:3)
    read (ue, *) rdum(1:4)
    read (ue, *) rdum(1:6)
    if (iecon > 0) then
      read (ue, '(A)') line
      ECTITL = line
      call economic_input(ue)
    end if
    do
      read (ue, '(A)') line
      if (line(1:4) == 'END ') exit
    end do
  end do
contains
  function fnum(x) result(s)
    real, intent(in) :: x
    character(len=20) :: s
    write (s, '(ES16.9)') x
  end function

  ! INEC: what the driver and the economic input clear, the banner, the
  ! economic records, the checks, the data report and the schedule builder.
  subroutine economic_input(ue)
    integer, intent(in) :: ue
    integer, save :: k = 0  ! a left-out pattern year keeps the last one read
    integer :: m, j
    real :: hpm
    RELOIL = 0; SECOIL = 0; OILPL = 0; OILPM = 0; OILPH = 0; GASPL = 0; GASPM = 0; GASPH = 0
    FOPCL = 0; FOPCM = 0; FOPCH = 0; VOPCL = 0; VOPCM = 0; VOPCH = 0; ELECL = 0; ELECM = 0; ELECH = 0
    CWTRTY = 0; CWDSPY = 0; CCMPY = 0; TANPL = 0; TANPM = 0; TANPH = 0; ITNPL = 0; ITNPM = 0; ITNPH = 0
    TANJL = 0; TANJM = 0; TANJH = 0; ITNJL = 0; ITNJM = 0; ITNJH = 0; POILL = 0; POILM = 0; POILH = 0
    WKOVR = 0; WPTBY = 0; CTECHY = 0; PGAS = 0; PWTP = 0; PAIR = 0; CMPCAP = 0; PKWH = 0; PWTI = 0
    PWDSP = 0; PTKWH = 0; PTWTI = 0; PTOIL = 0; PTGAS = 0; PTWTP = 0; PTAIR = 0; PATNEW = 0; PATZON = 0
    OVHCST = 0; AIRDAY = 0; YEARS = 0; CAPOV3 = 0
    PCTBOR = 0; RATDBT = 0; IRPAY1 = 0; IRPAY2 = 0
    call banner()
    read (ue, *) NPRJYR, ISTATE, IDIST, IPRTEC, IFITOP, IPRCIN, NTANG, NINTG, IDISCM, ISECDF, IBORRW
    if (IBORRW /= 0) read (ue, *) PCTBOR, RATDBT, IRPAY1, IRPAY2
    read (ue, *) CAPCMP, CAPWGT, CAPWTR, CAPSUR, CAPWEL, CAPPLT
    read (ue, *) WKOPAT, CWTRT, CWDSP, CCMPML, CTECH
    read (ue, *) WCAPMO, STRTUP, OILUNC
    read (ue, *) WPP1, WPP2, WPP3, WPP4
    read (ue, *) DISCNT, FINFL, ROYRAT, SEVRAT, FITRAT, ITCRAT, DEPYRS, SITRAT
    read (ue, *) WPTRAT, WPTPHO, WPTEND, STRTDT, WPTBAS
    read (ue, *) SECBAS, SECRT0, SECDCL
    if (ISECDF == 1) read (ue, *) (SECOIL(j), j = 1, NPRJYR)
    read (ue, *) ESCOIL, ESCOPC, ESCDRV, ESCTAN, ESCINT, ESCWKO
    read (ue, *) (PATNEW(j), j = 1, NPRJYR)
    if (IPRCIN > 0) then
      read (ue, *) OILPL(1), OILPM(1), OILPH(1)
      read (ue, *) FOPCL(1), FOPCM(1), FOPCH(1)
      read (ue, *) VOPCL(1), VOPCM(1), VOPCH(1)
      read (ue, *) ELECL(1), ELECM(1), ELECH(1)
    end if
    do m = 1, NTANG
      read (ue, *) k, TANPL(k), TANPM(k), TANPH(k)
    end do
    do m = 1, NINTG
      read (ue, *) k, ITNPL(k), ITNPM(k), ITNPH(k)
    end do
    call pattern_years()
    PBASE = OILPM(1)
    if (PBASE <= 0.0) PBASE = 30.0
    call ecftr(PBASE, ISTATE)
    call cheke()
    call data_report()
    call build(hpm)
    if (IPRTEC > 0) call schedule_reports()
    call escalate()
    call handed_on()
  end subroutine

  ! The last step of the schedule builder: volumes to BBL and MCF, then each
  ! price and cost of year i escalated from its year-1 value (the capital and
  ! the costs laid over the years, from their own value) by its rate to the
  ! power i - 1. The operating-cost factor is a float; the others are not
  ! rounded before they are applied.
  subroutine escalate()
    integer :: i, e
    real :: Q
    real(xp) :: fo, fg, fd, ft, fi, fw, fb
    do i = 1, NYRS
      e = i - 1
      POILL(i) = real(xq(POILL(i)) * 1000.0, 4); POILH(i) = real(xq(POILH(i)) * 1000.0, 4)
      POILM(i) = real(xq(POILM(i)) * 1000.0, 4); PGAS(i) = real(xq(PGAS(i)) * 1000.0, 4)
      PWTP(i) = real(xq(PWTP(i)) * 1000.0, 4); PAIR(i) = real(xq(PAIR(i)) * 1000.0, 4)
      PWTI(i) = real(xq(PWTI(i)) * 1000.0, 4); PWDSP(i) = real(xq(PWDSP(i)) * 1000.0, 4)
      fo = ipow(1.0_xp + ESCOIL, e); fg = ipow(1.0_xp + ESCGAS, e); fd = ipow(1.0_xp + ESCDRV, e)
      ft = ipow(1.0_xp + ESCTAN, e); fi = ipow(1.0_xp + ESCINT, e); fw = ipow(1.0_xp + ESCWKO, e)
      fb = ipow(1.0_xp + ESCWPB, e)
      Q = real(ipow(1.0_xp + ESCOPC, e), 4)
      OILPL(i) = real(xq(OILPL(1)) * fo, 4); OILPM(i) = real(xq(OILPM(1)) * fo, 4)
      OILPH(i) = real(xq(OILPH(1)) * fo, 4)
      GASPL(i) = real(xq(GASPL(1)) * fg, 4); GASPM(i) = real(xq(GASPM(1)) * fg, 4)
      GASPH(i) = real(xq(GASPH(1)) * fg, 4)
      VOPCL(i) = real(xq(VOPCL(1)) * Q, 4); VOPCM(i) = real(xq(VOPCM(1)) * Q, 4); VOPCH(i) = real(xq(VOPCH(1)) * Q, 4)
      ELECL(i) = real(xq(ELECL(1)) * fd, 4); ELECM(i) = real(xq(ELECM(1)) * fd, 4)
      ELECH(i) = real(xq(ELECH(1)) * fd, 4)
      TANJL(i) = real((xq(TANJL(i)) + 0.75 * xq(CMPCAP(i))) * ft, 4)
      TANJM(i) = real((xq(TANJM(i)) + 0.75 * xq(CMPCAP(i))) * ft, 4)
      TANJH(i) = real((xq(TANJH(i)) + 0.75 * xq(CMPCAP(i))) * ft, 4)
      ITNJL(i) = real((xq(ITNJL(i)) + 0.25 * xq(CMPCAP(i))) * fi, 4)
      ITNJM(i) = real((xq(ITNJM(i)) + 0.25 * xq(CMPCAP(i))) * fi, 4)
      ITNJH(i) = real((xq(ITNJH(i)) + 0.25 * xq(CMPCAP(i))) * fi, 4)
      WKOVR(i) = real(xq(WKOVR(i)) * fw, 4)
      WPTBY(i) = real(xq(WPTBY(1)) * fb, 4)
      FOPCL(i) = real(xq(FOPCL(i)) * Q, 4); FOPCM(i) = real(xq(FOPCM(i)) * Q, 4); FOPCH(i) = real(xq(FOPCH(i)) * Q, 4)
      OVHCST(i) = real(xq(OVHCST(i)) * Q, 4)
      CWTRTY(i) = real(xq(CWTRTY(1)) * Q, 4); CWDSPY(i) = real(xq(CWDSPY(1)) * Q, 4)
      CCMPY(i) = real(xq(CCMPY(1)) * Q, 4); CTECHY(i) = real(xq(CTECHY(1)) * Q, 4)
      if (i >= 2) YEARS(i) = real(xq(YEARS(i - 1)) + 1.0, 4)
    end do
  end subroutine

  ! What the economic input hands to the analysis, one "#V NAME values" line
  ! a field, by the names that build/econ_input_dump gives its ECON lines.
  subroutine handed_on()
    call rv('F1', F1); call rv('F2', F2); call rv('F3', F3)
    call iv('NPRJYR', NPRJYR); call iv('NYRS', NYRS); call iv('ISTATE', ISTATE); call iv('IFITOP', IFITOP)
    call iv('IDISCM', IDISCM); call iv('IDEPRM', IDEPRM); call iv('IRPAY1', IRPAY1); call iv('IRPAY2', IRPAY2)
    call iv('IBORRW', IBORRW); call iv('IPRTEC', IPRTEC)
    call rv('PCTBOR', PCTBOR); call rv('RATDBT', RATDBT); call rv('WCAPMO', WCAPMO); call rv('STRTUP', STRTUP)
    call rv('DISCNT', DISCNT); call rv('FINFL', FINFL); call rv('ROYRAT', ROYRAT); call rv('SEVRAT', SEVRAT)
    call rv('WPTRAT', WPTRAT); call rv('FITRAT', FITRAT); call rv('ITCRAT', ITCRAT); call rv('DEPYRS', DEPYRS)
    call rv('SITRAT', SITRAT); call rv('WPTPHO', WPTPHO); call rv('WPTEND', WPTEND)
    call av('POILL', POILL); call av('POILM', POILM); call av('POILH', POILH); call av('PWTP', PWTP)
    call av('PAIR', PAIR); call av('PGAS', PGAS); call av('PKWH', PKWH); call av('PWTI', PWTI)
    call av('PWDSP', PWDSP); call av('OILPM', OILPM); call av('OILPL', OILPL); call av('OILPH', OILPH)
    call av('GASPM', GASPM); call av('GASPL', GASPL); call av('GASPH', GASPH)
    call av('FOPCM', FOPCM); call av('FOPCL', FOPCL); call av('FOPCH', FOPCH)
    call av('VOPCM', VOPCM); call av('VOPCL', VOPCL); call av('VOPCH', VOPCH)
    call av('ELECM', ELECM); call av('ELECL', ELECL); call av('ELECH', ELECH); call av('WKOVR', WKOVR)
    call av('TANJM', TANJM); call av('TANJL', TANJL); call av('TANJH', TANJH)
    call av('ITNJM', ITNJM); call av('ITNJL', ITNJL); call av('ITNJH', ITNJH)
    call av('CWTRTY', CWTRTY); call av('CWDSPY', CWDSPY); call av('CCMPY', CCMPY); call av('CTECHY', CTECHY)
    call av('WPTBY', WPTBY); call av('RELOIL', RELOIL); call av('PTOIL', PTOIL); call av('PTWTP', PTWTP)
    call av('PTAIR', PTAIR); call av('PTWTI', PTWTI); call av('YEARS', YEARS); call av('OVHCST', OVHCST)
  end subroutine

  subroutine rv(name, x)
    character(len=*), intent(in) :: name
    real, intent(in) :: x
    write (*, '(A)') '#V ' // name // ' ' // trim(adjustl(fnum(x)))
  end subroutine

  subroutine iv(name, n)
    character(len=*), intent(in) :: name
    integer, intent(in) :: n
    character(len=20) :: t
    write (t, '(I0)') n
    write (*, '(A)') '#V ' // name // ' ' // trim(t)
  end subroutine

  subroutine av(name, a)
    character(len=*), intent(in) :: name
    real, intent(in) :: a(ny)
    character(len=20*ny) :: t
    integer :: k
    t = ''
    do k = 1, ny
      t = trim(t) // ' ' // trim(adjustl(fnum(a(k))))
    end do
    write (*, '(A)') '#V ' // name // trim(t)
  end subroutine
end program
