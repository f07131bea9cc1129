#!/usr/bin/env python3
"""Compares the standard decision measures of summary.csv (NPV nominal and
real, IRR, profitability index, payouts) and the yearly present values of
cashflow.csv with a second implementation written from their definitions:

    NPV(r)  = -S + sum_i A_i (1 + r)^-t_i,   t_i = i (end) or i - 0.5 (mid)
    real    : A_i deflated first by (1 + f)^-t_i
    IRR     : the root of NPV, from the roots of the polynomial in
              x = (1 + r)^-1 (y = x^0.5 for mid-year), polished by Newton steps;
              of several in -99.9 % .. 100,000 % the nearest to 10 % in ln(1 + r)
    PI      = NPV(10 %) / (S + sum_i K_i (1.1)^-t_i), K the yearly capital
    payout  : when the cumulative flow from -S first turns from below 0 to
              0 or above, interpolated within the year

over years 1 to the economic life (the rows of cashflow.csv within it), S the
startup cost and f the inflation of summary.csv. Each figure must agree with
the written one to the decimals written (half a unit of the last place, plus
a part in 1e9). Also checks that the report's figures named as the report's
are the report's own columns, and the code columns.

Generated decks are the economic cross-check's (tools/econ_crosscheck.py);
even seeds run with end-of-year timing, odd ones mid-year, every third with
other NPV rates.

    tools/measures_crosscheck.py [--build DIR] [--decks N] [--seed S] [--keep DIR] [DECK ...]
"""
import csv, math, os, subprocess, sys, tempfile

from crosscheck_common import SKIPPED, argument_parser, check_decks, random_decks

try:
    import numpy as np
except ImportError:
    print('SKIPPED: numpy is not installed for %s, so nothing was compared (Debian/Ubuntu: apt-get install '
          'python3-numpy)' % sys.executable)
    sys.exit(SKIPPED)
from econ_crosscheck import random_deck

LOWEST, HIGHEST, HEADLINE = -0.999, 1000.0, 0.10
DEFAULT_RATES = [0, 5, 8, 10, 12, 15, 20, 25]


def f32(text):
    """A real of the tables: the shortest text of a single-precision value,
    read back as that value (not as the nearest double of the text)."""
    return float(np.float32(text))


def read_csv(path):
    with open(path, newline='') as f:
        return list(csv.DictReader(f))


def times(n, timing):
    i = np.arange(1, n + 1, dtype=float)
    return i if timing == 'end' else i - 0.5


def npv(S, A, t, r):
    return -S + float(np.sum(A * (1.0 + r) ** -t))


def irr(S, A, timing):
    """(rate or None, code, several roots)"""
    flows = np.concatenate(([-S], A))
    if not np.any(flows > 0):
        return None, 'never_positive', False
    if not np.any(flows < 0):
        return None, 'never_negative', False
    n = len(A)
    if timing == 'end':
        # -S + sum A_i x^i; numpy wants the highest power first.
        coeffs = np.concatenate((A[::-1], [-S]))
        to_rate = lambda z: 1.0 / z - 1.0
    else:
        # -S + sum A_i y^(2i - 1), y = x^0.5
        coeffs = np.zeros(2 * n + 1)
        coeffs[-1] = -S
        for i in range(1, n + 1):
            coeffs[2 * n - (2 * i - 1)] = A[i - 1]
        to_rate = lambda z: 1.0 / (z * z) - 1.0
    coeffs = np.trim_zeros(coeffs, 'f')
    t = times(n, timing)
    found = []
    for z in np.roots(coeffs):
        if abs(z.imag) > 1e-6 * max(1.0, abs(z)) or z.real <= 0:
            continue
        r = to_rate(z.real)
        if not (LOWEST - 1e-3 <= r <= HIGHEST * 1.01):
            continue
        # Newton in the rate, to polish what the eigenvalues gave.
        for _ in range(50):
            if r <= -1:
                break
            f = npv(S, A, t, r)
            d = float(np.sum(-t * A * (1.0 + r) ** (-t - 1)))
            if d == 0:
                break
            step = f / d
            r -= step
            if abs(step) < 1e-15 * max(1.0, abs(r)):
                break
        if LOWEST <= r <= HIGHEST and all(abs(r - q) > 1e-9 * max(1, abs(q)) for q in found):
            found.append(r)
    if not found:
        return None, 'no_root_in_range', False
    best = min(found, key=lambda r: abs(math.log1p(r) - math.log1p(HEADLINE)))
    return best, '', len(found) > 1


