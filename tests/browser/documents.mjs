// The example documents in headless Chromium, as a user meets them: at desktop, tablet and
// phone widths nothing is wider than the screen and the report text scrolls sideways in its own
// box; printed (print emulation at the width of A4 and Letter in landscape), the tree and the
// search are gone and every report line fits on the paper; the search box filters the items
// table and the tree as one types, from the keyboard; and a report holding HTML that would run
// code runs none in any document or page (the templates' Content-Security-Policy).
//   node documents.mjs --rptlink RPTLINK --examples DIR --database DB --work DIR
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { checks, makeExamples, overflowing, testArguments } from './examples.mjs';
import { needs } from './needs.mjs';

const [{ launch }] = await needs(['../../tools/browser/chromium.mjs']);

const args = testArguments(process.argv.slice(2));
const { check, finish } = checks();

const documents = makeExamples({ ...args, work: join(args.work, 'plain') });
const hostile = makeExamples({ ...args, work: join(args.work, 'hostile'), hostile: true });
const pages = [
  ['navigation document', documents.navigation],
  ['item report document', documents.itemDocument],
  ['item page', documents.itemPage],
];
const widths = [['desktop', 1280, 800], ['tablet', 820, 1180], ['phone', 390, 844]];
// The printable width of the paper in landscape with the templates' 10 mm side margins, in CSS
// pixels (96 to the inch).
const papers = [['A4', (297 - 20) / 25.4 * 96], ['Letter', (279.4 - 20) / 25.4 * 96]];

const browser = await launch();
async function open(file, width, height, media = 'screen') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport({ width: Math.floor(width), height });
  await page.emulateMediaType(media);
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  page.scriptErrors = errors;
  return page;
}

for (const [what, file] of pages) {
  for (const [device, width, height] of widths) {
    const page = await open(file, width, height);
    const result = await page.evaluate(overflowing);
    check(result.scrollWidth <= result.width && result.out.length === 0,
      `${what}, ${device}: nothing wider than the ${result.width} px screen (page ${result.scrollWidth} px) ${result.out.join(', ')}`);
    // The report text keeps its 132 columns and scrolls sideways in its box, never the page.
    const box = await page.evaluate(() => {
      const report = document.querySelector('.report') || document.querySelector('pre');
      const style = getComputedStyle(report);
      return { scrolls: style.overflowX === 'auto', wide: report.scrollWidth > report.clientWidth };
    });
    check(box.scrolls && (device !== 'phone' || box.wide), `${what}, ${device}: the report text scrolls sideways inside its box`);
    check(page.scriptErrors.length === 0, `${what}, ${device}: no script error ${page.scriptErrors.join('; ')}`);
    if (what === 'navigation document') {
      const tree = await page.evaluate(() => {
        const list = document.getElementById('tree-list');
        const toggle = document.querySelector('.tree-toggle');
        const shown = () => list.getBoundingClientRect().height > 0;
        const before = { shown: shown(), toggle: getComputedStyle(toggle).display !== 'none', expanded: toggle.getAttribute('aria-expanded') };
        if (before.toggle) toggle.click();
        const main = document.querySelector('main').getBoundingClientRect();
        return { ...before, after: shown(), treeAbove: list.getBoundingClientRect().bottom <= main.top + 1 };
      });
      if (device === 'desktop')
        check(tree.shown && !tree.toggle, `${what}, desktop: the tree stands beside the content, always open`);
      else
        check(!tree.shown && tree.toggle && tree.expanded === 'false' && tree.after && tree.treeAbove,
          `${what}, ${device}: the tree is collapsed behind its button above the content and opens with it`);
    }
    await page.close();
  }

  for (const [paper, width] of papers) {
    const page = await open(file, width, 700, 'print');
    const print = await page.evaluate(() => {
      const width = document.documentElement.clientWidth;
      const hidden = (selector) => [...document.querySelectorAll(selector)].every((element) => element.getBoundingClientRect().height === 0);
      let widest = 0;
      let cut = 0;
      for (const pre of document.querySelectorAll('pre')) {
        // The right edge of the text itself, and whether a box cuts it off.
        const style = getComputedStyle(pre);
        const range = document.createRange();
        range.selectNodeContents(pre);
        const right = range.getBoundingClientRect().right;
        widest = Math.max(widest, right);
        if (right > width + 1 || (style.overflowX !== 'visible' && pre.scrollWidth > pre.clientWidth + 1)) cut++;
        for (let up = pre.parentElement; up; up = up.parentElement)
          if (getComputedStyle(up).overflowX !== 'visible' && right > up.getBoundingClientRect().right + 1) { cut++; break; }
      }
      const lines = [...document.querySelectorAll('pre')].reduce((n, pre) => n + pre.textContent.split('\n').filter((l) => l.length >= 120).length, 0);
      return { width, widest: Math.round(widest), cut, lines, chromeHidden: hidden('nav.tree, .find, .skip, .tree-toggle') };
    });
    check(print.cut === 0 && print.lines > 0, `${what}, printed on ${paper} landscape: every report line fits (${print.lines} lines of 120 or more characters; widest ${print.widest} of ${print.width} px)`);
    check(print.chromeHidden, `${what}, printed on ${paper}: no tree, search box or skip link on paper`);
    await page.close();
  }
}

// The printed documents are landscape pages of the paper chosen.
for (const [what, file] of pages) {
  const page = await open(file, 1280, 800);
  for (const format of ['A4', 'Letter']) {
    const pdf = Buffer.from(await page.pdf({ format, preferCSSPageSize: false, landscape: false }));
    const box = /\/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]/.exec(pdf.toString('latin1'));
    check(box && Number(box[1]) > Number(box[2]), `${what}, printed to PDF on ${format}: landscape pages (${box ? box[1] + ' x ' + box[2] : 'no page size'})`);
  }
  await page.close();
}

