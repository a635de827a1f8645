// How long a document takes in headless Chromium before a user can use it, and how much memory
// the browser needs for it: the time to the first drawn screen, to the end of parsing (every
// anchor there, so every link can work), and to a followed link to the last item of the links
// table; the browser's peak memory over all its processes. See tools/measure-documents.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromiumVersion, launch } from './chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '../..');

function usage(status) {
  (status ? process.stderr : process.stdout).write(`usage: tools/measure-documents [--build DIR] [--work DIR] [--templates DIR] [--scale S] [--json FILE] [DOCUMENT.htm ...]
  Without documents: makes the benchmark's two reports of about 100 MB with the generator of DIR
  (default build/), their item report document and navigation document with rptlink (the built-in
  templates, or those of --templates: item-report-template.htm, navigation-template.htm), and
  measures both. --scale S multiplies the reports' items (0.1 for a quick look).
`);
  process.exit(status);
}

const options = { build: join(source, 'build'), work: null, templates: null, scale: 1, json: null, documents: [] };
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  const value = () => {
    if (i + 1 >= process.argv.length) usage(2);
    return process.argv[++i];
  };
  if (arg === '--build') options.build = resolve(value());
  else if (arg === '--work') options.work = resolve(value());
  else if (arg === '--templates') options.templates = resolve(value());
  else if (arg === '--scale') options.scale = Number(value());
  else if (arg === '--json') options.json = resolve(value());
  else if (arg === '-h' || arg === '--help') usage(0);
  else if (arg.startsWith('-')) usage(2);
  else options.documents.push(resolve(arg));
}
if (!(options.scale > 0)) usage(2);

function run(program, args, cwd) {
  execFileSync(program, args, { cwd, stdio: ['ignore', 'ignore', 'inherit'] });
}

// The benchmark's two large reports (bench/README.md) and their documents.
function makeDocuments() {
  const work = options.work || join(options.build, 'measure');
  mkdirSync(work, { recursive: true });
  const generator = join(options.build, 'bin', 'rptlink-report-gen');
  const rptlink = join(options.build, 'bin', 'rptlink');
  for (const program of [generator, rptlink])
    if (!existsSync(program)) throw new Error(`${program} is not built (cmake --build ${options.build})`);
  const items = (n) => String(Math.max(1, Math.round(n * options.scale)));
  const groups = String(Math.max(1, Math.round(400 * options.scale)));
  const template = (name) => (options.templates ? ['-t', join(options.templates, name)] : []);
  const made = [];
  const itemReport = join(work, `item-report-${items(50000)}.txt`);
  if (!existsSync(itemReport))
    run(generator, ['item-report', '--items', items(50000), '--seed', '1', '-o', itemReport, '--item-list', `${itemReport}.csv`]);
  const itemDocument = join(work, 'item-report.htm');
  run(rptlink, ['item-doc', itemReport, '-o', itemDocument, '--items', `${itemReport}.csv`, ...template('item-report-template.htm')]);
  made.push({ what: `item report document, ${items(50000)} items`, path: itemDocument, report: itemReport });
  const projectReport = join(work, `project-report-${items(37000)}.txt`);
  if (!existsSync(projectReport))
    run(generator, ['project-report', '--layout', 'contents', '--items', items(37000), '--groups', groups, '--seed', '1',
      '-o', projectReport, '--item-list', `${projectReport}.csv`]);
  const navigation = join(work, 'project-report.htm');
  run(rptlink, ['nav', projectReport, '-o', navigation, '--items', `${projectReport}.csv`, ...template('navigation-template.htm')]);
  made.push({ what: `navigation document, ${items(37000)} items`, path: navigation, report: projectReport });
  return made;
}

// The browser's processes: the one it started and all their descendants.
function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone
    }
  }
  const all = [];
  const walk = (pid) => {
    all.push(pid);
    for (const child of children.get(pid) || []) walk(child);
  };
  walk(root);
  return all;
}

