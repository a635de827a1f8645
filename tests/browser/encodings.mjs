// The characters a report holds beyond ASCII reach the reader: a report in windows-1252 and its
// twin in UTF-8, each with "51 °C", "Ø 50", "µm" and "m²" in its text, item names beyond ASCII in
// the item list and an umlaut in a display name of the object database, converted with
// rptlink convert. In Chromium, the item report's document, an item page, the navigation
// document and the index each show every character and no U+FFFD, and the documents are read in
// the report's encoding.
//   node encodings.mjs --rptlink RPTLINK --examples DIR --make-database PROGRAM --work DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { checks, options } from './examples.mjs';
import { needs } from './needs.mjs';

const [{ launch }] = await needs(['../../tools/browser/chromium.mjs']);
const args = options(process.argv.slice(2), ['rptlink', 'examples', 'make-database', 'work']);
for (const name of ['rptlink', 'examples', 'make-database', 'work']) args[name] = resolve(args[name]);
const { check, finish } = checks();

const measures = ['51 °C', 'Ø 50', '3.2 µm', '12 m²'];
const measureLine = ` DESIGN TEMPERATURE 51 °C, NOZZLE Ø 50, ROUGHNESS 3.2 µm, AREA 12 m²`;
// Item names beyond ASCII, by number; item 1's name stands in both reports' text too.
const names = { 1: 'E001 RÜCKLAUFPUMPE 1A', 2: 'E002 VORWÄRMER 51 °C', 3: 'C003 GETRIEBE Ø 50', 4: 'D004 FILTER 5 µm', 5: 'SD005 STRASSEN 200 m²' };
const displayName = 'Rücklaufpumpe 1A';

// The example reports with the line of measures and item 1's new name. A name in a column keeps
// the columns after it where they were in bytes: in UTF-8 it takes one blank after it.
function reports(encoding) {
  const rename = (text) => text.replace(/REFLUX PUMP #1 A( ?)/g, (_, blank) => 'RÜCKLAUFPUMPE 1A' + (encoding === 'utf8' ? '' : blank));
  const insert = (text, marker, offset) => {
    const lines = text.split('\n');
    const at = lines.findIndex((line) => line.includes(marker));
    if (at < 0) throw new Error(`no line holding '${marker}'`);
    lines.splice(at + offset + 1, 0, measureLine);
    return lines.join('\n');
  };
  const item = insert(rename(readFileSync(join(args.examples, 'item-report.txt'), 'latin1')), 'MATERIAL OF CONSTRUCTION', 0);
  const project = insert(rename(readFileSync(join(args.examples, 'project-report-contents.txt'), 'latin1')), ' MASTER SUMMARY', 1);
  return { item, project };
}

const work = args.work;
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
const sql = join(work, 'display-names.sql');
writeFileSync(sql, "CREATE TABLE object_attributes(object TEXT, attribute TEXT, value TEXT, PRIMARY KEY(object, attribute));\n" +
  `INSERT INTO object_attributes VALUES ('${names[1]}', 'Display Name', 'E001          ${displayName}');\n`);
const database = join(work, 'display-names.db');
execFileSync(args['make-database'], [sql, database]);

const browser = await launch();
for (const [encoding, charset, label] of [['latin1', 'windows-1252', 'windows-1252 report'], ['utf8', 'UTF-8', 'UTF-8 report']]) {
  const dir = join(work, encoding);
  mkdirSync(dir, { recursive: true });
  const { item, project } = reports(encoding);
  writeFileSync(join(dir, 'item-report.txt'), Buffer.from(item, encoding));
  writeFileSync(join(dir, 'project-report.txt'), Buffer.from(project, encoding));
  // The item list as Excel saves it next to each: in the code page beside the code page report.
  const list = 'number,name\r\n' + Object.entries(names).map(([n, name]) => `${n},${name}\r\n`).join('');
  writeFileSync(join(dir, 'items.csv'), Buffer.from(list, encoding));
  execFileSync(args.rptlink, ['convert', 'item-report.txt', 'project-report.txt', '-o', 'out', '--items', 'items.csv',
    '--object-db', database, '-q'], { cwd: dir, stdio: ['ignore', 'inherit', 'inherit'] });
  const out = join(dir, 'out');
  const documents = [
    ['item report document', join(out, 'item-report', 'item-report.htm'), charset, [...measures, displayName, 'RÜCKLAUFPUMPE 1A']],
    ['item page', join(out, 'item-report', 'pages', 'IT000001.htm'), charset, [...measures, names[1]]],
    ['navigation document', join(out, 'project-report', 'project-report.htm'), charset, [...measures, displayName]],
    ['index', join(out, 'index.html'), 'UTF-8', Object.values(names)],
  ];
  for (const [what, file, expected, wanted] of documents) {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
    const seen = await page.evaluate(() => ({
      text: document.documentElement.textContent,
      charset: document.characterSet,
      // links within the document whose target is not there
      broken: [...document.querySelectorAll('a[href^="#"]')].map((a) => a.getAttribute('href').slice(1))
        .filter((id) => id && !document.getElementById(id)),
      toFirstItem: document.querySelectorAll('a[href*="CKLAUFPUMPE"]').length,
    }));
    await page.close();
    check(seen.charset === expected, `${label}: the ${what} is read as ${expected} (${seen.charset})`);
    const missing = wanted.filter((text) => !seen.text.includes(text));
    check(missing.length === 0, `${label}: the ${what} shows ${wanted.join(', ')}${missing.length ? ` (missing: ${missing.join(', ')})` : ''}`);
    check(!seen.text.includes('\uFFFD'), `${label}: the ${what} holds no U+FFFD`);
    if (what === 'item report document')
      check(seen.toFirstItem === 3 && seen.broken.length === 0, `${label}: the ${what} links item 1 by its name beyond ASCII, and every link within it reaches its target (${seen.toFirstItem} links to item 1; broken: ${seen.broken.slice(0, 5).join(', ') || 'none'})`);
  }
}
await browser.close();
finish();
