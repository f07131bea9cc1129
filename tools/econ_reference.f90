! A second implementation of the economic analysis, written apart from
! src/econ_analysis, for tools/econ_crosscheck.py: it reads what econ_dump
! prints of the economic case data and prints the stored results the same way.
! Stored values are REAL(4); every formula is evaluated in REAL(10) (x87
! extended) by starting it with a REAL(10) operand.
module ipw
contains
  function ip(x, n) result(y)
    real(10), intent(in) :: x
    integer, intent(in) :: n
    real(10) :: y
    integer :: k
    y = 1.0_10
    do k = 1, abs(n)
      y = y * x
    end do
    if (n < 0) y = 1.0_10 / y
  end function
end module

program ref
  use ipw
  implicit none
  integer, parameter :: X10 = 10
  character(16) :: nm
  real :: F1, F2, F3, API, v
  integer :: NPRJYR, NYRS, ISTATE, IFITOP, IDISCM, IDEPRM, IRPAY1, IRPAY2, IBORRW
  real :: PCTBOR, RATDBT, WCAPMO, STRTUP, DISCNT, FINFL, ROYRAT, SEVRAT, WPTRAT, FITRAT, ITCRAT, DEPYRS, SITRAT, WPTPHO, WPTEND
  real, dimension(51) :: POILL, POILM, POILH, PWTP, PAIR, PGAS, PKWH, PWDSP, OILPM, OILPL, OILPH, GASPM, GASPL, GASPH, &
       FOPCM, FOPCL, FOPCH, VOPCM, VOPCL, VOPCH, ELECM, ELECL, ELECH, WKOVR, TANJM, TANJL, TANJH, ITNJM, ITNJL, ITNJH, &
       CWTRTY, CWDSPY, CCMPY, CTECHY, WPTBY, RELOIL, YEARS, OVHCST
  real, dimension(51) :: OILPRD, GASVOL, WATPRD, AIRINJ, OILPRC, GASPRC, FIXOPC, VAROPC, DRVOPC, WOVCST, TANCAP, INTCAP, &
       DEPREC, DBTINT, BORROW, UNAMRT, PRNPAY, SDOIL, SDOPRC, SDGASP, SDFIXC, SDVARC, SDDRVC, SDTANC, SDINTC
  real, dimension(51) :: WPTDIF, WPTAX, WPTADJ, OILDAY, GASDAY, WTRDAY, AIRDAY, GROMBL, OILSAL, GASSAL, GRSSAL, NETOIL, NETGAS, &
       ROYLTY, NETSAL, SEVTAX, FIXCST, VARCST, DRVCST, WTRCST, DSPCST, CMPCST, TECCST, TOTOPC, WRKCAP, NETOPI, CUMNOI, CUMBTC, &
       STATAX, INTDEP, TAXCRD, TAXINC, FEDTAX, ATCF, CUMATC, CUMATK, CUMATD, CUMBTK, CUMBTD, PVFACT
  real :: WCF, W, T, Q, B, p, A, Bt, Cm, phi, D, best, C, r, X, P2, XOLD, F, G, dd, kk, air, SV, K2, AA
  real :: TOTOIL, TNETOL, PVNOIL, TGRSAL, PVGRSS, TTOPC, PVT, TBTCF, TATCF, PVTANC, TTANC, PVINTC, TINTC, PVOVRH, TOVRH, PVDINT, &
       TDBINT, PVPRIN, TWPTAX, TFDTAX, DISCMN, S1, S2, S3, S4, S5, S6, DCFSD, DCFBT, DCFAT, PRJAOR, PAYOUT, RORPCT, INVEFF, ECLIFE
  real :: S, POS, INV, MAXINV, C0, CJ, PJ, ZERO
  real :: TNETSL, PVNETS
  ! what only the report prints: the other totals and present values, and the report's own sums and ratios
  real :: TSEVTX, PVSEVT, TFIXC, PVFIXC, TVARC, PVVARC, TDRVC, PVDRVC, TCMPC, PVCMPC, TTECC, PVTECC, TWRKC, PVWRKC, &
       TWOVC, PVWOVC, TWTRC, PVWTRC, TDSPC, PVDSPC, TSTTAX, TBORRW, TOPC, TCAPI, TPEXP, PVOPC, PVCAPI, PVPEXP
  integer :: i, j, k, life, E, JS, JE, n, L, it, nch, first
  real :: last
  logical :: paid, conv
  real, dimension(51) :: SAVED
  integer :: u
  u = 10
  open(u, file='econ_in.txt', status='old')
  read(u,*) nm, F1; read(u,*) nm, F2; read(u,*) nm, F3; read(u,*) nm, API
  read(u,*) nm, v; NPRJYR = nint(v); read(u,*) nm, v; NYRS = nint(v); read(u,*) nm, v; ISTATE = nint(v)
  read(u,*) nm, v; IFITOP = nint(v); read(u,*) nm, v; IDISCM = nint(v); read(u,*) nm, v; IDEPRM = nint(v)
  read(u,*) nm, PCTBOR; read(u,*) nm, RATDBT; read(u,*) nm, v; IRPAY1 = nint(v); read(u,*) nm, v; IRPAY2 = nint(v)
  read(u,*) nm, v; IBORRW = nint(v)
  read(u,*) nm, WCAPMO; read(u,*) nm, STRTUP; read(u,*) nm, DISCNT; read(u,*) nm, FINFL; read(u,*) nm, ROYRAT
  read(u,*) nm, SEVRAT; read(u,*) nm, WPTRAT; read(u,*) nm, FITRAT; read(u,*) nm, ITCRAT; read(u,*) nm, DEPYRS
  read(u,*) nm, SITRAT; read(u,*) nm, WPTPHO; read(u,*) nm, WPTEND
  read(u,*) nm, POILL(1:50); read(u,*) nm, POILM(1:50); read(u,*) nm, POILH(1:50); read(u,*) nm, PWTP(1:50)
  read(u,*) nm, PAIR(1:50); read(u,*) nm, PGAS(1:50); read(u,*) nm, PKWH(1:50); read(u,*) nm, PWDSP(1:50)
  read(u,*) nm, OILPM(1:50); read(u,*) nm, OILPL(1:50); read(u,*) nm, OILPH(1:50)
  read(u,*) nm, GASPM(1:50); read(u,*) nm, GASPL(1:50); read(u,*) nm, GASPH(1:50)
  read(u,*) nm, FOPCM(1:50); read(u,*) nm, FOPCL(1:50); read(u,*) nm, FOPCH(1:50)
  read(u,*) nm, VOPCM(1:50); read(u,*) nm, VOPCL(1:50); read(u,*) nm, VOPCH(1:50)
  read(u,*) nm, ELECM(1:50); read(u,*) nm, ELECL(1:50); read(u,*) nm, ELECH(1:50)
  read(u,*) nm, WKOVR(1:50); read(u,*) nm, TANJM(1:50); read(u,*) nm, TANJL(1:50); read(u,*) nm, TANJH(1:50)
  read(u,*) nm, ITNJM(1:50); read(u,*) nm, ITNJL(1:50); read(u,*) nm, ITNJH(1:50)
  read(u,*) nm, CWTRTY(1:50); read(u,*) nm, CWDSPY(1:50); read(u,*) nm, CCMPY(1:50); read(u,*) nm, CTECHY(1:50)
  read(u,*) nm, WPTBY(1:50); read(u,*) nm, RELOIL(1:50); read(u,*) nm, YEARS(1:50); read(u,*) nm, OVHCST(1:50)
  close(u)
  ZERO = 0.0
  DEPREC = 0; DBTINT = 0; BORROW = 0; UNAMRT = 0; PRNPAY = 0
  ! set-up
  do i = 1, NYRS
    OILPRD(i) = (real(POILL(i),X10) + 2.0*POILM(i) + POILH(i)) / 4.0
    GASVOL(i) = 0; WATPRD(i) = PWTP(i); AIRINJ(i) = PAIR(i)
    OILPRC(i) = real(1.0,X10) * OILPM(i)
    if (ISTATE == 50) OILPRC(i) = (real(OILPRC(i),X10) / 1.0 + 9.0) * 1.0 - 9.0
    GASPRC(i) = real(1.0,X10) * GASPM(i)
    FIXOPC(i) = real(F3,X10) * FOPCM(i); VAROPC(i) = real(F3,X10) * VOPCM(i)
    DRVOPC(i) = real(F3,X10) * ELECM(i); WOVCST(i) = real(F3,X10) * WKOVR(i)
    TANCAP(i) = real(F2,X10) * TANJM(i); INTCAP(i) = real(F2,X10) * ITNJM(i)
    SDOIL(i) = (real(POILH(i),X10) - POILL(i)) / 2.65
    SDOPRC(i) = (real(OILPH(i),X10) - OILPL(i)) / 2.65 / 1000000.0
    SDGASP(i) = (real(GASPH(i),X10) - GASPL(i)) / 2.65 / 1000000.0
    SDFIXC(i) = (real(FOPCH(i),X10) - FOPCL(i)) / 2.65 / 1000000.0
    SDVARC(i) = (real(VOPCH(i),X10) - VOPCL(i)) / 2.65 / 1000000.0
    SDDRVC(i) = (real(ELECH(i),X10) - ELECL(i)) / 2.65 / 1000000.0
    SDTANC(i) = (real(TANJH(i),X10) - TANJL(i)) / 2.65 / 1000000.0
    SDINTC(i) = (real(ITNJH(i),X10) - ITNJL(i)) / 2.65 / 1000000.0
  end do
  do i = 1, NYRS
    write(*,'(A,I3,8ES17.9)') 'MEAN ', i, TANCAP(i), INTCAP(i), OILPRC(i), FIXOPC(i), VAROPC(i), DRVOPC(i), WOVCST(i), CWTRTY(i)
  end do
  STRTUP = real(STRTUP,X10) / 1000.0
  do i = 1, NYRS
    OILPRC(i) = real(OILPRC(i),X10)/1000000.0; GASPRC(i) = real(GASPRC(i),X10)/1000000.0
    TANCAP(i) = real(TANCAP(i),X10)/1000000.0; INTCAP(i) = real(INTCAP(i),X10)/1000000.0
    FIXOPC(i) = real(FIXOPC(i),X10)/1000000.0; VAROPC(i) = real(VAROPC(i),X10)/1000000.0
    DRVOPC(i) = real(DRVOPC(i),X10)/1000000.0; WOVCST(i) = real(WOVCST(i),X10)/1000000.0
  end do
  W = 0; best = 0; life = 1
  WCF = real(WCAPMO,X10) / 12.0
  do i = 1, NPRJYR
    WPTDIF(i) = 0; WPTAX(i) = 0; WPTADJ(i) = 0
    Q = OILPRD(i)
    OILDAY(i) = real(Q,X10)/365.0; GASDAY(i) = real(PGAS(i),X10)/365.0
    WTRDAY(i) = real(WATPRD(i),X10)/365.0; AIRDAY(i) = real(AIRINJ(i),X10)/365.0
    GROMBL(i) = real(Q,X10)/1000.0
    OILSAL(i) = real(Q,X10)*OILPRC(i); GASSAL(i) = real(GASPRC(i),X10)*GASVOL(i)
    GRSSAL(i) = real(OILSAL(i),X10) + GASSAL(i)
    NETOIL(i) = real(Q,X10)*(1.0_10 - ROYRAT); NETGAS(i) = real(GASVOL(i),X10)*(1.0_10-ROYRAT)/1000.0
    ROYLTY(i) = real(GRSSAL(i),X10)*ROYRAT; NETSAL(i) = real(GRSSAL(i),X10) - ROYLTY(i)
    SEVTAX(i) = real(NETSAL(i),X10)*SEVRAT
    FIXCST(i) = FIXOPC(i); VARCST(i) = real(Q,X10)*VAROPC(i); DRVCST(i) = real(DRVOPC(i),X10)*PKWH(i)
    WTRCST(i) = real(WATPRD(i),X10)*CWTRTY(i)/1000000.0*F3
    DSPCST(i) = real(CWDSPY(i),X10)*PWDSP(i)/1000000.0*F3
    CMPCST(i) = real(AIRINJ(i),X10)*CCMPY(i)/1000000.0*F3
    TECCST(i) = real(AIRINJ(i),X10)*CTECHY(i)/1000000.0*F3
    OVHCST(i) = real(F1,X10)*OVHCST(i) + real(0.02,X10)*(real(INTCAP(i),X10)+TANCAP(i)) + real(0.2,X10)*(real(TECCST(i),X10) &
         + CMPCST(i) + DSPCST(i) + WTRCST(i) + DRVCST(i) + VARCST(i) + FIXCST(i) + WOVCST(i))
    TOTOPC(i) = real(OVHCST(i),X10) + DSPCST(i) + WTRCST(i) + DRVCST(i) + VARCST(i) + FIXCST(i) + CMPCST(i) + TECCST(i) &
         + WOVCST(i) + SEVTAX(i)
    T = TOTOPC(i); if (T < 0) T = 0
    WRKCAP(i) = (real(T,X10) - W)*WCF; W = T
    NETOPI(i) = real(NETSAL(i),X10) - TOTOPC(i)
    if (i == 1) then
      CUMNOI(i) = NETOPI(i)
    else
      CUMNOI(i) = real(NETOPI(i),X10) + CUMNOI(i-1)
    end if
    B = real(NETOPI(i),X10) - INTCAP(i) - TANCAP(i) - WRKCAP(i)
    if (i == 1) then
      CUMBTC(i) = real(B,X10) + ZERO
    else
      CUMBTC(i) = real(B,X10) + CUMBTC(i-1)
    end if
    ! windfall
    if (WPTRAT /= 0 .and. API > 16.0) then
      p = real(OILPRC(i),X10)*1000000.0
      A = real(0.7,X10)*(real(p,X10) - 16.65); if (A <= 0) A = 0
      WPTDIF(i) = real(p,X10) - WPTBY(i); if (WPTDIF(i) <= 0) WPTDIF(i) = 0
      Bt = real(WPTDIF(i),X10)*WPTRAT; Cm = real(A,X10) - Bt; if (Cm < 0) Cm = 0
      WPTAX(i) = real(NETOIL(i),X10)*(1.0_10-SEVRAT)*WPTDIF(i)*WPTRAT/1000000.0; if (WPTAX(i) < 0) WPTAX(i) = 0
      phi = 1
      if (YEARS(i) >= WPTPHO) then
        D = 1.0_10 + WPTEND - WPTPHO
        if (D > 0) then
          phi = (real(WPTEND,X10) - YEARS(i))/D; if (phi <= 0) phi = 0
        end if
      end if
      WPTAX(i) = real(phi,X10)*WPTAX(i)
      WPTADJ(i) = real(RELOIL(i),X10)*(1.0_10-ROYRAT)*Cm*phi/1000.0; if (WPTADJ(i) < 0) WPTADJ(i) = 0
      WPTAX(i) = real(WPTAX(i),X10) - WPTADJ(i); if (WPTAX(i) <= 0) WPTAX(i) = 0
    end if
    STATAX(i) = real(SITRAT,X10)*NETOPI(i); if (STATAX(i) <= 0) STATAX(i) = 0
    ! depreciation
    if (TANCAP(i) > 0) then
      C = TANCAP(i)
      if (IDEPRM == 1 .and. YEARS(i) >= 1981.0) then
        E = i + 4
      else
        E = int(real(i,X10) + DEPYRS - 1.0)
      end if
      E = min(E, NYRS)
      do j = i, E
        if (YEARS(i) <= 1980.0 .or. IDEPRM == 0) then
          DEPREC(j) = real(DEPREC(j),X10) + real(C,X10)/DEPYRS
        else
          k = j - i
          if (int(YEARS(i)) >= 1981 .and. int(YEARS(i)) <= 1984) then
            DEPREC(j) = real(DEPREC(j),X10) + real(C,X10)*acrs(1,k)
          else if (int(YEARS(i)) == 1985) then
            DEPREC(j) = real(DEPREC(j),X10) + real(C,X10)*acrs(2,k)
          else if (int(YEARS(i)) >= 1986) then
            DEPREC(j) = real(DEPREC(j),X10) + real(C,X10)*acrs(3,k)
          end if
        end if
      end do
    end if
    INTDEP(i) = real(INTCAP(i),X10) + DEPREC(i)
    ! loan
    if (IBORRW /= 0) then
      r = real(RATDBT,X10)/100.0
      B = (real(TANCAP(i),X10) + INTCAP(i))*PCTBOR/100.0
      if (B > 0.001) then
        BORROW(i) = real(BORROW(i),X10) + B
        j = i
        do while (j < IRPAY1)
          X = real(r,X10)*B
          if (j+1 <= 50) BORROW(j+1) = real(BORROW(j+1),X10) + X
          B = real(B,X10)*(1.0_10 + r)
          if (j <= 50) UNAMRT(j) = real(UNAMRT(j),X10) + B
          j = j + 1
        end do
        JS = max(IRPAY1, i); JE = min(IRPAY2, NYRS)
        if (JS <= IRPAY2) then
          n = IRPAY2 - JS + 1
          P2 = real(B,X10)*r/(1.0_10 - ip(1.0_10 + r, -n))
          do j = JS, JE
            X = real(r,X10)*B
            DBTINT(j) = real(DBTINT(j),X10) + X
            PRNPAY(j) = real(PRNPAY(j),X10) + P2 - X; if (PRNPAY(j) < 0) PRNPAY(j) = 0
            B = real(B,X10) - P2 + X
            UNAMRT(j) = real(UNAMRT(j),X10) + B
          end do
        end if
      end if
    end if
    TAXCRD(i) = real(ITCRAT,X10)*TANCAP(i)
    TAXINC(i) = real(NETOPI(i),X10) - WPTAX(i) - INTDEP(i) - STATAX(i) - DBTINT(i)
    FEDTAX(i) = real(TAXINC(i),X10)*FITRAT
    if (IFITOP == 1 .and. FEDTAX(i) < 0) FEDTAX(i) = 0
    FEDTAX(i) = real(FEDTAX(i),X10) - TAXCRD(i)
    ATCF(i) = real(NETOPI(i),X10) - FEDTAX(i) - WPTAX(i) - STATAX(i) - INTCAP(i) - TANCAP(i) - WRKCAP(i) - DBTINT(i) - PRNPAY(i)
    if (i == 1) then
      CUMATC(i) = real(ATCF(i),X10) + (-STRTUP)
    else
      CUMATC(i) = real(ATCF(i),X10) + CUMATC(i-1)
    end if
    NETOIL(i) = real(NETOIL(i),X10)/1000.0
    if (CUMATC(i) > best) then
      best = CUMATC(i); life = i
    end if
  end do
  ECLIFE = life; NYRS = life
  ! discounting
  DISCMN = (1.0_10 + FINFL)*(1.0_10 + DISCNT) - 1.0
  TOTOIL=0; TNETOL=0; PVNOIL=0; TGRSAL=0; PVGRSS=0; TTOPC=0; PVT=0; TBTCF=0; TATCF=0; PVTANC=0; TTANC=0; PVINTC=0; TINTC=0
  PVOVRH=0; TOVRH=0; PVDINT=0; TDBINT=0; PVPRIN=0; TWPTAX=0; TFDTAX=0; air=0; S1=0;S2=0;S3=0;S4=0;S5=0;S6=0
  TNETSL=0; PVNETS=0
  TSEVTX=0; PVSEVT=0; TFIXC=0; PVFIXC=0; TVARC=0; PVVARC=0; TDRVC=0; PVDRVC=0; TCMPC=0; PVCMPC=0; TTECC=0; PVTECC=0
  TWRKC=0; PVWRKC=0; TWOVC=0; PVWOVC=0; TWTRC=0; PVWTRC=0; TDSPC=0; PVDSPC=0; TSTTAX=0; TBORRW=0
  L = 0
  do i = 1, NYRS
    if (IDISCM <= 0) then
      dd = 1.0_10/ip(1.0_10 + DISCMN, i-1); kk = 1.0_10/ip(1.0_10 + FINFL, i-1)
    else
      dd = 1.0_10/((1.0_10 + DISCMN)**(real(i,X10) - 1.5)); kk = 1.0_10/((1.0_10 + FINFL)**(real(i,X10) - 1.5))
      if (dd > 1) dd = 1
      if (kk > 1) kk = 1
    end if
    PVFACT(i) = dd
    TOTOIL = real(TOTOIL,X10) + real(OILPRD(i),X10)/1000.0
    TNETOL = real(TNETOL,X10) + NETOIL(i)
    air = real(air,X10) + real(AIRINJ(i),X10)/1000.0
    PVNOIL = real(PVNOIL,X10) + real(dd,X10)*NETOIL(i)
    TGRSAL = real(TGRSAL,X10) + GRSSAL(i); PVGRSS = real(PVGRSS,X10) + real(dd,X10)*GRSSAL(i)
    TNETSL = real(TNETSL,X10) + NETSAL(i); PVNETS = real(PVNETS,X10) + real(dd,X10)*NETSAL(i)
    TTOPC = real(TTOPC,X10) + TOTOPC(i)
    TTANC = real(TTANC,X10) + TANCAP(i); PVTANC = real(PVTANC,X10) + real(dd,X10)*TANCAP(i)
    TINTC = real(TINTC,X10) + INTCAP(i); PVINTC = real(PVINTC,X10) + real(dd,X10)*INTCAP(i)
    TOVRH = real(TOVRH,X10) + OVHCST(i); PVOVRH = real(PVOVRH,X10) + real(dd,X10)*OVHCST(i)
    TDBINT = real(TDBINT,X10) + DBTINT(i); PVDINT = real(PVDINT,X10) + real(dd,X10)*DBTINT(i)
    PVPRIN = real(PVPRIN,X10) + real(dd,X10)*PRNPAY(i)
    TWPTAX = real(TWPTAX,X10) + WPTAX(i); TFDTAX = real(TFDTAX,X10) + FEDTAX(i)
    call tpv(SEVTAX(i), TSEVTX, PVSEVT); call tpv(FIXCST(i), TFIXC, PVFIXC); call tpv(VARCST(i), TVARC, PVVARC)
    call tpv(DRVCST(i), TDRVC, PVDRVC); call tpv(CMPCST(i), TCMPC, PVCMPC); call tpv(TECCST(i), TTECC, PVTECC)
    call tpv(WRKCAP(i), TWRKC, PVWRKC); call tpv(WOVCST(i), TWOVC, PVWOVC); call tpv(WTRCST(i), TWTRC, PVWTRC)
    call tpv(DSPCST(i), TDSPC, PVDSPC)
    TSTTAX = real(TSTTAX,X10) + STATAX(i); TBORRW = real(TBORRW,X10) + BORROW(i)
    S1 = real(S1,X10) + sqrt(real(SDOIL(i),X10)**2*((real(dd,X10)*VAROPC(i))**2 + (real(dd,X10)*OILPRC(i))**2) + &
         real(OILPRD(i),X10)**2*((real(dd,X10)*SDVARC(i))**2 + (real(dd,X10)*SDOPRC(i))**2))
    S2 = real(S2,X10) + real(dd,X10)*SDGASP(i)*GASVOL(i)
    S3 = real(S3,X10) + real(dd,X10)*SDFIXC(i)
    S4 = real(S4,X10) + real(dd,X10)*AIRINJ(i)*SDDRVC(i)
    S5 = real(S5,X10) + real(dd,X10)*SDINTC(i)
    S6 = real(S6,X10) + real(dd,X10)*SDTANC(i)
    B = real(NETOPI(i),X10) - INTCAP(i) - TANCAP(i) - WRKCAP(i) - DBTINT(i) - PRNPAY(i)
    TBTCF = real(TBTCF,X10) + B
    if (i == 1) then
      CUMBTK(i) = real(kk,X10)*B + ZERO; CUMBTD(i) = real(dd,X10)*B + ZERO
      CUMATK(i) = real(kk,X10)*ATCF(i) + (-STRTUP); CUMATD(i) = real(dd,X10)*ATCF(i) + (-STRTUP)
    else
      CUMBTK(i) = real(kk,X10)*B + CUMBTK(i-1); CUMBTD(i) = real(dd,X10)*B + CUMBTD(i-1)
      CUMATK(i) = real(kk,X10)*ATCF(i) + CUMATK(i-1); CUMATD(i) = real(dd,X10)*ATCF(i) + CUMATD(i-1)
    end if
    TATCF = real(TATCF,X10) + ATCF(i)
    if (CUMATD(i) <= 0) L = i
  end do
  K2 = 0
  if (PVTANC > 0) then
    if (DISCMN < 0.000001) DISCMN = 0.000001
    AA = (1.0_10 + DISCMN)**real(DEPYRS,X10)
    K2 = 1.0_10 - real(FITRAT,X10)*(real(AA,X10) - 1.0)/(real(DISCMN,X10)*AA*DEPYRS)
  end if
  DCFSD = sqrt(real(K2,X10)**2*real(S6,X10)**2 + (1.0_10 - FITRAT)*(real(S4,X10)**2 + real(S5,X10)**2 + real(S3,X10)**2 &
       + real(S1,X10)**2 + real(S2,X10)**2))
  DCFBT = CUMBTD(NYRS); DCFAT = CUMATD(NYRS)
  PRJAOR = 0; if (TOTOIL /= 0) PRJAOR = real(air,X10)/TOTOIL
  PAYOUT = 0
  if (L > 0) then
    CJ = 0; if (L + 1 <= NYRS) CJ = CUMATD(L+1)
    if (real(CJ,X10) - CUMATD(L) == 0) then
      PAYOUT = L + 1
    else
      PAYOUT = real(L,X10) - real(CUMATD(L),X10)/(real(CJ,X10) - CUMATD(L))
    end if
  end if
  if (PAYOUT >= NPRJYR) PAYOUT = 999.99
  ! DCFROR
  n = NYRS; nch = 0; INVEFF = -12345
  if (n > 1) then
    first = 0
    do j = 1, n
      if (ATCF(j) /= 0) then
        first = j; exit
      end if
    end do
    if (first == 0) then
      RORPCT = 0; INVEFF = 0; goto 900
    end if
    last = ATCF(first)
    do j = first + 1, n
      if (ATCF(j) == 0) cycle
      if (real(ATCF(j),X10)*last < 0) nch = nch + 1
      last = ATCF(j)
    end do
  end if
  if (nch == 0) then
    if (ATCF(n) > 0) then
      RORPCT = 1000
    else
      RORPCT = 0; INVEFF = 0; goto 900
    end if
  else
    X = (1.0_10 + FINFL)*(1.0_10 + DISCNT)
    write(*,'(A)') 'ITERATED'
    conv = .false.
    do it = 1, 20
      F = ATCF(n); G = real(wt(n),X10)*ATCF(n)
      do j = n-1, 1, -1
        F = real(F,X10)/X + ATCF(j); G = real(G,X10)/X + real(wt(j),X10)*ATCF(j)
      end do
      if (IDISCM > 0) F = real(F,X10)/real(X,X10)**0.5_10
      G = -real(G,X10)/X
      if (IDISCM > 0) G = real(G,X10)*real(X,X10)**0.5_10
      if (abs(real(F,X10)) < 0.01) then
        RORPCT = (real(X,X10)/(1.0_10 + FINFL) - 1.0)*100.0; conv = .true.; exit
      end if
      XOLD = X; X = real(X,X10) - real(F,X10)/G; if (X < 1) X = 1
      write(*,'(A,I5,4ES17.9)') 'TRACE ', it, XOLD, F, X, G
    end do
    if (.not. conv) RORPCT = -1
  end if
  SAVED = ATCF
  C0 = real(TANCAP(1),X10) + INTCAP(1) + STRTUP
  ATCF(1) = real(ATCF(1),X10) + C0
  do j = 2, n
    CJ = real(TANCAP(j),X10) + INTCAP(j)
    ATCF(j-1) = real(ATCF(j-1),X10) - CJ; ATCF(j) = real(ATCF(j),X10) + CJ
  end do
  S = 0; POS = 0; INV = C0; MAXINV = C0; paid = .false.
  do j = 1, n
    PJ = real(ATCF(j),X10)/(1.0_10 + DISCNT)**(real(j,X10) - 0.5)
    S = real(S,X10) + PJ
    if (S >= 0) paid = .true.
    if (PJ > 0) POS = real(POS,X10) + PJ
    if (.not. paid .and. PJ < 0) then
      INV = real(INV,X10) - PJ; if (INV > MAXINV) MAXINV = INV
    end if
  end do
  if (INV <= 0) INVEFF = 1000
  if (MAXINV > 0) INVEFF = real(POS,X10)/MAXINV
  ATCF = SAVED