def payout(S, flows):
    cum, crossed, years, ever_below = -S, False, 0.0, -S < 0
    for k, a in enumerate(flows):
        nxt = cum + a
        if not crossed and cum < 0 <= nxt:
            crossed, years = True, k + (-cum) / (nxt - cum)
        ever_below |= nxt < 0
        cum = nxt
    if cum < 0:
        return None
    return years if ever_below else 0.0


def label(pct):
    text = ('%r' % float(pct)).rstrip('0').rstrip('.') if pct != int(pct) else str(int(pct))
    return text.replace('.', 'p')


def near(want, written, decimals):
    if written == '':
        return False
    return abs(want - float(written)) <= 0.5 * 10 ** -decimals + 1e-9 * max(1.0, abs(want))


def compare_case(row, years, timing, rates):
    """What differs in one case, as texts."""
    out = []

    def expect(name, want, decimals):
        if want is None:
            if row[name] != '':
                out.append('%s: expected empty, written %s' % (name, row[name]))
        elif not near(want, row[name], decimals):
            out.append('%s: expected %.9g, written %r' % (name, want, row[name]))

    def code(name, want):
        if row[name] != want:
            out.append('%s: expected %r, written %r' % (name, want, row[name]))

    life = [y for y in years if y['within_economic_life'] == 'true']
    A = np.array([f32(y['after_tax_cash_flow_mmusd']) for y in life])
    K = np.array([f32(y['tangible_capital_mmusd']) + f32(y['intangible_capital_mmusd']) +
                  f32(y['working_capital_mmusd']) for y in life])
    S, f = f32(row['startup_cost_mmusd']), f32(row['inflation_rate_frac'])
    if not (np.all(np.isfinite(A)) and np.all(np.isfinite(K))):
        return out  # an overflowed case: nothing to compute by hand
    t = times(len(A), timing)
    real = A * (1.0 + f) ** -t
    code('measures_timing', timing)
    every = list(rates) + ([] if 10 in rates else [10])
    for r in every:
        expect('npv%s_nominal_%s_mmusd' % (label(r), timing), npv(S, A, t, r / 100), 6)
        expect('npv%s_real_%s_mmusd' % (label(r), timing), npv(S, real, t, r / 100), 6)
    for kind, flows in (('nominal', A), ('real', real)):
        rate, why, several = irr(S, flows, timing)
        expect('irr_%s_pct' % kind, None if rate is None else rate * 100, 4)
        code('irr_%s_code' % kind, why)
        if kind == 'nominal':
            code('irr_multiple_roots', 'true' if several else 'false')
    signs = [s for s in np.sign(np.concatenate(([-S], A))) if s != 0]
    code('cash_flow_sign_changes', str(sum(1 for a, b in zip(signs, signs[1:]) if a != b)))
    npv10 = npv(S, A, t, HEADLINE)
    pvk = S + float(np.sum(K * (1 + HEADLINE) ** -t))
    expect('profitability_index_10_nominal_%s' % timing, npv10 / pvk if pvk > 0 else None, 6)
    code('profitability_index_code', '' if pvk > 0 else 'no_capital')
    for name, codename, flows in (('payout_undiscounted_yr', 'payout_undiscounted_code', A),
                                  ('payout_discounted_10_nominal_%s_yr' % timing, 'payout_discounted_code',
                                   A * (1 + HEADLINE) ** -t)):
        p = payout(S, flows)
        expect(name, p, 6)
        code(codename, '' if p is not None else 'not_paid_out_within_life')
    # The yearly present values, from minus the startup cost.
    cum = -S
    for y, a, ti in zip(life, A, t):
        factor = (1 + HEADLINE) ** -ti
        cum += a * factor
        for name, want, d in (('discount_factor_10_nominal_%s' % timing, factor, 9),
                              ('after_tax_cash_flow_real_%s_mmusd' % timing, a * (1 + f) ** -ti, 6),
                              ('cum_pv10_after_tax_cash_flow_nominal_%s_mmusd' % timing, cum, 6)):
            if not near(want, y[name], d):
                out.append('year %s %s: expected %.9g, written %r' % (y['year'], name, want, y[name]))
    # The report's figures under their own names.
    code('report_mean_dcf_mmusd', row['mean_dcf_mmusd'])
    ror, pay = float(row['rate_of_return_pct'] or 'nan'), row['payout_yr']
    want = ('above_1000_pct_capped' if ror == 999 else
            'no_rate_of_return' if row['rate_of_return_code'] in ('never_negative', 'never_positive') else
            'not_converged' if row['rate_of_return_code'] == 'not_converged' else '')
    code('report_rate_of_return_code', want)
    code('report_rate_of_return_pct', '' if want else row['rate_of_return_pct'])
    # The report's L + 1 (L the economic life) of a project not paid out.
    unpaid = row['payout_code'] != '' or (not f32(row['mean_dcf_mmusd']) > 0 and
                                          f32(pay) == f32(row['economic_life_yr']) + 1)
    code('report_payout_code', 'not_paid_out_within_life' if unpaid else '')
    code('report_payout_yr', '' if unpaid else pay)
    return out


