// The index.html of rptlink convert in headless Chromium: at desktop, tablet and phone widths
// nothing is wider than the screen and the viewer stands beside or below the list; without
// script it is a plain list whose links open in the viewer; the search box filters the pages
// as one types, from the keyboard, under the page's Content-Security-Policy; and with 100,000
// items (an index made of the small one's rows) the first results come within a second.
//   node index.mjs --rptlink RPTLINK --examples DIR --database DB --work DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { checks, overflowing, testArguments } from './examples.mjs';
import { needs } from './needs.mjs';

const [{ launch }] = await needs(['../../tools/browser/chromium.mjs']);
const args = testArguments(process.argv.slice(2));
const { check, finish } = checks();

rmSync(args.work, { recursive: true, force: true });
mkdirSync(args.work, { recursive: true });
const out = join(args.work, 'out');
execFileSync(args.rptlink, ['convert', join(args.examples, 'item-report.txt'), join(args.examples, 'project-report-contents.txt'),
  '-o', out, '--items', join(args.examples, 'items.csv'), '-q'], { cwd: args.work, stdio: ['ignore', 'inherit', 'inherit'] });
const index = join(out, 'index.html');

// An index of 100,000 items beside the small one (its pages are the small one's): the small
// index's head and tail around 100 reports of 1,000 rows each, in the markup of its own rows.
function largeIndex() {
  const small = readFileSync(index, 'utf8');
  const start = small.indexOf('<div id="sections">\n') + '<div id="sections">\n'.length;
  const end = small.indexOf('</div>\n</div>\n<div id="viewer">');
  const row = /<tr><td>[^<]*<\/td><td>[^<]*<\/td><td><a href="([^"]*)" target="view">[^<]*<\/a><\/td><\/tr>\n/.exec(small);
  const firstTable = /<div class="rows"><table>[^\n]*\n/.exec(small)[0];
  const moreTable = firstTable.replace('<table>', '<table class="more">');
  const hrefs = [...small.matchAll(/<a href="([^"]*)" target="view">/g)].map((found) => found[1]);
  const words = ['PUMP', 'EXCHANGER', 'VESSEL', 'TANK', 'COMPRESSOR', 'COLUMN', 'FILTER', 'HEATER', 'DRUM', 'VALVE'];
  const kinds = ['equipment design data', 'component design data', 'area bulks', 'bulk lines'];
  const parts = [small.slice(0, start)];
  let number = 0;
  for (let report = 1; report <= 100; report++) {
    parts.push(`<section data-report="plant/estimate ${report}/items.txt">\n<h2>plant/estimate ${report}/items.txt</h2>\n<p>item report</p>\n<p>1000 items, 1000 pages</p>\n`);
    for (let at = 0; at < 1000; at += 100) {
      parts.push(at ? moreTable : firstTable);
      for (let i = 0; i < 100; i++) {
        number++;
        parts.push(row[0].replace(/<td>[^<]*<\/td><td>[^<]*<\/td>/, `<td>${number}</td><td>E${number} ${words[number % words.length]} #${number % 7} ${String.fromCharCode(65 + (number % 26))}</td>`)
          .replace(row[1], hrefs[number % hrefs.length]).replace(/>[^<]*<\/a>/, `>${kinds[number % kinds.length]}</a>`));
      }
      parts.push('</tbody></table></div>\n');
    }
    parts.push('</section>\n');
  }
  parts.push(small.slice(end));
  const file = join(out, 'large.html');
  writeFileSync(file, parts.join(''));
  return file;
}

const browser = await launch();
async function open(file, width, height, { script = true } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      window.rptlinkViolations = (window.rptlinkViolations || []).concat(event.violatedDirective);
    });
  });
  await page.setJavaScriptEnabled(script);
  await page.setViewport({ width, height });
  const started = Date.now();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load', timeout: 120000 });
  if (script) await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  page.loadTime = Date.now() - started;
  page.errors = errors;
  return page;
}
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The layout: nothing wider than the screen, no table cut by its box, the viewer beside the list
// on a wide screen and below it on a narrow one.
for (const [device, width, height] of [['desktop', 1280, 800], ['tablet', 820, 1180], ['phone', 390, 844]]) {
  const page = await open(index, width, height);
  const result = await page.evaluate(overflowing);
  const layout = await page.evaluate(() => {
    const list = document.getElementById('reports').getBoundingClientRect();
    const viewer = document.getElementById('viewer').getBoundingClientRect();
    const cut = [...document.querySelectorAll('.rows')].filter((rows) => rows.scrollWidth > rows.clientWidth + 1).length;
    return { beside: viewer.left >= list.right - 1, below: viewer.top >= list.bottom - 1, viewerRight: viewer.right, cut };
  });
  check(result.scrollWidth <= result.width && result.out.length === 0 && layout.cut === 0 && layout.viewerRight <= result.width + 1,
    `${device}: nothing wider than the ${result.width} px screen (page ${result.scrollWidth} px, ${layout.cut} tables cut) ${result.out.join(', ')}`);
  check(device === 'phone' ? layout.below : layout.beside, `${device}: the viewer stands ${device === 'phone' ? 'below' : 'beside'} the list`);
  await page.focus('#find');
  await page.keyboard.type('pump');
  await pause(200);
  const searched = await page.evaluate(overflowing);
  const results = await page.evaluate(() => document.getElementById('results').getBoundingClientRect().right);
  check(searched.scrollWidth <= searched.width && searched.out.length === 0 && results <= searched.width + 1,
    `${device}: the pages found fit the screen too (page ${searched.scrollWidth} px) ${searched.out.join(', ')}`);
  const violations = await page.evaluate(() => window.rptlinkViolations || []);
  check(page.errors.length === 0 && violations.length === 0, `${device}: no script error or blocked style or script (${[...page.errors, ...violations].join('; ') || 'none'})`);
  await page.close();
}

