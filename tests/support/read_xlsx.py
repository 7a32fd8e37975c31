#!/usr/bin/env python3
# Prints the first sheet of the workbook at argv[1] as JSON, as a spreadsheet reader sees it:
# the sheet names, the frozen cell, each column's width, and every cell of every row with its
# type as the reader decided it ("s" string, "n" number or empty, "d" date-time, "f" formula),
# its value (date-times in ISO form), whether it is bold and its number format. "formulas" counts
# the formula elements in the sheet's own XML, and "strings" lists the strings as the XML holds
# them (shared or in the sheet), both read without the reader's interpretation.
import json
import re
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
    strings = []
    with zipfile.ZipFile(path) as archive:
        for name in archive.namelist():
            xml = archive.read(name).decode("utf-8") if name.endswith(".xml") else ""
            if name.startswith("xl/worksheets/"):
                formulas += xml.count("<f>") + xml.count("<f ")
            # Shared strings, and the strings written in the sheet itself.
            if name.startswith("xl/worksheets/") or name == "xl/sharedStrings.xml":
                strings += re.findall(r"<t(?: [^>]*)?>([^<]*)</t>", xml)
    print(json.dumps({
        "sheets": workbook.sheetnames,
        "frozen": sheet.freeze_panes,
        "widths": [sheet.column_dimensions[get_column_letter(i + 1)].width
                   for i in range(sheet.max_column)],
        "rows": [[cell_json(cell) for cell in row] for row in sheet.iter_rows()],
        "formulas": formulas,
        "strings": strings,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main()
