"""Reads a driver and bit table the way an INI reader does and checks that
it hangs together: every bit names a driver of "Drivers" and every driver a
type of "Type driver". Exit status 1 with the faults listed otherwise."""

import configparser
import sys


def main(path):
    table = configparser.ConfigParser(interpolation=None, delimiters=("=",),
                                      comment_prefixes=(";",), strict=True)
    with open(path, encoding="cp1251", newline="") as source:
        table.read_file(source)
    faults = []
    if table.get("Tavrimore", "Ident", fallback="") != "Таблица драйверов и битов":
        faults.append("Tavrimore: no Ident")
    types = set(table["Type driver"])
    drivers = table["Drivers"]
    for name, value in drivers.items():
        if value.split(",")[0].lower() not in types:
            faults.append(f"driver {name}: unknown type in {value!r}")
    bits = table["Bits"]
    for name, value in bits.items():
        driver = value.split(",")[0].lower()
        if driver not in drivers:
            faults.append(f"bit {name}: unknown driver in {value!r}")
    if not bits:
        faults.append("no bits at all")
    for fault in faults:
        print(f"{path}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
