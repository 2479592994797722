"""Makes a minimal workbook, or opens one as a spreadsheet reader does.

report_workbook.py make FILE  -- one sheet "Code" with a text cell and a number
report_workbook.py read FILE  -- prints "sheet:cell=value,..." of the first sheet
"""
import sys
import zipfile
import xml.etree.ElementTree as ET

M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
HEAD = '<?xml version="1.0" encoding="UTF-8"?>'
PKG = 'http://schemas.openxmlformats.org/package/2006/'
DOC = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
SML = 'application/vnd.openxmlformats-officedocument.spreadsheetml.'


def make(path):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml', HEAD + '<Types xmlns="' + PKG + 'content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="' + SML + 'sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="' + SML + 'worksheet+xml"/></Types>')
        z.writestr('_rels/.rels', HEAD + '<Relationships xmlns="' + PKG + 'relationships">'
                   '<Relationship Id="rId1" Type="' + DOC + 'officeDocument" Target="xl/workbook.xml"/>'
                   '</Relationships>')
        z.writestr('xl/workbook.xml', HEAD + '<workbook xmlns="' + M[1:-1] + '" xmlns:r="' + R[1:-1] + '">'
                   '<sheets><sheet name="Code" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr('xl/_rels/workbook.xml.rels', HEAD + '<Relationships xmlns="' + PKG + 'relationships">'
                   '<Relationship Id="rId1" Type="' + DOC + 'worksheet" Target="worksheets/sheet1.xml"/>'
                   '</Relationships>')
        z.writestr('xl/worksheets/sheet1.xml', HEAD + '<worksheet xmlns="' + M[1:-1] + '"><sheetData>'
                   '<row r="1"><c r="A1" t="inlineStr"><is><t>Vendite</t></is></c><c r="B1"><v>42</v></c></row>'
                   '</sheetData></worksheet>')
    print('made')


def read(path):
    with zipfile.ZipFile(path) as z:
        if z.testzip() is not None:
            raise SystemExit('corrupt member')
        sheet = ET.fromstring(z.read('xl/workbook.xml')).find(M + 'sheets')[0]
        rels = ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))
        target = [x.get('Target') for x in rels if x.get('Id') == sheet.get(R + 'id')][0]
        ws = ET.fromstring(z.read('xl/' + target))
        cells = []
        for c in ws.iter(M + 'c'):
            t = c.find(M + 'is/' + M + 't')
            cells.append(c.get('r') + '=' + (t.text if t is not None else c.find(M + 'v').text))
        print(sheet.get('name') + ':' + ','.join(cells))


if __name__ == '__main__':
    {'make': make, 'read': read}[sys.argv[1]](sys.argv[2])
