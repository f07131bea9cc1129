"""The plot file pages, drawn a second time for tools/plot_crosscheck.py from
the rules of the plot selection, the page plotter and its label texts,
apart from src/plot.

Numbers follow the program's rounding: every stored value is a float, every
formula is evaluated in x87 extended precision (64-bit significand) and
rounded to float when stored, and float constants are promoted. Both
roundings are done here on exact fractions (ld, f32), so that a result
rounded twice is rounded as the program rounds it.

The axis titles and symbols are copies of the program's own, in
src/plot/plot_selection.cpp: a change of them changes both."""
import math, struct
from fractions import Fraction

ROWS, COLS = 77, 132


def _round_bits(q, bits):
    """q rounded to the nearest number with a significand of bits bits
    (ties to even); no exponent range."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    scale = Fraction(2) ** (bits - 1 - e)
    m = a * scale
    n = math.floor(m)
    rest = m - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * n / scale


def ld(q):
    return _round_bits(Fraction(q), 64)


def f32(q):
    return _round_bits(Fraction(q), 24)


def _f32_of_double(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def round_away(q):
    """The whole number nearest to q, halves away from zero."""
    q = Fraction(q)
    n = math.floor(abs(q) + Fraction(1, 2))
    return n if q >= 0 else -n


# --------------------------------------------------------------- label texts
def addit(n, minw, ndec, text):
    """Appends the digits of n (none when negative), zeros in front up to minw
    characters and, when ndec is not 0, zeros after it up to ndec."""
    field = '' if n < 0 else str(n)
    if len(field) < minw:
        field = '0' * (minw - len(field)) + field
    if ndec != 0 and len(field) < ndec:
        field = field + '0' * (ndec - len(field))
    return (text.rstrip() + field).ljust(8)[:8]


def convert(x, ndec):
    """x (0 or more) as a decimal text of 8 characters, left-justified."""
    q = Fraction(x)
    r = round_away(q * 10000)
    ip, f = divmod(r, 10000)
    if f != 0:
        digits = '%04d' % f
        digits = digits.rstrip('0')
        d = len(digits)
        f = int(digits)
        if ndec != 0 and d > ndec:
            f = round_away(Fraction(f, 10 ** (d - ndec)))
            d = ndec
            if f >= 10 ** ndec:
                ip += 1
                f = 0
    else:
        d = ndec
    text = addit(ip, 0, 0, ' ' * 8)
    if d != 0:
        text = (text.rstrip() + '.').ljust(8)[:8]
        text = addit(f, d, ndec, text)
    return text


def valvar(n, k):
    r = n % 2 ** (k + 1)
    return r - r % 2 ** k != 0


def label_sum(dx):
    """The float sum of dx, added one at a time from 0, that first reaches 1.
    The sum of two floats is exact in a double before its rounding to float;
    inside one binade of the sum each addition adds the same amount, so the
    additions that stay inside it are taken at once (a million of them when
    dx is 1e-6)."""
    total = 0.0
    while total < 1:
        step = _f32_of_double(total + dx) - total
        if total > 0 and step > 0:
            top = min(2.0 ** (math.floor(math.log2(total)) + 1), 1.0)
            k = int((top - total) / step) - 1
            if k > 1:
                total += k * step
                continue
        total = _f32_of_double(total + dx)
    return total


# --------------------------------------------------------------- the plotter
def newplot(npoint, nframe, ncurve, nrows, xtitle, ytitle, mask, ptitle, symbol, pdata):
    """The plot file records of one page (texts without their line ends).
    pdata[r][i]: row r + 1, point i + 1, each a float as a Fraction."""
    page = [[' '] * COLS for _ in range(ROWS)]

    def put(line, col, ch):  # 1-based
        if 1 <= line <= ROWS and 1 <= col <= COLS:
            page[line - 1][col - 1] = ch

    ymax = [max([Fraction(0)] + [pdata[k][i] for i in range(npoint)]) for k in range(ncurve)]
    x = pdata[nrows - 1]
    xmax = x[npoint - 1]
    for j in range(1, nframe + 1):
        if mask[j - 1] == 0:
            continue
        ref = None
        for k in range(1, ncurve + 1):
            if valvar(mask[j - 1], k) and (ref is None or ymax[k - 1] > ymax[ref - 1]):
                ref = k
        y = ymax[ref - 1]
        w = 110 if nframe < 4 else 55
        left = 76 if nframe != 2 and j % 2 == 0 else 10
        top = 3 if (nframe == 4 and j <= 2) or (nframe == 2 and j == 1) else 41
        # border
        for c in range(left, left + w + 1):
            put(top, c, '-')
            put(top + 34, c, '-')
        for ln in range(top, top + 35):
            ch = '+' if (ln - top) % 2 == 0 else '|'
            put(ln, left, ch)
            put(ln, left + w, ch)
        # vertical scale, lines per unit of y
        if y == 0:
            sy = f32(Fraction(2, 10))
        else:
            g = f32(math.log10(ld(Fraction(34) / y)))
            n = math.trunc(ld(g - Fraction(1, 2)))
            if g < 0:
                n -= 1
            p = f32(ld(Fraction(10) ** n))
            sy = None
            for m in (1, 2, 5, 10, 20, 50, 100):
                c = f32(ld(m * p))
                if c * y <= 34:
                    sy = c
        # vertical labels
        if ld(1 / sy) >= 1:
            step = math.trunc(ld(ld(1 / sy) + Fraction(1, 2)))
            labels = [(m, convert(m * step, 0)) for m in range(0, 35, 2)]
        else:
            gap = 2 / sy
            nd = 1 + sum(1 for b in (0.1, 0.01, 0.001, 0.0001, 0.00001) if gap < f32(b))
            labels = [(m, convert(Fraction(round_away(m / sy * 10 ** nd), 10 ** nd), nd)) for m in range(0, 35, 2)]
        for m, text in labels:
            text = text.rstrip().rjust(8)
            for c in range(8):
                put(top + 34 - m, left - 8 + c, text[c])
        # horizontal scale, columns per unit of x
        p10 = math.trunc(math.log10(ld(Fraction(w) / xmax)))
        p = f32(ld(Fraction(10) ** p10))
        sx = None
        for m in (1, 2, 4, 5, 10):
            c = f32(ld(m * p))
            if c * xmax <= w:
                sx = c
        dx = max([f32(Fraction(1, 1000000))] + [f32(x[i + 1] - x[i]) for i in range(npoint - 1)])
        total = label_sum(float(dx))
        cols = round_away(total * sx)
        length = len(convert(math.trunc(sx * w), 0).rstrip())
        every = 1
        while cols * every - 1 <= length:
            every += 1
        for v in range(0, math.trunc(ld(w / sx)) + 1):
            if v % every:
                continue
            text = convert(v, 0).rstrip()
            c = math.trunc(v * sx)
            if len(text) == 1:
                put(top + 35, left + c, text)
            else:
                put(top + 35, left + c - 1, text[0])
                put(top + 35, left + c, text[1])
            put(top, left + c, '+')
            put(top + 34, left + c, '+')
        # titles
        t = xtitle[j - 1].rstrip()
        for c, ch in enumerate(t):
            put(top + 36, left + (w - len(t)) // 2 + c, ch)
        t = ytitle[j - 1].rstrip()
        for c, ch in enumerate(t):
            put(top + (35 - len(t)) // 2 + c, left - 9, ch)
        # points
        for i in range(npoint):
            col = left + round_away(sx * x[i])
            for k in range(1, ncurve + 1):
                if valvar(mask[j - 1], k) and pdata[k - 1][i] >= 0:
                    put(top + 34 - round_away(sy * pdata[k - 1][i]), col, symbol[k - 1])
    return [ptitle] + [''.join(r) for r in page] + ['\f   ']


# ------------------------------------------------------- the plot selection
def plot_pages(v, nyears=50):
    """The records of the three pages of one case, or None when the case has
    no year to plot. v: the case's values by name (NYRS, PTOIL, PTWTP, PTAIR,
    PTWTI, POILM, PWTP, PAIR, PWTI as lists of floats, ECTITL as its 80
    characters)."""
    F = {k: [Fraction(a) for a in v[k]] for k in ('PTOIL', 'PTWTP', 'PTAIR', 'PTWTI', 'POILM', 'PWTP', 'PAIR', 'PWTI')}
    years = [Fraction(i) for i in range(1, nyears + 1)]
    nyrs = int(v['NYRS'])
    if nyrs < 1:
        return None  # no last point to scale the x axis to: what is drawn then is the program's own choice
    xtitle = ['TIME IN YEARS'] * 4
    mask = [2, 4, 8, 16]
    k1000 = Fraction(1000)

    def per1000(a):
        return [f32(ld(a[i] / k1000)) for i in range(nyears)]

    def page(rows, ytitle, symbol):
        return newplot(nyrs, 4, 4, 5, xtitle, ytitle, mask, v['ECTITL'], symbol, rows + [years])

    out = page([F['PTOIL'][:nyears], F['PTWTP'][:nyears], per1000(F['POILM']), per1000(F['PWTP'])],
               ['PATTERN OIL PROD. IN MBBL PER YR', 'PATTERN WATER PROD. IN MBBL PER YR',
                'PROJECT OIL PROD. IN MBBL PER YR', 'PROJECT WATER PROD. IN MBBL PER YR'], 'OWOW')

    def running(a):
        row = []
        for i in range(nyears):
            if a[i] > 0:
                value = ld(a[i] / k1000)
                if i > 0 and row[i - 1] > 0:
                    value = ld(value + row[i - 1])
                row.append(f32(value))
            else:
                row.append(Fraction(-1))
        return row

    limit = f32(0.05)
    wor_pattern = [Fraction(-1) if F['PTOIL'][i] < limit else f32(ld(F['PTWTP'][i] / F['PTOIL'][i]))
                   for i in range(nyears)]
    wor_project = [Fraction(-1) if F['POILM'][i] < limit else f32(ld(F['PWTP'][i] / F['POILM'][i]))
                   for i in range(nyears)]
    out += page([running(F['POILM']), running(F['PWTP']), wor_pattern, wor_project],
                ['CUMULATIVE PROJECT OIL IN MBBL', 'CUMULATIVE PROJECT WATER IN MBBL', 'PATTERN WATER OIL RATIO',
                 'PROJECT WATER OIL RATIO'], 'OW**')
    out += page([F['PTAIR'][:nyears], F['PTWTI'][:nyears], per1000(F['PAIR']), per1000(F['PWTI'])],
                ['PATTERN AIR INJECTED IN MMSCF', 'PATTERN WATER INJECTED IN MBBL', 'PROJECT AIR INJECTED IN MMSCF',
                 'PROJECT WATER INJECTED IN MBBL'], 'AWAW')
    return out


def plot_file_bytes(records):
    return b''.join(r.encode('latin-1') + b'\r\n' for r in records)