// The search box: filters as one types, from the keyboard.
for (const [what, file] of pages.slice(0, 2)) {
  const page = await open(file, 1280, 800);
  const visible = () => page.evaluate(() => ({
    rows: [...document.querySelectorAll('#links tbody tr')].filter((row) => row.getClientRects().length).length,
    all: document.querySelectorAll('#links tbody tr').length,
    tree: [...document.querySelectorAll('#tree li')].filter((li) => li.getClientRects().length).length,
    treeAll: document.querySelectorAll('#tree li').length,
    status: document.getElementById('find-status').textContent,
    focused: document.activeElement && document.activeElement.id,
  }));
  const before = await visible();
  await page.keyboard.press('/');
  const focus = await visible();
  check(focus.focused === 'find', `${what}: '/' puts the keyboard in the search box`);
  await page.keyboard.type('pump');
  await new Promise((done) => setTimeout(done, 400));
  const found = await visible();
  const expected = await page.evaluate(() => [...document.querySelectorAll('#links tbody tr')].filter((row) => row.textContent.toLowerCase().includes('pump')).length);
  check(found.rows === expected && expected > 0 && expected < before.all, `${what}: typing 'pump' leaves the ${expected} matching of ${before.all} items (${found.rows} shown; "${found.status}")`);
  if (what === 'navigation document') {
    await page.evaluate(() => { document.getElementById('find').value = ''; });
    await page.keyboard.type('cost summary');
    await new Promise((done) => setTimeout(done, 400));
    const tree = await visible();
    check(tree.tree > 0 && tree.tree < before.treeAll, `${what}: typing 'cost summary' leaves ${tree.tree} of ${before.treeAll} tree entries`);
  }
  await page.keyboard.press('Escape');
  const cleared = await visible();
  check(cleared.rows === before.all && cleared.tree === before.tree, `${what}: Escape clears the search and shows everything again`);
  await page.keyboard.type('splitter');
  await new Promise((done) => setTimeout(done, 400));
  await page.keyboard.press('Enter');
  await new Promise((done) => setTimeout(done, 300));
  const followed = await page.evaluate(() => ({ hash: decodeURIComponent(location.hash), top: document.getElementById(decodeURIComponent(location.hash.slice(1)))?.getBoundingClientRect().top }));
  check(/SPLITTER/.test(followed.hash) && followed.top !== undefined && followed.top >= -1 && followed.top < 800,
    `${what}: Enter follows the first match's link (${followed.hash}, shown at ${Math.round(followed.top)} px)`);
  await page.close();
}

// Opened at a link's target (as a host opens a document at an anchor): the target stands at
// the top of the window once the blocks around it have their real height, and stays there.
for (const [what, file] of pages.slice(0, 2)) {
  for (const [device, width, height] of [widths[0], widths[2]]) {
    const page = await open(file, width, height);
    const href = await page.evaluate(() => {
      const links = document.querySelectorAll('#links tbody a[href^="#"]');
      return links[Math.floor(links.length / 2)].getAttribute('href');
    });
    await page.goto(pathToFileURL(file).href + href, { waitUntil: 'load' });
    await new Promise((done) => setTimeout(done, 500));
    const landed = await page.evaluate((id) => {
      const target = document.getElementById(id);
      return { top: target.getBoundingClientRect().top, margin: parseFloat(getComputedStyle(target).scrollMarginTop) || 0 };
    }, decodeURIComponent(href.slice(1)));
    check(Math.abs(landed.top - landed.margin) <= 2, `${what}, ${device}: opened at ${href}, the target stands at the top (${Math.round(landed.top)} px, margin ${landed.margin} px)`);
    await page.close();
  }
}

// No report can run code: every page of the hostile reports, opened and clicked through.
const hostilePages = [
  ['navigation document', hostile.navigation, true],
  ['item report document', hostile.itemDocument, true],
  ...readdirSync(hostile.itemPages).filter((name) => name.endsWith('.htm')).map((name) => [`item page ${name}`, join(hostile.itemPages, name), false]),
];
let pagesWithHostileText = 0;
for (const [what, file, scripted] of hostilePages) {
  const page = await browser.newPage();
  const violations = [];
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      window.rptlinkViolations = (window.rptlinkViolations || []).concat(event.violatedDirective);
    });
  });
  page.on('console', (message) => { if (message.type() === 'error') violations.push(message.text()); });
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.evaluate(() => document.getElementById('hostile-link')?.click());
  await new Promise((done) => setTimeout(done, 300));
  const state = await page.evaluate(() => ({
    ran: window.rptlinkRan || [],
    hostile: !!document.getElementById('hostile-link'),
    own: document.documentElement.classList.contains('js') && !document.querySelector('.find').hidden,
    // the report's own <style> would hide the body; the template's gives the header its padding
    styled: getComputedStyle(document.body).display !== 'none' && getComputedStyle(document.querySelector('header')).paddingTop !== '0px',
    violations: window.rptlinkViolations || [],
  }));
  if (state.hostile) pagesWithHostileText++;
  check(state.ran.length === 0, `${what}: none of the report's HTML ran (${state.ran.join(', ') || 'nothing'}; blocked: ${[...new Set(state.violations)].join(', ') || 'none'})`);
  check(state.styled && (!scripted || state.own), `${what}: the template's own style${scripted ? ' and script' : ''} apply under its policy`);
  await page.close();
}
check(pagesWithHostileText >= 3, `the hostile lines reached ${pagesWithHostileText} documents and pages`);

await browser.close();
finish();
