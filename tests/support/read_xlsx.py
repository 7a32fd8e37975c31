#!/usr/bin/env python3
# Prints the first sheet of the workbook at argv[1] as JSON, as a spreadsheet reader sees it:
# the sheet names, the frozen cell, each column's width, and every cell of every row with its
# type as the reader decided it ("s" string, "n" number or empty, "d" date-time, "f" formula),
# its value (date-times in ISO form), whether it is bold and its number format. "formulas" counts
# the formula elements in the sheet's own XML, read without the reader's interpretation.
import json
import sys
import zipfile

from openpyxl import load_workbook
from openpyxl.utils import get_column_letter


def cell_json(cell):
    value = cell.value
    if hasattr(value, "isoformat"):
        value = value.isoformat(timespec="milliseconds")
    return {
        "type": cell.data_type,
        "value": value,
        "bold": bool(cell.font is not None and cell.font.b),
        "format": cell.number_format,
    }


def main():
    path = sys.argv[1]
    workbook = load_workbook(path)
    sheet = workbook.worksheets[0]
    formulas = 0
    with zipfile.ZipFile(path) as archive:
        for name in archive.namelist():
            if name.startswith("xl/worksheets/") and name.endswith(".xml"):
                xml = archive.read(name).decode("utf-8")
                formulas += xml.count("<f>") + xml.count("<f ")
    print(json.dumps({
        "sheets": workbook.sheetnames,
        "frozen": sheet.freeze_panes,
        "widths": [sheet.column_dimensions[get_column_letter(i + 1)].width
                   for i in range(sheet.max_column)],
        "rows": [[cell_json(cell) for cell in row] for row in sheet.iter_rows()],
        "formulas": formulas,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main()
