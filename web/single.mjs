// Writes the page as one file, SITE_DIR/ratmat.html, from the page's files in
// SITE_DIR: the styles and the scripts inside it, the module as base64 (read
// by page.js in place of fetching ratmat.wasm), so that it opens from disk.
//
// usage: node single.mjs SITE_DIR
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const site = process.argv[2];
const read = (name) => readFileSync(join(site, name), 'utf8');

function inline(text, what) {
  if (/<\/(script|style)/i.test(text) || /<!--/.test(text)) throw new Error(`${what} cannot be inlined: it holds an HTML end tag or comment`);
  return text;
}

const parts = [
  ['<link rel="stylesheet" href="xterm.css">', () => `<style>\n${inline(read('xterm.css'), 'xterm.css')}</style>`],
  ['<script src="xterm.js"></script>', () => `<script>\n${inline(read('xterm.js'), 'xterm.js')}\n</script>`],
  ['<script src="mathml.js"></script>', () => `<script>\n${inline(read('mathml.js'), 'mathml.js')}\n</script>`],
  ['<script src="typeset.js"></script>', () => `<script>\n${inline(read('typeset.js'), 'typeset.js')}\n</script>`],
  ['<script src="ratmat.js"></script>', () =>
    `<script id="ratmat-wasm" type="application/octet-stream">${readFileSync(join(site, 'ratmat.wasm')).toString('base64')}</script>\n` +
    `<script>\n${inline(read('ratmat.js'), 'ratmat.js')}\n</script>`],
];

let page = read('index.html');
for (const [tag, body] of parts) {
  const at = page.indexOf(tag);
  if (at < 0 || page.indexOf(tag, at + 1) >= 0) throw new Error(`index.html must hold ${tag} once`);
  page = page.slice(0, at) + body() + page.slice(at + tag.length);
}
writeFileSync(join(site, 'ratmat.html'), page);
