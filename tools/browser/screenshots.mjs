// The README's pictures of what a user gets: the navigation document, the item report
// document and an item page of the shipped examples, on a desktop and on a phone, taken in
// headless Chromium. See tools/make-screenshots.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launch } from './chromium.mjs';

const source = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = resolve(process.argv[2] || join(source, 'build'));
const out = resolve(process.argv[3] || join(source, 'docs'));
const rptlink = join(build, 'bin', 'rptlink');
const examples = join(source, 'examples');
const work = join(build, 'screenshots');

rmSync(work, { recursive: true, force: true });
mkdirSync(join(work, 'item-pages'), { recursive: true });
mkdirSync(out, { recursive: true });
const run = (program, args, input) => execFileSync(program, args, { cwd: work, input, stdio: [input ? 'pipe' : 'ignore', 'ignore', 'inherit'] });
// The README's main job: a database of display names, then the three kinds of document.
run('sqlite3', [join(work, 'items.db')], execFileSync('cat', [join(examples, 'display-names.sql')]));
copyFileSync(join(examples, 'project-report-contents.txt'), join(work, 'project-report-contents.txt'));
const items = join(examples, 'items.csv');
run(rptlink, ['nav', 'project-report-contents.txt', '-o', 'project-report.htm', '--items', items, '--object-db', 'items.db']);
run(rptlink, ['item-pages', join(examples, 'item-report.txt'), '-o', 'item-pages', '--items', items]);
run(rptlink, ['item-doc', join(examples, 'item-report.txt'), '-o', 'item-report.htm', '--items', items, '--object-db', 'items.db']);

const shots = [
  ['navigation-desktop.png', 'project-report.htm', 1280, 800],
  ['navigation-phone.png', 'project-report.htm', 390, 844],
  ['item-report-desktop.png', 'item-report.htm#_DD_E001_REFLUX_PUMP_$1_A', 1280, 800],
  ['item-report-phone.png', 'item-report.htm', 390, 844],
  ['item-page-desktop.png', 'item-pages/IT000001.htm', 1280, 800],
  ['item-page-phone.png', 'item-pages/IT000001.htm', 390, 844],
];
const browser = await launch({ extraFlags: ['--hide-scrollbars', '--font-render-hinting=none'] });
for (const [name, page, width, height] of shots) {
  const tab = await browser.newPage();
  await tab.setViewport({ width, height, deviceScaleFactor: 1 });
  const [file, fragment] = page.split('#');
  await tab.goto(pathToFileURL(join(work, file)).href + (fragment ? '#' + encodeURIComponent(fragment).replace(/%24/g, '$') : ''), { waitUntil: 'load' });
  await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await tab.screenshot({ path: join(out, name) });
  console.log(join(out, name));
  await tab.close();
}
await browser.close();
