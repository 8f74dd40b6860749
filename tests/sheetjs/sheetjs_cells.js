// Prints the cells that SheetJS reads from a worksheet, one a line, for the
// tests: "B3<TAB>s<TAB>hex of the text's character codes" for a string
// (SheetJS gives one character per byte of a WJ2 label), "C3<TAB>n<TAB>value"
// for a number, followed by "<TAB>format<TAB>shown" when SheetJS gives it a
// number format (a date's, "m/d/yy", and the value as that format shows it),
// "C3<TAB>z<TAB>" for an empty cell. Usage:
//   node sheetjs_cells.js NODE_MODULES_PARENT FILE
const path = require("path");
const XLSX = require(path.join(process.argv[2], "node_modules", "xlsx"));
const book = XLSX.readFile(process.argv[3], { cellStyles: false, raw: true });
const sheet = book.Sheets[book.SheetNames[0]];
const lines = [];
for (const address of Object.keys(sheet)) {
  if (address[0] === "!") continue;
  const cell = sheet[address];
  if (cell.t === "s") {
    const hex = Array.from(String(cell.v), (c) => c.charCodeAt(0).toString(16).padStart(2, "0")).join("");
    lines.push(`${address}\ts\t${hex}`);
  } else if (cell.t === "n") {
    const shown = cell.z ? `\t${cell.z}\t${XLSX.SSF.format(cell.z, cell.v)}` : '';
    lines.push(`${address}\tn\t${cell.v}${shown}`);
  } else {
    lines.push(`${address}\t${cell.t}\t`);
  }
}
lines.push(`!ref\t${sheet["!ref"] || ""}`);
process.stdout.write(lines.join("\n") + "\n");
