#!/usr/bin/python3
"""Writes the workbooks of the import tests, laid out as the export writes
them, with the edits a user would make in a spreadsheet program, and
libreoffice.xlsx: the same edits (one of them a formula) saved by
LibreOffice's own writer, which keeps texts as shared strings and formulas
with their computed values.

    /usr/bin/python3 make-fixtures.py   (Debian's python3-openpyxl and libreoffice-calc)
"""
import pathlib
import shutil
import subprocess
import tempfile

import openpyxl

HEADER = ["Разъём", "Контакт", "Сигнал", "Текст 2", "Комментарий", "Бит"]
# The tables of project.prk as exported.
BOARDS = [
    ("СТОЙКА DI8", "DI8", "a.st", "300",
     [["X1", "1", "IN1", "a", "c1", "0.0"], ["X1", "2", "IN2", "", "", "0.1"],
      ["X1", "3", "+24V", "", "", "+24V"], ["X1", "4", "", "", "", "0.2"]]),
    ("СТОЙКА DO4", "DO4", "b.st", "302",
     [["X2", "1", "OUT1", "", "", "0.0"], ["X2", "2", "", "", "", "0.1"],
      ["X3", "1", "", "", "", "0.2"], ["X3", "2", "", "", "", "0.3"]]),
]


def workbook(edit):
    book = openpyxl.Workbook()
    project = book.active
    project.title = "Проект"
    project.append(["Станок", "Станок 1"])
    for name, board, file, address, pins in BOARDS:
        sheet = book.create_sheet(name)
        sheet.append(["Плата", board, "Файл", file, "Адрес", address])
        sheet.append(HEADER)
        for pin in pins:
            sheet.append([text if text != "" else None for text in pin])
    edit(book)
    return book


def typical_edits(book):
    di8 = book["СТОЙКА DI8"]
    di8["B3"] = 1            # the pin label retyped as a number
    di8["C3"] = "IN9"
    di8["E4"] = "провод"
    di8.row_dimensions[6].hidden = True
    do4 = book["СТОЙКА DO4"]
    do4["C4"] = "=\"OUT\"&2"  # a formula; openpyxl keeps no cached value
    do4["C4"] = "OUT2"
    do4["G4"] = "extra column"


def with_refused_cell(book):
    typical_edits(book)
    book["СТОЙКА DI8"]["C5"] = "0V"   # the fixed pin +24V


def with_formula(book):
    typical_edits(book)
    book["СТОЙКА DO4"]["C4"] = '="OUT"&2'


def twice_in_one_table():
    """Two sheets of a.st as twice.prk names it twice ("a.st", "./a.st"),
    each with a change of its own."""
    book = openpyxl.Workbook()
    book.active.title = "Проект"
    name, board, file, address, pins = BOARDS[0]
    for title, spelling, cell, text in (("a", "a.st", "C3", "IN9"), ("a снова", "./a.st", "E4", "провод")):
        sheet = book.create_sheet(title)
        sheet.append(["Плата", board, "Файл", spelling, "Адрес", address])
        sheet.append(HEADER)
        for pin in pins:
            sheet.append([text if text != "" else None for text in pin])
        sheet[cell] = text
    return book


def saved_by_libreoffice(edit, name):
    with tempfile.TemporaryDirectory() as folder:
        source = pathlib.Path(folder, "source.xlsx")
        workbook(edit).save(source)
        out = pathlib.Path(folder, "out")
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + folder + "/profile",
                        "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", str(out), str(source)],
                       check=True, stdout=subprocess.DEVNULL)
        shutil.copy(out / "source.xlsx", name)


workbook(typical_edits).save("edit.xlsx")
workbook(with_refused_cell).save("refused.xlsx")
twice_in_one_table().save("twice.xlsx")
saved_by_libreoffice(with_formula, "libreoffice.xlsx")
