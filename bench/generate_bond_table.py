#!/usr/bin/env python3
"""Writes a geometry file of N atom lines (default 1,000,000, about 84 MB in
the bond-table layout, 44 MB in the plain one): molecules of 3 to 30
atoms, bonds to neighbours, atomic masses, and coordinates spread as in
real files, in angstrom of molecules placed in a box: each molecule is
translated by a vector uniform in [-25, 25] A and its atoms lie within
1.5 A of that point, so about 36 % of the coordinates have a magnitude of
16 or more, 24 % lie in [10, 16) and 40 % below 10. The spread goes to the
standard error.
usage: generate_bond_table.py PATH [ATOM_LINES] [plain]"""
import random
import sys

path = sys.argv[1]
atoms_wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
plain = len(sys.argv) > 3 and sys.argv[3] == "plain"
random.seed(1)
masses = {1: 1.008, 6: 12.011, 7: 14.007, 8: 15.999, 16: 32.06}
elements = list(masses)
spread = [0, 0, 0]  # below 10, [10, 16), 16 or more

with open(path, "wb") as out:
    written = 0
    molecule = 0
    while written < atoms_wanted:
        n = min(random.randint(3, 30), atoms_wanted - written)
        molecule += 1
        centre = [random.uniform(-25, 25) for _ in range(3)]
        lines = [f"molecule {molecule}", str(n)]
        for i in range(1, n + 1):
            z = random.choice(elements)
            x, y, w = (c + random.uniform(-1.5, 1.5) for c in centre)
            for c in (x, y, w):
                spread[(abs(c) >= 10) + (abs(c) >= 16)] += 1
            bonds = [j for j in (i - 1, i + 1) if 1 <= j <= n] + [0] * 7
            line = f"{z:4d}{x:12.6f}{y:12.6f}{w:12.6f}"
            if not plain:
                line += "".join(f"{b:4d}" for b in bonds[:7]) + f"{masses[z]:12.4f}"
            lines.append(line)
        out.write(("\r\n".join(lines) + "\r\n").encode())
        written += n

total = sum(spread)
print("coordinates: {:.1f} % below 10, {:.1f} % in [10, 16), {:.1f} % 16 or more".format(
    *(100 * s / total for s in spread)), file=sys.stderr)