900 continue
  if (RORPCT > 1000) RORPCT = 999
  call pa('ATCF', ATCF); call pa('CUMATC', CUMATC); call pa('CUMATD', CUMATD); call pa('CUMATK', CUMATK)
  call pa('CUMBTC', CUMBTC); call pa('CUMBTK', CUMBTK); call pa('CUMBTD', CUMBTD); call pa('PVFACT', PVFACT)
  call pa('NETOPI', NETOPI); call pa('TOTOPC', TOTOPC); call pa('OVHCST', OVHCST); call pa('WRKCAP', WRKCAP)
  call pa('FEDTAX', FEDTAX); call pa('WPTAX', WPTAX); call pa('WPTADJ', WPTADJ); call pa('STATAX', STATAX)
  call pa('TAXINC', TAXINC); call pa('INTDEP', INTDEP); call pa('DEPREC', DEPREC); call pa('NETOIL', NETOIL)
  call pa('BORROW', BORROW); call pa('DBTINT', DBTINT); call pa('PRNPAY', PRNPAY); call pa('UNAMRT', UNAMRT)
  call ps('TOTOIL', TOTOIL); call ps('PRJAOR', PRJAOR); call ps('PVTANC', PVTANC); call ps('PVINTC', PVINTC)
  call ps('TGRSAL', TGRSAL); call ps('TNETSL', TNETSL); call ps('TTOPC', TTOPC); call ps('TBTCF', TBTCF)
  call ps('TATCF', TATCF); call ps('PVGRSS', PVGRSS); call ps('PVNOIL', PVNOIL); call ps('DCFBT', DCFBT)
  call ps('DCFAT', DCFAT); call ps('DCFSD', DCFSD); call ps('PAYOUT', PAYOUT); call ps('ECLIFE', ECLIFE)
  call ps('RORPCT', RORPCT); call ps('INVEFF', INVEFF); call ps('PVOVRH', PVOVRH); call ps('PVDINT', PVDINT)
  call ps('PVPRIN', PVPRIN); call ps('TWPTAX', TWPTAX); call ps('TFDTAX', TFDTAX)
  call report_values
