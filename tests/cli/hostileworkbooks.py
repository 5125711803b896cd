#!/usr/bin/python3
"""Writes workbooks that no spreadsheet program would: three small ones
that inflate to far more than they are,

    shared.xlsx  40 sheets that all point at one part of 58 MB of cells
    nested.xlsx  one sheet of 60 MB of elements nested in each other
    parts.xlsx   twelve sheets, each a part of its own of 58 MB of cells

and sheets of a.st of tests/data/xlsx (board DI8) whose pin X1/1 or X1/4
has a text a signal table cannot take or should not:

    control.xlsx   a NUL character
    long.xlsx      32,768 characters, more than a spreadsheet cell holds
    dtd.xlsx       an entity of a document type declaration
    formula.xlsx   a formula without a computed value, as a script writes it
    duplicate.xlsx the signal of X1/2 again

    python3 hostileworkbooks.py FOLDER
"""
import sys
import zipfile

MB = 1024 * 1024
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"


def write(path, targets, parts):
    """A workbook whose sheets point at targets (part names under xl/)."""
    sheets = "".join(f'<sheet name="S{i}" sheetId="{i}" r:id="rId{i}"/>' for i in range(1, len(targets) + 1))
    links = "".join(f'<Relationship Id="rId{i}" Type="{RELATIONSHIPS}/worksheet" Target="{target}"/>'
                    for i, target in enumerate(targets, 1))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as book:
        book.writestr("_rels/.rels", f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" '
                                     f'Type="{RELATIONSHIPS}/officeDocument" Target="xl/workbook.xml"/>'
                                     '</Relationships>')
        book.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{RELATIONSHIPS}">'
                                         f'<sheets>{sheets}</sheets></workbook>')
        book.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PACKAGE}">{links}</Relationships>')
        for name, content in parts.items():
            book.writestr("xl/" + name, content)


def sheet(data):
    return f'<worksheet xmlns="{MAIN}"><sheetData>'.encode() + data + b"</sheetData></worksheet>"


def board_sheet(pin, cell, prolog=b""):
    """A sheet of a.st that gives pin (label of X1) the cell (XML after <c r="C3")."""
    def text(ref, value):
        return f'<c r="{ref}" t="inlineStr"><is><t>{value}</t></is></c>'
    header = text("A1", "Плата") + text("B1", "DI8") + text("C1", "Файл") + text("D1", "a.st")
    columns = "".join(text(f"{letter}2", name) for letter, name in zip("ABCDE", [
        "Разъём", "Контакт", "Сигнал", "Текст 2", "Комментарий"]))
    rows = (f'<row r="1">{header}</row><row r="2">{columns}</row>'
            f'<row r="3">{text("A3", "X1")}{text("B3", pin)}<c r="C3"{cell}</row>')
    return prolog + sheet(rows.encode())


def main():
    folder = sys.argv[1]
    row = b"<c><v>1</v></c>" * 1000
    rows = b"".join(b'<row r="%d">' % r + row + b"</row>" for r in range(1, 58 * MB // len(row) + 1))
    write(folder + "/shared.xlsx", ["worksheets/sheet.xml"] * 40, {"worksheets/sheet.xml": sheet(rows)})
    depth = 60 * MB // 7
    write(folder + "/nested.xlsx", ["worksheets/sheet.xml"],
          {"worksheets/sheet.xml": sheet(b"<x>" * depth + b"</x>" * depth)})
    write(folder + "/parts.xlsx", [f"worksheets/sheet{i}.xml" for i in range(1, 13)],
          {f"worksheets/sheet{i}.xml": sheet(rows) for i in range(1, 13)})
    texts = {
        "control": board_sheet("1", ' t="inlineStr"><is><t>IN_x0000_</t></is></c>'),
        "long": board_sheet("1", ' t="inlineStr"><is><t>' + "S" * 32768 + "</t></is></c>"),
        "dtd": board_sheet("1", ' t="inlineStr"><is><t>IN&x;9</t></is></c>',
                           b'<!DOCTYPE worksheet [<!ENTITY x "1">]>'),
        "formula": board_sheet("1", '><f>D3&amp;"1"</f><v></v></c>'),
        "duplicate": board_sheet("4", ' t="inlineStr"><is><t>IN2</t></is></c>'),
    }
    for name, content in texts.items():
        write(f"{folder}/{name}.xlsx", ["worksheets/sheet1.xml"], {"worksheets/sheet1.xml": content})


main()