// Without script: every page listed, its links open in the viewer, which shows the first page.
{
  const page = await open(index, 1280, 800, { script: false });
  const plain = await page.evaluate(() => ({
    rows: document.querySelectorAll('#sections tbody tr').length,
    links: document.querySelectorAll('#sections a[target=view]').length,
    frame: document.querySelector('iframe[name=view]').getAttribute('src'),
    first: document.querySelector('#sections a[target=view]').getAttribute('href'),
    search: getComputedStyle(document.querySelector('.find')).display,
  }));
  check(plain.rows === 42 && plain.links === 42 && plain.frame === plain.first && plain.search === 'none',
    `without script: a plain list of ${plain.rows} pages (${plain.links} links into the viewer, which shows ${plain.frame}; search box ${plain.search})`);
  await page.close();
}

// The search, from the keyboard.
const state = (page) => page.evaluate(() => ({
  found: [...document.querySelectorAll('#results tbody tr')].filter((row) => row.getClientRects().length).length,
  listShown: document.getElementById('sections').getClientRects().length > 0,
  status: document.getElementById('find-status').textContent,
  focused: document.activeElement && (document.activeElement.id || document.activeElement.closest('#results') && 'result'),
  frame: document.querySelector('iframe[name=view]').getAttribute('src'),
  showing: document.getElementById('showing').textContent,
}));
{
  const page = await open(index, 1280, 800);
  await page.keyboard.press('/');
  check((await state(page)).focused === 'find', "'/' puts the keyboard in the search box");
  await page.keyboard.type('pump');
  await pause(200);
  const found = await state(page);
  const expected = await page.evaluate(() => [...document.querySelectorAll('#sections section[data-report]')].reduce((n, section) =>
    n + [...section.querySelectorAll('tbody tr')].filter((row) => (row.textContent + ' ' + section.getAttribute('data-report')).toLowerCase().includes('pump')).length, 0));
  check(found.found === expected && expected > 0 && expected < 42 && !found.listShown,
    `typing 'pump' shows the ${expected} matching of 42 pages and hides the others (${found.found} shown; "${found.status}")`);
  await page.evaluate(() => { document.getElementById('find').value = ''; });
  await page.keyboard.type('5 area contents');
  await pause(200);
  const words = await state(page);
  const first = await page.evaluate(() => document.querySelector('#results tbody tr').textContent);
  check(words.found >= 1 && /^5\D.*area bulks.*contents/.test(first),
    `every word counts, over number, kind and report, and the item numbered as typed comes first (${words.found} found, the first: ${first})`);
  await page.keyboard.press('ArrowDown');
  check((await state(page)).focused === 'result', 'ArrowDown moves the keyboard into the pages found');
  await page.keyboard.press('Enter');
  await pause(200);
  const opened = await state(page);
  check(/pages\/CP0000\d\d\.htm$/.test(opened.frame) && /contents\.txt: item 5 /.test(opened.showing),
    `Enter on a page found shows it in the viewer (${opened.frame}; "${opened.showing}")`);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  const cleared = await state(page);
  check(cleared.listShown && cleared.found === 0 && cleared.focused === 'find', 'Escape goes back to the box and clears the search: the whole list again');
  await page.keyboard.type('no such thing');
  await pause(200);
  check((await state(page)).status === '0 pages found', 'a search that finds nothing says so');
  await page.close();
}

// 100,000 items: loaded, and the first results of a search typed at once, within a second.
{
  const file = largeIndex();
  const page = await open(file, 1280, 800);
  const rows = await page.evaluate(() => document.querySelectorAll('#sections tbody tr').length);
  await page.focus('#find');
  const started = Date.now();
  await page.keyboard.type('pump #3', { delay: 0 });
  await page.waitForFunction(() => document.querySelector('#results tbody tr') && document.getElementById('sections').hidden, { polling: 'raf', timeout: 30000 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const firstResults = Date.now() - started;
  const found = await state(page);
  const expected = await page.evaluate(() => { let n = 0; for (let i = 1; i <= 100000; i++) if (i % 10 === 0 && i % 7 === 3) n++; return n; });
  console.log(`100,000 items: loaded in ${page.loadTime} ms, the first results of 'pump #3' in ${firstResults} ms`);
  check(rows === 100000 && found.status === `${expected} pages found` && found.found === Math.min(expected, 200),
    `100,000 items: '${found.status}' (${expected} expected), ${found.found} shown at first`);
  check(firstResults < 1000, `100,000 items: the first results within a second (${firstResults} ms; page loaded in ${page.loadTime} ms)`);
  await page.close();
}

await browser.close();
finish();
