// The example documents as a user makes them (the README's main job), written by the built
// rptlink with its built-in templates into a work directory; and, for the Content-Security-Policy
// test, the same documents of reports that hold lines of HTML that would run code.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

// Every line that would run code in a page without the templates' policy. Each sets
// window.rptlinkRan when it runs; none may.
export const hostileLines = [
  ' <img src=x onerror="window.rptlinkRan=(window.rptlinkRan||[]).concat(\'img onerror\')">',
  ' <script>window.rptlinkRan=(window.rptlinkRan||[]).concat("script element")</script>',
  ' <svg onload="window.rptlinkRan=(window.rptlinkRan||[]).concat(\'svg onload\')"></svg>',
  ' <iframe srcdoc="<script>parent.rptlinkRan=(parent.rptlinkRan||[]).concat(\'iframe\')</script>"></iframe>',
  ' <a id="hostile-link" href="javascript:window.rptlinkRan=(window.rptlinkRan||[]).concat(\'javascript link\')">hostile link</a>',
  ' <style>body { display: none; }</style><link rel="stylesheet" href="http://127.0.0.1:9/hostile.css">',
];

function insertAfter(text, marker, offset, lines) {
  const all = text.split('\n');
  const at = all.findIndex((line) => line.includes(marker));
  if (at < 0) throw new Error(`the example report has no line holding '${marker}'`);
  all.splice(at + offset + 1, 0, ...lines);
  return all.join('\n');
}

// Writes the navigation document, the item pages and the item report document of the shipped
// examples into work (removed first) and returns their paths. With hostile, the reports get
// the hostile lines first: in the project report's master summary, in the item report's first
// design data sheet and on its cover page.
export function makeExamples({ rptlink, examples, database, work, hostile = false }) {
  rmSync(work, { recursive: true, force: true });
  mkdirSync(join(work, 'item-pages'), { recursive: true });
  const project = join(work, 'project-report-contents.txt');
  const itemReport = join(work, 'item-report.txt');
  if (hostile) {
    writeFileSync(project, insertAfter(readFileSync(join(examples, 'project-report-contents.txt'), 'utf8'), ' MASTER SUMMARY', 1, hostileLines));
    let text = readFileSync(join(examples, 'item-report.txt'), 'utf8');
    text = insertAfter(text, 'MATERIAL OF CONSTRUCTION', 0, hostileLines);
    text = insertAfter(text, 'I T E M   R E P O R T', 0, hostileLines);
    writeFileSync(itemReport, text);
  } else {
    copyFileSync(join(examples, 'project-report-contents.txt'), project); // the load leaves its part file beside it
    copyFileSync(join(examples, 'item-report.txt'), itemReport);
  }
  const items = join(examples, 'items.csv');
  const run = (...args) => execFileSync(rptlink, args, { cwd: work, stdio: ['ignore', 'ignore', 'inherit'] });
  const navigation = join(work, 'project-report.htm');
  run('nav', project, '-o', navigation, '--items', items, '--object-db', database);
  run('item-pages', itemReport, '-o', join(work, 'item-pages'), '--items', items);
  const itemDocument = join(work, 'item-report.htm');
  run('item-doc', itemReport, '-o', itemDocument, '--items', items, '--object-db', database);
  return { navigation, itemDocument, itemPage: join(work, 'item-pages', 'IT000001.htm'), itemPages: join(work, 'item-pages') };
}

// The command line of a test: --name value pairs.
export function options(argv, required) {
  const found = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`unexpected argument ${argv[i]}`);
    found[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of required) if (!found[name]) throw new Error(`--${name} is needed`);
  return found;
}

// The arguments every browser test takes, as absolute paths.
export function testArguments(argv) {
  const names = ['rptlink', 'examples', 'database', 'work'];
  const args = options(argv, names);
  for (const name of names) args[name] = resolve(args[name]);
  return args;
}

// The checks of a test: each printed as it is made, the count said and the exit status set at the end.
export function checks() {
  const failures = [];
  let passed = 0;
  return {
    check(ok, what) {
      if (ok) passed++;
      else failures.push(what);
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    },
    finish() {
      console.log(`${passed} passed, ${failures.length} failed`);
      process.exit(failures.length ? 1 : 0);
    },
  };
}

// Elements that stick out of the viewport (run in the page), leaving out those inside a box that
// scrolls or clips them (the report box, the items table's box, a page's report text).
export const overflowing = () => {
  const width = document.documentElement.clientWidth;
  const clipped = (element) => {
    for (let up = element.parentElement; up && up !== document.body; up = up.parentElement) {
      const style = getComputedStyle(up);
      if (style.overflowX !== 'visible' || style.contentVisibility !== 'visible') return true;
    }
    return false;
  };
  const out = [];
  for (const element of document.body.querySelectorAll('*')) {
    const box = element.getBoundingClientRect();
    if (!box.width || !box.height || getComputedStyle(element).position === 'absolute') continue;
    if ((box.right > width + 1 || box.left < -1) && !clipped(element))
      out.push(`${element.tagName.toLowerCase()}${element.id ? '#' + element.id : ''}.${element.className} ${Math.round(box.left)}..${Math.round(box.right)}`);
  }
  return { width, scrollWidth: document.documentElement.scrollWidth, out: out.slice(0, 5) };
};
