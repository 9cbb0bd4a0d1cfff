#!/usr/bin/env python3
"""Writes a bond-table geometry file of N atom lines (default 1,000,000,
about 80 MB): molecules of 3 to 30 atoms with coordinates of six decimals
within a few angstrom of the origin, bonds to neighbours, atomic masses."""
import random
import sys

path = sys.argv[1]
atoms_wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
random.seed(1)
masses = {1: 1.008, 6: 12.011, 7: 14.007, 8: 15.999, 16: 32.06}
elements = list(masses)

with open(path, "wb") as out:
    written = 0
    molecule = 0
    while written < atoms_wanted:
        n = min(random.randint(3, 30), atoms_wanted - written)
        molecule += 1
        lines = [f"molecule {molecule}", str(n)]
        for i in range(1, n + 1):
            z = random.choice(elements)
            x, y, w = (random.uniform(-8, 8) for _ in range(3))
            bonds = [j for j in (i - 1, i + 1) if 1 <= j <= n] + [0] * 7
            lines.append(f"{z:4d}{x:12.6f}{y:12.6f}{w:12.6f}"
                         + "".join(f"{b:4d}" for b in bonds[:7])
                         + f"{masses[z]:12.4f}")
        out.write(("\r\n".join(lines) + "\r\n").encode())
        written += n
