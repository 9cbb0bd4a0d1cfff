/*
 * Holds the constant table behind the look of each atom and gives access to it by atomic number.
 * The rows carry no number of their own: position alone decides, so a row put in, dropped or
 * swapped gives other elements the wrong data. The number at the end of each source line is that
 * of its first entry and helps to check this. Too many rows fail to compile, but missing ones
 * would silently become entries with a null symbol and radius 0. The radii also decide bonds:
 * carbon and oxygen bond below 1.2 x (0.75 + 0.63) = 1.656 Å.
 */
#include "picture/elements.h"

namespace picture {

namespace {

// Colours: Jmol's CPK colours (jmol.sourceforge.net/jscolors), which stop at
// Mt (109); Ds to Og take Mt's colour, and the legend tells them apart.
// Radii: single-bond covalent radii of P. Pyykkö and M. Atsumi, Chem. Eur.
// J. 15 (2009) 186-197, the one table that covers 1 to 118. (Its F, 0.64,
// also gives F2, 1.41 Å, a bond under the 1.2 x rule, which the 0.57 of
// other tables misses.)
constexpr Element elements[element_count] = {
    {"H",  0xFFFFFF, 0.32}, {"He", 0xD9FFFF, 0.46},                                                // 1
    {"Li", 0xCC80FF, 1.33}, {"Be", 0xC2FF00, 1.02}, {"B",  0xFFB5B5, 0.85}, {"C",  0x909090, 0.75},  // 3
    {"N",  0x3050F8, 0.71}, {"O",  0xFF0D0D, 0.63}, {"F",  0x90E050, 0.64}, {"Ne", 0xB3E3F5, 0.67},  // 7
    {"Na", 0xAB5CF2, 1.55}, {"Mg", 0x8AFF00, 1.39}, {"Al", 0xBFA6A6, 1.26}, {"Si", 0xF0C8A0, 1.16},  // 11
    {"P",  0xFF8000, 1.11}, {"S",  0xFFFF30, 1.03}, {"Cl", 0x1FF01F, 0.99}, {"Ar", 0x80D1E3, 0.96},  // 15
    {"K",  0x8F40D4, 1.96}, {"Ca", 0x3DFF00, 1.71}, {"Sc", 0xE6E6E6, 1.48}, {"Ti", 0xBFC2C7, 1.36},  // 19
    {"V",  0xA6A6AB, 1.34}, {"Cr", 0x8A99C7, 1.22}, {"Mn", 0x9C7AC7, 1.19}, {"Fe", 0xE06633, 1.16},  // 23
    {"Co", 0xF090A0, 1.11}, {"Ni", 0x50D050, 1.10}, {"Cu", 0xC88033, 1.12}, {"Zn", 0x7D80B0, 1.18},  // 27
    {"Ga", 0xC28F8F, 1.24}, {"Ge", 0x668F8F, 1.21}, {"As", 0xBD80E3, 1.21}, {"Se", 0xFFA100, 1.16},  // 31
    {"Br", 0xA62929, 1.14}, {"Kr", 0x5CB8D1, 1.17}, {"Rb", 0x702EB0, 2.10}, {"Sr", 0x00FF00, 1.85},  // 35
    {"Y",  0x94FFFF, 1.63}, {"Zr", 0x94E0E0, 1.54}, {"Nb", 0x73C2C9, 1.47}, {"Mo", 0x54B5B5, 1.38},  // 39
    {"Tc", 0x3B9E9E, 1.28}, {"Ru", 0x248F8F, 1.25}, {"Rh", 0x0A7D8C, 1.25}, {"Pd", 0x006985, 1.20},  // 43
    {"Ag", 0xC0C0C0, 1.28}, {"Cd", 0xFFD98F, 1.36}, {"In", 0xA67573, 1.42}, {"Sn", 0x668080, 1.40},  // 47
    {"Sb", 0x9E63B5, 1.40}, {"Te", 0xD47A00, 1.36}, {"I",  0x940094, 1.33}, {"Xe", 0x429EB0, 1.31},  // 51
    {"Cs", 0x57178F, 2.32}, {"Ba", 0x00C900, 1.96}, {"La", 0x70D4FF, 1.80}, {"Ce", 0xFFFFC7, 1.63},  // 55
    {"Pr", 0xD9FFC7, 1.76}, {"Nd", 0xC7FFC7, 1.74}, {"Pm", 0xA3FFC7, 1.73}, {"Sm", 0x8FFFC7, 1.72},  // 59
    {"Eu", 0x61FFC7, 1.68}, {"Gd", 0x45FFC7, 1.69}, {"Tb", 0x30FFC7, 1.68}, {"Dy", 0x1FFFC7, 1.67},  // 63
    {"Ho", 0x00FF9C, 1.66}, {"Er", 0x00E675, 1.65}, {"Tm", 0x00D452, 1.64}, {"Yb", 0x00BF38, 1.70},  // 67
    {"Lu", 0x00AB24, 1.62}, {"Hf", 0x4DC2FF, 1.52}, {"Ta", 0x4DA6FF, 1.46}, {"W",  0x2194D6, 1.37},  // 71
    {"Re", 0x267DAB, 1.31}, {"Os", 0x266696, 1.29}, {"Ir", 0x175487, 1.22}, {"Pt", 0xD0D0E0, 1.23},  // 75
    {"Au", 0xFFD123, 1.24}, {"Hg", 0xB8B8D0, 1.33}, {"Tl", 0xA6544D, 1.44}, {"Pb", 0x575961, 1.44},  // 79
    {"Bi", 0x9E4FB5, 1.51}, {"Po", 0xAB5C00, 1.45}, {"At", 0x754F45, 1.47}, {"Rn", 0x428296, 1.42},  // 83
    {"Fr", 0x420066, 2.23}, {"Ra", 0x007D00, 2.01}, {"Ac", 0x70ABFA, 1.86}, {"Th", 0x00BAFF, 1.75},  // 87
    {"Pa", 0x00A1FF, 1.69}, {"U",  0x008FFF, 1.70}, {"Np", 0x0080FF, 1.71}, {"Pu", 0x006BFF, 1.72},  // 91
    {"Am", 0x545CF2, 1.66}, {"Cm", 0x785CE3, 1.66}, {"Bk", 0x8A4FE3, 1.68}, {"Cf", 0xA136D4, 1.68},  // 95
    {"Es", 0xB31FD4, 1.65}, {"Fm", 0xB31FBA, 1.67}, {"Md", 0xB30DA6, 1.73}, {"No", 0xBD0D87, 1.76},  // 99
    {"Lr", 0xC70066, 1.61}, {"Rf", 0xCC0059, 1.57}, {"Db", 0xD1004F, 1.49}, {"Sg", 0xD90045, 1.43},  // 103
    {"Bh", 0xE00038, 1.41}, {"Hs", 0xE6002E, 1.34}, {"Mt", 0xEB0026, 1.29}, {"Ds", 0xEB0026, 1.28},  // 107
    {"Rg", 0xEB0026, 1.21}, {"Cn", 0xEB0026, 1.22}, {"Nh", 0xEB0026, 1.36}, {"Fl", 0xEB0026, 1.43},  // 111
    {"Mc", 0xEB0026, 1.62}, {"Lv", 0xEB0026, 1.75}, {"Ts", 0xEB0026, 1.65}, {"Og", 0xEB0026, 1.57},  // 115
};

}  // namespace

// Returns a pointer into the table and not a copy, so that null can stand for no element; callers
// must test for it before reading a field. The entry lives as long as the program and is not to be
// freed.
const Element* element(std::int32_t leading)
{
    // The argument is signed and can be any integer, so both ends are tested before it becomes an
    // index: 0 would read before the table and 119 past its end.
    if (leading < 1 || leading > element_count)
        return nullptr;
    // Atomic numbers start at 1 and the array at 0: 8 reads index 7, oxygen, and 118 reads index
    // 117, the last row.
    return &elements[leading - 1];
}

}  // namespace picture