contains
  subroutine tpv(x, total, pv)
    real, intent(in) :: x
    real, intent(inout) :: total, pv
    total = real(total,X10) + x; pv = real(pv,X10) + real(dd,X10)*x
  end subroutine
  ! The values the report prints that the analysis does not store: the yearly
  ! fields rescaled for printing, the report's sums and ratios.
  subroutine report_values
    do i = 1, NPRJYR
      OILPRC(i) = real(OILPRC(i),X10)*1000000.0; PGAS(i) = real(PGAS(i),X10)/1000.0
      AIRINJ(i) = real(AIRINJ(i),X10)/1000.0; WATPRD(i) = real(WATPRD(i),X10)/1000.0
      OILPRD(i) = real(OILPRD(i),X10)/1000.0
    end do
    call pa('P_YEARS', YEARS); call pa('P_OILPRD', OILPRD); call pa('P_PGAS', PGAS); call pa('P_WATPRD', WATPRD)
    call pa('P_AIRINJ', AIRINJ); call pa('P_OILDAY', OILDAY); call pa('P_GASDAY', GASDAY); call pa('P_WTRDAY', WTRDAY)
    call pa('P_AIRDAY', AIRDAY); call pa('P_NETOIL', NETOIL); call pa('P_OILPRC', OILPRC); call pa('P_OILSAL', OILSAL)
    call pa('P_ROYLTY', ROYLTY); call pa('P_NETSAL', NETSAL); call pa('P_SEVTAX', SEVTAX); call pa('P_FIXCST', FIXCST)
    call pa('P_VARCST', VARCST); call pa('P_DRVCST', DRVCST); call pa('P_CMPCST', CMPCST); call pa('P_TECCST', TECCST)
    call pa('P_WOVCST', WOVCST); call pa('P_WTRCST', WTRCST); call pa('P_DSPCST', DSPCST); call pa('P_OVHCST', OVHCST)
    call pa('P_TOTOPC', TOTOPC); call pa('P_NETOPI', NETOPI); call pa('P_CUMNOI', CUMNOI); call pa('P_WRKCAP', WRKCAP)
    call pa('P_TANCAP', TANCAP); call pa('P_INTCAP', INTCAP); call pa('P_DBTINT', DBTINT); call pa('P_BORROW', BORROW)
    call pa('P_PRNPAY', PRNPAY); call pa('P_UNAMRT', UNAMRT); call pa('P_CUMBTC', CUMBTC); call pa('P_WPTBY', WPTBY)
    call pa('P_WPTDIF', WPTDIF); call pa('P_WPTAX', WPTAX); call pa('P_STATAX', STATAX); call pa('P_INTDEP', INTDEP)
    call pa('P_TAXCRD', TAXCRD); call pa('P_TAXINC', TAXINC); call pa('P_FEDTAX', FEDTAX); call pa('P_ATCF', ATCF)
    call pa('P_CUMATC', CUMATC); call pa('P_PVFACT', PVFACT); call pa('P_CUMBTK', CUMBTK); call pa('P_CUMBTD', CUMBTD)
    call pa('P_CUMATK', CUMATK); call pa('P_CUMATD', CUMATD)
    TOPC = real(TVARC,X10) + TFIXC + TSEVTX + TDRVC + TCMPC + TTECC + TWOVC + TWTRC + TDSPC + TOVRH
    TCAPI = real(TWRKC,X10) + TTANC + TINTC
    TPEXP = real(TOPC,X10) + TCAPI + TDBINT
    call ps('P_UNDISC', [ECLIFE, TGRSAL, TNETSL, TSEVTX, TFIXC, TVARC, TDRVC, TCMPC, TTECC, TWOVC, TWTRC, TDSPC, &
         TOVRH, TOPC, TWRKC, TTANC, TINTC, TCAPI, TDBINT, TPEXP, TBTCF, TWPTAX, TSTTAX, TFDTAX, TATCF, TBORRW])
    PVOPC = real(PVFIXC,X10) + PVVARC + PVDRVC + PVCMPC + PVTECC + PVWOVC + PVWTRC + PVDSPC + PVOVRH + PVSEVT
    PVCAPI = real(PVWRKC,X10) + PVTANC + PVINTC
    PVPEXP = real(PVOPC,X10) + PVCAPI + PVDINT
    call ps('P_PRODUCTION', [ECLIFE, TOTOIL, PRJAOR, TNETOL, PVNOIL])
    call ps('P_MEAN', [PVGRSS, PVNETS, PVSEVT, PVFIXC, PVVARC, PVDRVC, PVCMPC, PVTECC, PVWOVC, PVWTRC, PVDSPC, &
         PVOVRH, PVOPC, PVWRKC, PVTANC, PVINTC, PVCAPI, PVDINT, PVPEXP, PVPRIN, ratio(real(PVPEXP,X10), PVNOIL, 1000.0_10), DCFBT])
    call ps('P_PROFIT', [real(real(DISCNT,X10)*100.0), real(real(DCFAT,X10) - real(1.22,X10)*DCFSD), DCFAT, &
         real(real(DCFAT,X10) + real(1.43,X10)*DCFSD), DCFSD, PAYOUT, ratio(real(DCFAT,X10), PVCAPI, 1.0_10), &
         ratio(real(DCFAT,X10), PVPEXP, 1.0_10), ratio(real(DCFAT,X10), PVNOIL, 1000.0_10), INVEFF, RORPCT])
  end subroutine
  ! x / divisor x scale, 0 when the divisor is not positive
  real function ratio(x, divisor, scale)
    real(10), intent(in) :: x, scale
    real, intent(in) :: divisor
    ratio = 0
    if (divisor > 0) ratio = x / divisor * scale
  end function
  real function acrs(row, k)
    integer, intent(in) :: row, k
    real, parameter :: tb(5,3) = reshape([0.15,0.22,0.21,0.21,0.21, 0.18,0.33,0.25,0.16,0.08, 0.20,0.32,0.24,0.16,0.08],[5,3])
    acrs = 0
    if (k >= 0 .and. k <= 4) acrs = tb(k+1,row)
  end function
  real(10) function wt(j)
    integer, intent(in) :: j
    if (IDISCM > 0) then
      wt = real(j,X10) - 0.5
    else
      wt = j
    end if
  end function
  subroutine pa(n, a)
    character(*), intent(in) :: n
    real, intent(in) :: a(51)
    write(*,'(A,50ES17.9)') n, a(1:50)
  end subroutine
  subroutine ps(n, v)
    character(*), intent(in) :: n
    real, intent(in) :: v(..)
    select rank(v)
    rank(0)
      write(*,'(A,ES17.9)') n, v
    rank(1)
      write(*,'(A,30ES17.9)') n, v
    end select
  end subroutine
end program
