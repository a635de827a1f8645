// The Content-Security-Policy of each default template allows its own <style> and <script>
// element by their SHA-256 hashes and nothing else. After a change to a template's style or
// script, this brings the hashes in its policy up to date:
//   node tools/browser/csp-hashes.mjs [--check] [TEMPLATE.htm ...]
// (default: the three templates of examples/). --check changes nothing and exits with 1 when a
// policy does not match its template's elements.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const examples = resolve(dirname(fileURLToPath(import.meta.url)), '../../examples');
const args = process.argv.slice(2);
const check = args.includes('--check');
const files = args.filter((arg) => arg !== '--check');
if (!files.length)
  for (const name of ['navigation-template.htm', 'item-report-template.htm', 'item-page-template.htm'])
    files.push(join(examples, name));

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// The element's text as the browser hashes it: everything between the start and end tag.
function content(template, tag) {
  const found = new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`).exec(template);
  return found ? found[1] : null;
}

let stale = 0;
for (const file of files) {
  const template = readFileSync(file, 'utf8').replace(/\r\n/g, '\n'); // the library reads "\r\n" as "\n"
  let policy = template;
  for (const [tag, directive] of [['style', 'style-src'], ['script', 'script-src']]) {
    const text = content(template, tag);
    if (text === null) continue;
    const pattern = new RegExp(`(${directive} )'sha256-[^']*'`);
    if (!pattern.test(policy)) throw new Error(`${file}: its policy has no ${directive} hash for its <${tag}>`);
    policy = policy.replace(pattern, `$1${hash(text)}`);
  }
  if (policy !== template) {
    stale++;
    if (check) console.error(`${file}: the Content-Security-Policy hashes do not match its style or script`);
    else {
      writeFileSync(file, policy);
      console.log(`${file}: hashes brought up to date`);
    }
  }
}
process.exit(check && stale ? 1 : 0);
