#!/usr/bin/env python3
"""A contact sheet of rendered pictures, for looking at them: sheet.py OUT.png DIR [COLUMNS]."""
import subprocess
import sys
from pathlib import Path

out, folder = sys.argv[1], Path(sys.argv[2])
cols = int(sys.argv[3]) if len(sys.argv) > 3 else 10
files = sorted(folder.rglob("*.png"))
cell = 120
rows = (len(files) + cols - 1) // cols
parts = []
for i, f in enumerate(files):
    x, y = (i % cols) * cell, (i // cols) * (cell + 14)
    parts.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>' % (x + 10, y + 4, cell - 20, cell - 20, f.relative_to(folder)))
    parts.append('<text x="%d" y="%d" font-size="9" text-anchor="middle" font-family="DejaVu Sans">%s</text>'
                 % (x + cell // 2, y + cell + 6, f.stem[:20]))
svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d"><rect width="100%%" height="100%%" fill="#c9b8a0"/>%s</svg>'
       % (cols * cell, rows * (cell + 14), "".join(parts)))
sheet = folder / ".sheet.svg"
sheet.write_text(svg)
subprocess.run(["rsvg-convert", "-o", out, str(sheet)], check=True)
sheet.unlink()