// Proportional set size (shared pages divided among their sharers) and resident size, in kB,
// added up over the processes.
function memoryOf(pids) {
  let pss = 0;
  let rss = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] || 0);
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] || 0);
    } catch {
      // gone
    }
  }
  return { pss, rss };
}

const frame = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now()))));

async function measure(document) {
  const browser = await launch();
  const root = browser.process().pid;
  const peak = { pss: 0, rss: 0 };
  const sample = () => {
    const now = memoryOf(processTree(root));
    peak.pss = Math.max(peak.pss, now.pss);
    peak.rss = Math.max(peak.rss, now.rss);
  };
  const sampler = setInterval(sample, 50);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const started = Date.now();
    await page.goto(pathToFileURL(document.path).href, { waitUntil: 'domcontentloaded', timeout: 600000 });
    const parsed = (Date.now() - started) / 1000;
    const drawn = await page.evaluate(frame);
    const timing = await page.evaluate(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      return { fcp: paint ? paint.startTime : null, dcl: navigation.domContentLoadedEventEnd, origin: 0 };
    });
    const ready = drawn / 1000;
    // A link to the last item of the links table (its target lies near the document's end),
    // followed as a click follows it; done when the target has stood at the top of the screen
    // in three drawn frames in a row (at most 20 s).
    const link = await page.evaluate(async (frameSource) => {
      const nextFrame = eval(frameSource);
      const links = [...document.querySelectorAll('#links a[href^="#"]')];
      const last = links[links.length - 1];
      if (!last) return null;
      const target = document.getElementById(decodeURIComponent(last.getAttribute('href').slice(1)));
      const start = performance.now();
      last.click();
      let shownSince = null;
      let still = 0;
      for (let now = await nextFrame(); now - start < 20000; now = await nextFrame()) {
        const box = target ? target.getBoundingClientRect() : null;
        if (box && box.top >= -1 && box.top < innerHeight / 4) {
          if (shownSince === null) shownSince = now;
          if (++still >= 3) break;
        } else {
          shownSince = null;
          still = 0;
        }
      }
      return { seconds: ((shownSince ?? performance.now()) - start) / 1000, onScreen: still >= 3,
        href: last.getAttribute('href'), links: links.length };
    }, `(${frame.toString()})`);
    sample();
    await page.close();
    return {
      what: document.what,
      document: document.path,
      megabytes: statSync(document.path).size / 1e6,
      firstPaint: timing.fcp === null ? null : timing.fcp / 1000,
      parsed: timing.dcl / 1000,
      gotoSeconds: parsed,
      ready,
      link,
      peakPssMB: peak.pss / 1024,
      peakRssMB: peak.rss / 1024,
    };
  } finally {
    clearInterval(sampler);
    await browser.close();
  }
}

const documents = options.documents.length
  ? options.documents.map((path) => ({ what: path, path }))
  : makeDocuments();
const results = [];
console.log(`${chromiumVersion()}, viewport 1280 x 800`);
console.log('| document | MB | first screen s | parsed s | usable s | link s | peak MB (PSS) | peak MB (RSS) |');
console.log('|---|---:|---:|---:|---:|---:|---:|---:|');
for (const document of documents) {
  const result = await measure(document);
  results.push(result);
  const f = (x, digits = 1) => (x === null || x === undefined ? '-' : x.toFixed(digits));
  const linkText = result.link ? `${f(result.link.seconds, 2)}${result.link.onScreen ? '' : ' (target not shown)'}` : 'no link';
  console.log(`| ${result.what} | ${f(result.megabytes)} | ${f(result.firstPaint)} | ${f(result.parsed)} | ${f(Math.max(result.ready, result.parsed))} | ${linkText} | ${f(result.peakPssMB, 0)} | ${f(result.peakRssMB, 0)} |`);
}
if (options.json) {
  const { writeFileSync } = await import('node:fs');
  writeFileSync(options.json, JSON.stringify(results, null, 2));
}
