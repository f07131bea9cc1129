#!/usr/bin/env python3
"""Every link between the project's Markdown files resolves: README.md and
docs/**/*.md, each relative link to a file that exists and each #anchor to a
heading of its target (as the usual Markdown renderers name them). Links to
web addresses are not followed. Prints one line per broken link and exits
with status 1 when there is any.

    tools/check_doc_links.py [ROOT]
"""
import os
import re
import sys

LINK = re.compile(r'!?\[(?:[^\]\\]|\\.)*\]\(([^()\s]+)(?:\s+"[^"]*")?\)')
FENCE = re.compile(r'^\s*(```|~~~)')


def prose_lines(text):
    """The lines outside fenced code blocks, with inline code taken out."""
    fenced = False
    for n, line in enumerate(text.split('\n'), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield n, re.sub(r'`[^`]*`', '``', line)


def prose(text):
    """The whole text with its fenced code blocks blanked and its inline code
    emptied, every line break kept where it was, so that a link written over
    two lines is read whole and an offset still tells its line."""
    lines, fenced = [], False
    for line in text.split('\n'):
        if FENCE.match(line):
            fenced = not fenced
            lines.append('')
        else:
            lines.append('' if fenced else line)
    return re.sub(r'`[^`]*`', lambda m: '``' + '\n' * m.group(0).count('\n'), '\n'.join(lines))


def anchors(path):
    """The anchors of a file's headings: lower case, punctuation dropped,
    blanks as hyphens, a repeated heading numbered -1, -2, ..."""
    seen, found = {}, set()
    with open(path, encoding='utf-8') as f:
        for _, line in prose_lines(f.read()):
            m = re.match(r'^#{1,6}\s+(.*?)\s*#*\s*$', line)
            if not m:
                continue
            text = re.sub(r'\[([^\]]*)\]\([^)]*\)', r'\1', m.group(1)).replace('`', '')
            slug = re.sub(r'[^\w\- ]', '', text.lower()).replace(' ', '-')
            n = seen.get(slug, 0)
            seen[slug] = n + 1
            found.add(slug if n == 0 else f'{slug}-{n}')
    return found


def markdown_files(root):
    yield os.path.join(root, 'README.md')
    for d, _, files in os.walk(os.path.join(root, 'docs')):
        for f in sorted(files):
            if f.endswith('.md'):
                yield os.path.join(d, f)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    broken, links = [], 0
    for md in markdown_files(root):
        with open(md, encoding='utf-8') as f:
            text = f.read()
        body = prose(text)
        for m in LINK.finditer(body):
            target = m.group(1)
            if re.match(r'^[a-z]+:', target):
                continue
            links += 1
            where = f'{os.path.relpath(md, root)}:{body.count(chr(10), 0, m.start()) + 1}'
            file_part, _, anchor = target.partition('#')
            dest = os.path.normpath(os.path.join(os.path.dirname(md), file_part)) if file_part else md
            if not os.path.exists(dest):
                broken.append(f'{where}: {target}: no such file')
            elif anchor and (not dest.endswith('.md') or anchor not in anchors(dest)):
                broken.append(f'{where}: {target}: no heading #{anchor} in {os.path.relpath(dest, root)}')
    for line in broken:
        print(line)
    print(f'doc links: {len(broken)} of {links} broken' if broken else f'doc links: all {links} resolve')
    return 1 if broken else 0


if __name__ == '__main__':
    sys.exit(main())
