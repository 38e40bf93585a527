#!/usr/bin/env python3
"""Builds web/public/fonts/tolmur-symbols.woff2: the few symbols the interface's texts use that the
usual Linux desktop fonts lack, so they never draw as empty boxes.

Run it again when a text starts using a symbol that the looks check reports as undrawn:
  apt-get install fonts-noto-core python3-fonttools python3-brotli
  /usr/bin/python3 web/scripts/build-symbol-font.py

The glyphs come from Debian's Noto fonts (SIL Open Font License 1.1, see the font's name table).
The fullwidth plus "＋" is Noto Sans's plus, centred in a full em, since the CJK faces that carry it
are far too large to ship for one sign.
"""
import os
import sys
import tempfile

from fontTools import subset
from fontTools.merge import Merger
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

NOTO = '/usr/share/fonts/truetype/noto'
# Each source font and the code points taken from it.
SOURCES = [
    ('NotoSansSymbols-Regular.ttf', [0x2317, 0x24D8, 0x26F6]),
    ('NotoSansSymbols2-Regular.ttf', [0x2442, 0x2B73]),
    ('NotoSansMath-Regular.ttf', [0x29C9]),
]
FULLWIDTH_PLUS = 0xFF0B
FAMILY = 'Tolmur Symbols'
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'public', 'fonts', 'tolmur-symbols.woff2')


def subset_font(path, codepoints, out):
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.name_IDs = [0, 1, 2, 13, 14]
    options.notdef_outline = True
    font = TTFont(path)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=codepoints)
    sub.subset(font)
    font.save(out)


def fullwidth_plus(out):
    """Noto Sans's "+" moved into the middle of a 1000-unit advance and mapped to U+FF0B."""
    subset_font(os.path.join(NOTO, 'NotoSans-Regular.ttf'), [0x2B], out)
    font = TTFont(out)
    glyph_set = font.getGlyphSet()
    name = font.getBestCmap()[0x2B]
    width, _ = font['hmtx'][name]
    em = font['head'].unitsPerEm
    shift = (em - width) / 2
    rec = DecomposingRecordingPen(glyph_set)
    glyph_set[name].draw(rec)
    pen = TTGlyphPen(None)
    rec.replay(TransformPen(pen, (1, 0, 0, 1, shift, 0)))
    font['glyf'][name] = pen.glyph()
    font['glyf'][name].recalcBounds(font['glyf'])
    font['hmtx'][name] = (em, font['glyf'][name].xMin)
    for table in font['cmap'].tables:
        if 0x2B in table.cmap:
            del table.cmap[0x2B]
            table.cmap[FULLWIDTH_PLUS] = name
    font.save(out)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, (name, codepoints) in enumerate(SOURCES):
            out = os.path.join(tmp, f'{i}.ttf')
            subset_font(os.path.join(NOTO, name), codepoints, out)
            parts.append(out)
        plus = os.path.join(tmp, 'plus.ttf')
        fullwidth_plus(plus)
        parts.append(plus)
        merged = Merger().merge(parts)
        for record in merged['name'].names:
            if record.nameID in (1, 4):
                record.string = FAMILY
            elif record.nameID == 6:
                record.string = FAMILY.replace(' ', '')
        merged.flavor = 'woff2'
        os.makedirs(os.path.dirname(OUT), exist_ok=True)
        merged.save(OUT)
    covered = sorted(TTFont(OUT).getBestCmap())
    print(f'{OUT}: {os.path.getsize(OUT)} bytes, ' + ' '.join(f'U+{c:04X}' for c in covered))


if __name__ == '__main__':
    sys.exit(main())
