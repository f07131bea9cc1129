"""A second report writer for the cross-checks: the layout-text subset the
reports use (nH, 'text', nX, /, Iw, Fw.d, A, Aw, repeats and one level of
groups), with the report's own choices: exact ties round toward zero, the
column kept for the sign of a small negative value, no sign on a value that
prints as zero, and X moving the end of a record."""
from decimal import Decimal, ROUND_HALF_DOWN, getcontext

getcontext().prec = 200  # every float's exact expansion


def fedit(v, w, d):
    """Fw.d of the float v. The reports leave non-finite values open; they
    print as gfortran prints them (Infinity, -Inf, NaN as far as they fit)."""
    if v != v or v in (float('inf'), float('-inf')):
        names = ['NaN'] if v != v else ['Infinity', 'Inf'] if v > 0 else ['-Infinity', '-Inf']
        return next((n.rjust(w) for n in names if len(n) <= w), '*' * w)
    mag = Decimal(abs(v)).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_DOWN)
    digits = format(mag, 'f') + ('.' if d == 0 else '')
    neg = v < 0 and mag != 0
    if digits.startswith('0.') and len(digits) + (1 if v < 0 else 0) > w:
        digits = digits[1:]
    text = ('-' if neg else '') + digits
    return '*' * w if len(text) > w else text.rjust(w)


def iedit(v, w):
    text = str(int(v))
    return '*' * w if len(text) > w else text.rjust(w)


def parse(text):
    """The layout text as a list of descriptors; a group is ('G', r, list)."""
    assert text[0] == '(' and text[-1] == ')'
    pos = 1

    def number():
        nonlocal pos
        start = pos
        while text[pos].isdigit():
            pos += 1
        return int(text[start:pos]) if pos > start else None

    def items(close):
        nonlocal pos
        out = []
        while True:
            while text[pos] in ' ,':
                pos += 1
            c = text[pos]
            if c == close:
                pos += 1
                return out
            if c == '/':
                out.append(('/',)); pos += 1
                continue
            if c == "'":
                end = pos + 1
                lit = ''
                while True:
                    if text[end] == "'" and text[end + 1:end + 2] == "'":
                        lit += "'"; end += 2
                    elif text[end] == "'":
                        break
                    else:
                        lit += text[end]; end += 1
                out.append(('H', lit)); pos = end + 1
                continue
            r = number()
            c = text[pos].upper()
            pos += 1
            if c == 'H':
                out.append(('H', text[pos:pos + r])); pos += r
            elif c == 'X':
                out.append(('X', r or 1))
            elif c == '(':
                out.append(('G', r or 1, items(')')))
            elif c in 'IF':
                w = number()
                d = None
                if c == 'F':
                    assert text[pos] == '.'
                    pos += 1
                    d = number()
                out += [(c, w, d)] * (r or 1)
            elif c == 'A':
                out += [('A', number(), None)] * (r or 1)
            else:
                raise ValueError('descriptor %r in %s' % (c, text))
    return items(')')


def records(layout, values=()):
    """The records that write(layout, values) makes, control column included."""
    desc = parse(layout)
    vals = list(values)
    recs, buf, col, hwm = [], {}, 1, 0

    def put(s):
        nonlocal col, hwm
        for ch in s:
            buf[col] = ch
            col += 1
        hwm = max(hwm, col - 1)

    def end_record():
        nonlocal buf, col, hwm
        recs.append(''.join(buf.get(k, ' ') for k in range(1, hwm + 1)))
        buf, col, hwm = {}, 1, 0

    def walk(lst):
        """False when the write ends at a data descriptor without an item."""
        nonlocal col, hwm
        for d in lst:
            kind = d[0]
            if kind == 'H':
                put(d[1])
            elif kind == 'X':
                col += d[1]
                hwm = max(hwm, col - 1)
            elif kind == '/':
                end_record()
            elif kind == 'G':
                for _ in range(d[1]):
                    if not walk(d[2]):
                        return False
            else:
                if not vals:
                    return False
                v = vals.pop(0)
                if kind == 'I':
                    put(iedit(v, d[1]))
                elif kind == 'F':
                    put(fedit(v, d[1], d[2]))
                else:
                    put(v if d[1] is None else (v[:d[1]] if d[1] <= len(v) else v.rjust(d[1])))
        return True

    groups = [k for k, d in enumerate(desc) if d[0] == 'G']
    rest = desc[groups[-1]:] if groups else desc
    if walk(desc):
        while vals:
            end_record()
            if not walk(rest):
                break
    end_record()
    return recs


def report_bytes(recs):
    """The report file's bytes for records with their carriage-control column."""
    out = []
    for r in recs:
        if r == '':
            out.append(b'\r\n')
        else:
            out.append({'1': b'\x0c\r', '0': b'\r\n\r\n', '+': b'\r'}.get(r[0], b'\r\n') + r[1:].encode('latin-1'))
    return b''.join(out)