def main():
    ap = argument_parser(200)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    with tempfile.TemporaryDirectory() as tmp:
        decks = [os.path.abspath(d) for d in a.deck] + random_decks(a, tmp, random_deck, 'deck%05d.dat')
        counter = [0]
        seen = {}  # the codes met, so that the run shows what it covered

        def check(deck):
            n = counter[0]
            counter[0] += 1
            timing = 'end' if n % 2 == 0 else 'mid'
            rates = DEFAULT_RATES if n % 3 else [7.5, 12, 30]
            out = os.path.join(tmp, 'csv%d' % n)
            args = [os.path.join(build, 'pyrald'), '--csv', out, '--timing', timing,
                    '--npv-rates', ','.join('%g' % r for r in rates), deck,
                    os.path.join(tmp, 'r%d.txt' % n), os.path.join(tmp, 'p%d.txt' % n)]
            prog = subprocess.run(args, capture_output=True)
            if prog.returncode > 1 or not os.path.exists(os.path.join(out, 'summary.csv')):
                return 'status %d: %s' % (prog.returncode, prog.stderr.decode('latin-1').strip())
            flows = read_csv(os.path.join(out, 'cashflow.csv'))
            faults = []
            for row in read_csv(os.path.join(out, 'summary.csv')):
                if row['economic_results'] != 'true':
                    continue
                years = [y for y in flows if y['case'] == row['case']]
                for name in ('irr_nominal_code', 'irr_multiple_roots', 'payout_discounted_code',
                             'report_rate_of_return_code', 'report_payout_code', 'profitability_index_code'):
                    key = '%s=%s' % (name, row[name])
                    seen[key] = seen.get(key, 0) + 1
                faults += ['case %s %s' % (row['case'], d) for d in compare_case(row, years, timing, rates)]
            return '\n  '.join(faults[:10])

        status = check_decks(decks, check, a.keep)
        print('cases by code: ' + ', '.join('%s %d' % kv for kv in sorted(seen.items())))
        return status


if __name__ == '__main__':
    sys.exit(main())
