#!/usr/bin/env python3
"""Writes the bundled sample files into samples/: the board library, the two
operator-panel files, the system signal file and two signal tables.
All in code page 1251 with CR LF line ends, as the controller tools expect.
Run from anywhere: python3 tools/make-samples.py"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(os.path.dirname(HERE), "samples")

INFO, COMMON, PLUS24, DASH, KEY, AC110, BLANK = 558, 555, 556, 557, 559, 560, 561


def pin(bit):
    """A normal pin carrying bit number `bit`: byte ~ bit-in-byte."""
    return "%d~%d;" % (bit // 8, bit % 8)


def fixed(code):
    return "%d~0;" % code


def connector(name, direction, pins, labels=None):
    lines = ["%d %s" % (len(pins), name), direction, "".join(pins)]
    if labels is not None:
        lines.append("".join(labels))
    return lines


def board(name, inputs, outputs, connectors):
    lines = [name, "%d;%d" % inputs, "%d;%d" % outputs, str(len(connectors))]
    for c in connectors:
        lines += c
    return lines


def input_block(first_bit, count, tail):
    return [pin(first_bit + i) for i in range(count)] + [fixed(c) for c in tail]


def relay_groups(first_bit, groups, first_relay):
    """Relay outputs drawn in the sketch column: two contacts (shapes 1 and
    2) and their common terminal (shape 3, information only, "P" + relay)."""
    pins, labels = [], []
    for g in range(groups):
        relay = first_relay + g
        pins += [pin(first_bit + 2 * g), pin(first_bit + 2 * g + 1), fixed(INFO)]
        labels += ["%d.1~1~0;" % relay, "%d.2~2~0;" % relay, "%d.C~3~%d;" % (relay, relay)]
    return pins, labels


def library():
    boards = []
    # Rack input board, 32 inputs =24 V.
    boards.append(board("DI32", (32, 0), (0, 0), [
        connector("X1", "input", input_block(0, 16, [COMMON, PLUS24, DASH, INFO])),
        connector("X2", "input", input_block(16, 16, [COMMON, PLUS24, DASH, INFO])),
    ]))
    # Rack transistor output board, 32 outputs, terminals labelled A/B.
    outputs = []
    for k, first in enumerate((0, 16)):
        pins = [pin(first + i) for i in range(16)] + [fixed(PLUS24), fixed(PLUS24), fixed(COMMON), fixed(BLANK)]
        labels = ["%s%d@" % ("AB"[i // 10], i % 10 + 1) for i in range(20)]
        outputs.append(connector("XS%d" % (k + 1), "output labels", pins, labels))
    boards.append(board("DO32", (0, 0), (32, 0), outputs))
    # Rack relay output board: 8 relays with two contacts each.
    pins, labels = relay_groups(0, 8, 1)
    pins += [fixed(KEY), fixed(AC110)]
    labels += ["K~0~0;", "N~0~0;"]
    boards.append(board("DO16R", (0, 0), (16, 1), [
        connector("XT1", "output Paint", pins, labels),
        connector("XT2", "output", [fixed(AC110), fixed(AC110), fixed(COMMON), fixed(DASH)]),
    ]))
    # Rack mixed board: 16 inputs, 8 outputs.
    boards.append(board("DIO16/8", (16, 0), (8, 0), [
        connector("X1 вх", "input", input_block(0, 16, [COMMON, PLUS24, DASH, INFO])),
        connector("X2 вых", "output", [pin(i) for i in range(8)] + [fixed(PLUS24), fixed(PLUS24), fixed(COMMON), fixed(BLANK)]),
    ]))
    # Rack input board for ~110 V circuits.
    boards.append(board("DI16-110", (16, 0), (0, 0), [
        connector("X1", "input", input_block(0, 16, [AC110, AC110, COMMON, DASH])),
    ]))
    # CAN bus input module with printed terminal names.
    can_in = input_block(0, 16, [COMMON, PLUS24, INFO, INFO])
    can_in_labels = ["I%d.%d@" % (i // 8, i % 8) for i in range(16)] + ["M@", "L+@", "S1@", "S2@"]
    boards.append(board("CAN-DI16", (16, 2), (0, 0), [
        connector("X1", "input labels", can_in, can_in_labels),
    ]))
    # CAN bus relay module: 4 relays with two contacts each.
    pins, labels = relay_groups(0, 4, 1)
    pins += [fixed(KEY), fixed(AC110)]
    labels += ["K~0~0;", "N~0~0;"]
    boards.append(board("CAN-DO8R", (0, 0), (8, 2), [
        connector("X2", "output Paint", pins, labels),
    ]))
    return [str(len(boards))] + [line for b in boards for line in b]


PULT_TOKAR = [
    ("PUSK_SHP", "PULT_in", 0, "Пуск шпинделя"),
    ("STOP_SHP", "PULT_in", 1, "Стоп шпинделя"),
    ("AVAR_STOP", "PULT_in", 2, "Аварийный стоп"),
    ("PUSK_PROGR", "PULT_in", 3, "Пуск программы"),
    ("STOP_PODACHI", "PULT_in", 4, "Стоп подачи"),
    ("REZHIM_RUCHN", "PULT_in", 5, "Ручной режим"),
    ("REZHIM_AVT", "PULT_in", 6, "Автоматический режим"),
    ("X_PLUS", "PULT_in", 8, "Толчок X+"),
    ("X_MINUS", "PULT_in", 9, "Толчок X-"),
    ("Z_PLUS", "PULT_in", 10, "Толчок Z+"),
    ("Z_MINUS", "PULT_in", 11, "Толчок Z-"),
    ("USKOR", "PULT_in", 12, "Ускоренный ход"),
    ("OHLAZHD", "PULT_in", 13, "Охлаждение вкл/выкл"),
    ("LAMP_AVAR", "PULT_out", 0, "Лампа Авария"),
    ("LAMP_GOTOV", "PULT_out", 1, "Лампа Готов"),
    ("LAMP_OHLAZHD", "PULT_out", 2, "Лампа Охлаждение"),
]

PULT_BOSH = [
    ("NC_START", "PULT_in", 0, "Пуск цикла"),
    ("NC_STOP", "PULT_in", 1, "Останов цикла"),
    ("RESET", "PULT_in", 2, "Сброс"),
    ("SPINDLE_START", "PULT_in", 3, "Пуск шпинделя"),
    ("SPINDLE_STOP", "PULT_in", 4, "Стоп шпинделя"),
    ("FEED_HOLD", "PULT_in", 5, "Стоп подачи"),
    ("SINGLE_BLOCK", "PULT_in", 6, "Покадровый режим"),
    ("JOG_X_PLUS", "PULT_in", 8, "Толчок X+"),
    ("JOG_X_MINUS", "PULT_in", 9, "Толчок X-"),
    ("JOG_Y_PLUS", "PULT_in", 10, "Толчок Y+"),
    ("JOG_Y_MINUS", "PULT_in", 11, "Толчок Y-"),
    ("JOG_Z_PLUS", "PULT_in", 12, "Толчок Z+"),
    ("JOG_Z_MINUS", "PULT_in", 13, "Толчок Z-"),
    ("LED_NC_START", "PULT_out", 0, "Светодиод Пуск цикла"),
    ("LED_FEED_HOLD", "PULT_out", 1, "Светодиод Стоп подачи"),
]

SYS = [
    ("SYS_RESET", "SYS_in", 0, "Сброс системы"),
    ("SYS_ESTOP", "SYS_in", 1, "Аварийный останов от станка"),
    ("SYS_FEED_OK", "SYS_in", 2, "Разрешение подачи"),
    ("SYS_SPINDLE_OK", "SYS_in", 3, "Разрешение шпинделя"),
    ("SYS_REF_X", "SYS_in", 8, "Нулевая точка X"),
    ("SYS_REF_Z", "SYS_in", 9, "Нулевая точка Z"),
    ("SYS_READY", "SYS_out", 0, "Готовность УЧПУ"),
    ("SYS_ALARM", "SYS_out", 1, "Авария УЧПУ"),
    ("SYS_CYCLE_ON", "SYS_out", 2, "Цикл выполняется"),
    ("SYS_PROG_END", "SYS_out", 3, "Конец программы M02/M30"),
]


def signal_file(entries):
    return ["%s=%s,%d,%s" % entry for entry in entries]


def write(name, lines):
    data = "".join(line + "\r\n" for line in lines).encode("cp1251")
    with open(os.path.join(SAMPLES, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(SAMPLES, exist_ok=True)
    write("boards.pl", library())
    write("pult_tokar.txt", signal_file(PULT_TOKAR))
    write("pult_bosh.txt", signal_file(PULT_BOSH))
    write("sys.txt", signal_file(SYS))


if __name__ == "__main__":
    main()
