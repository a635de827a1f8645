// Lighthouse (accessibility, best practices, SEO) and html-validate over the example documents:
// the navigation document, the item report document, an item page and convert's index.html,
// served on the loopback address and audited in the installed Chromium. Every category must score 100, and the
// validator must find no error that the templates cause.
//   node quality.mjs --rptlink RPTLINK --examples DIR --database DB --work DIR
//
// What the library writes around the templates is defined by it and is no error of the
// templates; before validating, it is put in the form in which the browser reads it (README,
// "The documents"): the kind marker line before the doctype ("<! RUV FILE>", "<! RUX FILE>")
// is left out; the block markers ("<!START ...>", "<!END ...>") and the neutralised links
// ("<!a href=...>", and "<!td>" where no item has that kind of link) are bogus comments to a
// browser and become comments, the end tag of a neutralised link going with it; and the links
// table's row tags in capitals (the library finds its row piece by "<TR" and "</TR"; the row's
// cells keep the capitals of the earlier templates) are lower-cased: HTML's tag names know no
// case, the validator's content model does.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { checks, makeExamples, testArguments } from './examples.mjs';
import { needs } from './needs.mjs';

const [{ HtmlValidate, lighthouse }, { launch }, { serve }] = await needs(['../../tools/browser/packages.mjs', '../../tools/browser/chromium.mjs', '../../tools/browser/serve.mjs']);

const args = testArguments(process.argv.slice(2));
const { check, finish } = checks();

const work = join(args.work, 'documents');
const documents = makeExamples({ ...args, work });
const pages = [
  ['navigation document', documents.navigation],
  ['item report document', documents.itemDocument],
  ['item page', documents.itemPage],
  ['index of converted reports', convertedIndex()],
];

// convert's index of the example reports, in the work folder beside the documents.
function convertedIndex() {
  const out = join(work, 'converted');
  execFileSync(args.rptlink, ['convert', join(args.examples, 'item-report.txt'), join(args.examples, 'project-report-contents.txt'),
    '-o', out, '--items', join(args.examples, 'items.csv'), '-q'], { cwd: work, stdio: ['ignore', 'inherit', 'inherit'] });
  return join(out, 'index.html');
}

// The validator.
function asTheBrowserReadsIt(html) {
  return html
    .replace(/^<! RU[VX] FILE>\r?\n/, '')
    .replace(/<!a ([^>]*)>([^<]*)<\/a>/g, '<!--a $1-->$2')
    .replace(/<!(?!--|DOCTYPE)([^>]*)>/g, (whole, inside) => `<!--${inside.replace(/--/g, '- -')}-->`)
    .replace(/<(\/?)(TR|TD|TH)\b/g, (whole, slash, name) => `<${slash}${name.toLowerCase()}`);
}
const validator = new HtmlValidate({ extends: ['html-validate:standard'] });
for (const [what, file] of pages) {
  const readable = `${file}.as-read.htm`;
  writeFileSync(readable, asTheBrowserReadsIt(readFileSync(file, 'utf8')));
  const report = await validator.validateFile(readable);
  const messages = report.results.flatMap((result) => result.messages).filter((message) => message.severity === 2);
  check(messages.length === 0, `${what}: html-validate finds no error${messages.slice(0, 8).map((m) => `\n     ${relative(work, readable)}:${m.line}:${m.column} ${m.message} (${m.ruleId})`).join('')}`);
}

// Lighthouse, with the files served as a web server would serve them.
const server = await serve(work);
const browser = await launch();
for (const [what, file] of pages) {
  const page = await browser.newPage();
  const url = server.url + relative(work, file).split('\\').join('/');
  const { lhr } = await lighthouse(url, { output: 'json', logLevel: 'error', onlyCategories: ['accessibility', 'best-practices', 'seo'] }, undefined, page);
  for (const category of Object.values(lhr.categories)) {
    const failed = category.auditRefs
      .map((ref) => lhr.audits[ref.id])
      .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative' && audit.scoreDisplayMode !== 'manual')
      .map((audit) => `\n     ${audit.id}: ${audit.title}${audit.explanation ? ' - ' + audit.explanation : ''}`);
    check(category.score === 1, `${what}: Lighthouse ${category.title} ${Math.round(category.score * 100)}${failed.join('')}`);
  }
  if (lhr.runWarnings.length) console.log(`     (Lighthouse warns: ${lhr.runWarnings.join('; ')})`);
  await page.close();
}
await browser.close();
await server.close();
finish();
