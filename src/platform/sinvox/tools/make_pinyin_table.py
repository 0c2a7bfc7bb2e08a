#!/usr/bin/env python3
"""Writes the engine's pinyin table: one line "<hex code point> <pinyin><tone>"
per character, from the first kMandarin reading of the Unihan readings file,
with the overrides of a small text file laid over it."""
import bz2
import sys
import unicodedata

TONE_MARKS = {'\u0304': 1, '\u0301': 2, '\u030c': 3, '\u0300': 4}


def toneless(reading):
    """('zhang', 3) for 'zhǎng'; None when it is not plain pinyin."""
    tone = 5
    letters = []
    for c in unicodedata.normalize('NFD', reading):
        if c in TONE_MARKS:
            tone = TONE_MARKS[c]
        elif c == '\u0308':  # the umlaut of ü
            if not letters or letters[-1] != 'u':
                return None
            letters[-1] = 'v'
        elif c == '\u0302':  # ê
            continue
        elif 'a' <= c <= 'z':
            letters.append(c)
        else:
            return None
    return (''.join(letters), tone) if letters else None


def main(unihan, overrides, out):
    table = {}
    with bz2.open(unihan, 'rt', encoding='utf-8') as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            if len(fields) != 3 or fields[1] != 'kMandarin':
                continue
            reading = toneless(fields[2].split()[0])
            if reading:
                table[int(fields[0][2:], 16)] = reading
    with open(overrides, encoding='utf-8') as f:
        for line in f:
            fields = line.split()
            if len(fields) == 2 and not line.startswith('#'):
                table[ord(fields[0])] = (fields[1][:-1], int(fields[1][-1]))
    with open(out, 'w', encoding='ascii') as f:
        for code in sorted(table):
            pinyin, tone = table[code]
            f.write(f'{code:04X} {pinyin}{tone}\n')


if __name__ == '__main__':
    main(*sys.argv[1:4])
