// The Node.js packages of tools/browser/node_modules, for the scripts outside this folder (the
// browser tests in tests/browser/), which Node.js would otherwise look for beside themselves.
export { default as lighthouse } from 'lighthouse';
export { HtmlValidate } from 'html-validate';
