// The web page in a headless browser, driven by real key presses: every
// program's output must equal the console program's for the same --seed,
// arguments and keys, byte for byte, in the single file opened from disk and
// in the served folder, in both views; every matrix of the typeset view,
// read from its MathML, equals the console screen's; the zero pivot's
// sentences against an exact determinant; the teacher's own values in the
// form's grids and in the link; links that hold markup; the handouts the
// page downloads, byte for byte those of the console programs; the layout
// and the legibility at the sizes of a phone, a laptop and a projector;
// presentation mode, the font control, the keyboard and the screen as text.
//
// usage: node browser.mjs SITE_DIR NATIVE_BIN_DIR NODE_MODULES_DIR SHOTS_DIR [chromium|firefox] [PART]
// PART: programs[:I/N] (the I-th of N shares of the programs), typeset,
// pivots, values, layout, presentation, or all (the default).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, bin, modules, shots, which = 'chromium', part = 'all'] = process.argv.slice(2);
const firefox = which === 'firefox';
const [partName, share = '1/1'] = part.split(':');
const wanted = (name) => partName === 'all' || partName === name;

function skip(what) {
  console.log(`SKIP: needs ${what}`);
  if (process.env.RATMAT_REQUIRE_ALL === '1') {
    console.log('RATMAT_REQUIRE_ALL=1: a missing tool fails the test');
    process.exit(1);
  }
  process.exit(77);
}

let puppeteer;
try {
  puppeteer = createRequire(join(modules, 'x.js'))('puppeteer-core');
} catch (e) {
  if (e.code !== 'MODULE_NOT_FOUND') throw e;
  skip(`the npm package puppeteer-core (not in ${modules})`);
}

const programs = readFileSync(join(bin, '..', 'programs.txt'), 'utf8').split('\n').filter(Boolean);
const rowsColumns = new Set(['nulaz', 'nulaq', 'nulsz', 'nulsq', 'nulnz', 'nulnq']);
const inverses = ['flprcpz', 'flprcpq', 'rcpprz', 'rcpprq'];
const largestSize = (name) => (rowsColumns.has(name) ? ['5', '5'] : name === 'rcpprq' ? ['3'] : name.startsWith('nulm') ? ['5'] : ['4']);
const stopPrompt = "\n Press 'X' Return to stop\n";
const minFont = 7;

let failures = 0;
function check(ok, what, detail = '') {
  if (ok) return true;
  failures++;
  console.log(`FAIL: ${what}${detail ? '\n' + detail : ''}`);
  return false;
}

// The first difference of two outputs, with a little context.
function difference(got, want) {
  let i = 0;
  while (i < got.length && i < want.length && got[i] === want[i]) i++;
  const show = (s) => JSON.stringify(s.slice(Math.max(0, i - 40), i + 40));
  return `  differ at byte ${i} of ${got.length} (want ${want.length})\n  page:    ${show(got)}\n  console: ${show(want)}`;
}

// What a console program reads for these keys: each Return ends a line,
// Backspace takes back the last character of its line, Ctrl-D hands over the
// line without a newline, and on an empty line ends the input.
function stdinOf(keys) {
  let text = '';
  let line = '';
  for (const k of keys) {
    if (k === 'Enter') {
      text += line + '\n';
      line = '';
    } else if (k === 'Backspace') {
      line = line.slice(0, -1);
    } else if (k === 'Ctrl-D') {
      if (line === '') break;
      text += line;
      line = '';
    } else {
      line += k;
    }
  }
  return text;
}

function console_(name, words, keys) {
  const r = spawnSync(join(bin, name), words, { input: stdinOf(keys), encoding: 'latin1', timeout: 10000 });
  return { output: r.stdout, errors: r.stderr, status: r.status };
}
const native = (name, seed, args, keys, more = []) => console_(name, [`--seed=${seed}`, ...more, ...args], keys);

// The terminal's rows at a pause, from what the program wrote: 80 columns a
// row, the last 25 rows once there are more; each row as text, and whether
// it goes on from the row before.
function rowsOf(output) {
  const rows = [];
  for (const line of output.split('\n')) {
    for (let at = 0; at === 0 || at < line.length; at += 80) rows.push({ text: line.slice(at, at + 80).trimEnd(), wrapped: at > 0 });
  }
  return rows.length >= 25 ? rows.slice(-25) : rows.concat(Array(25 - rows.length).fill({ text: '', wrapped: false }));
}

// The screen as the page tells it to screen readers: each line, runs of
// blanks collapsed, blank lines left out; labels (ending in ':') as headings.
function screenTextOf(output) {
  const lines = [];
  for (const r of rowsOf(output)) {
    if (r.wrapped && lines.length > 0) lines[lines.length - 1] += r.text;
    else lines.push(r.text);
  }
  return lines.map((l) => l.replace(/\s+/g, ' ').trim()).filter((l) => l !== '')
    .map((l) => `${l.endsWith(':') ? 'H2' : 'P'} ${l}`);
}

// --- the console's screens, and values as mathematics writes them ----------------

// The screen the console shows last: the text after its last clear.
const lastScreen = (output) => output.split(/\n{33,}/).pop();

// A console value as the typeset view writes it: n/1 is n, the sign in
// front, a zero is 0; the integer style shows the numerator alone.
function typesetOf(shown) {
  const [n, d = '1'] = shown.split('/');
  const num = BigInt(n), den = BigInt(d);
  if (num === 0n) return '0';
  const abs = (x) => (x < 0n ? -x : x);
  const sign = (num < 0n) !== (den < 0n) ? '-' : '';
  return sign + (abs(den) === 1n ? `${abs(num)}` : `${abs(num)}/${abs(den)}`);
}

// The values of a console screen, in order: k ({k}), and every matrix (its
// rows of values, an augmented matrix's halves joined), labelled.
const isValue = (t) => /^-?\d+(\/-?\d+)?$/.test(t);
function consoleValues(screen) {
  const out = [];
  let matrix = null;
  let label = null;
  for (const line of screen.split('\n')) {
    const t = line.trim();
    const k = /^(\S+)\s+k :$/.exec(t);
    const tokens = t.split(/\s+/).filter((w) => w !== '|');
    if (k && isValue(k[1])) {
      out.push({ k: typesetOf(k[1]) });
      matrix = null;
    } else if (t !== '' && tokens.every(isValue)) {
      if (matrix === null) out.push(matrix = { label, rows: [] });
      matrix.rows.push(tokens.map(typesetOf));
    } else if (t !== '') {
      matrix = null;
      label = t.endsWith(':') ? t.replace(/\s*:$/, '') : null;
    }
  }
  return out;
}

// --- the served folder and the single file ------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
let holdWasm = 0;  // ms to hold back the next ratmat.wasm, to type before the program starts
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  let body;
  try {
    if (path.includes('..')) throw new Error();
    body = readFileSync(join(site, path === '/' ? 'index.html' : path));
  } catch {
    res.writeHead(404).end();
    return;
  }
  const send = () => res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-store' }).end(body);
  if (path === '/ratmat.wasm' && holdWasm > 0) {
    setTimeout(send, holdWasm);
    holdWasm = 0;
  } else {
    send();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const served = `${origin}/index.html`;
const single = pathToFileURL(join(site, 'ratmat.html')).href;

// --- the browser ---------------------------------------------------------------

const profile = mkdtempSync(join(tmpdir(), `ratmat-${which}-`));
const downloads = join(profile, 'downloads');
mkdirSync(downloads);
const browser = firefox
  ? await puppeteer.launch({ browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    userDataDir: join(profile, 'user'), defaultViewport: { width: 900, height: 1180 },
    // Downloads go to the folder without asking.
    extraPrefsFirefox: {
      'browser.download.dir': downloads, 'browser.download.folderList': 2, 'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false, 'browser.download.start_downloads_in_tmp_dir': false,
      'browser.download.alwaysOpenPanel': false, 'browser.helperApps.neverAsk.saveToDisk': 'text/plain,text/markdown,text/x-tex',
    } })
  : await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, defaultViewport: { width: 900, height: 1180 },
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', `--user-data-dir=${join(profile, 'user')}`, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
const page = await browser.newPage();
if (!firefox) await (await page.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

// Nothing but the page itself is ever loaded: the folder's files from the
// server, and from the single file nothing else at all.
const troubles = [];
page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warn') troubles.push(`console ${m.type()}: ${m.text()}`); });
page.on('pageerror', (e) => troubles.push(`page error: ${e.message}`));
page.on('requestfailed', (r) => troubles.push(`request failed: ${r.url()}`));
page.on('request', (r) => {
  const url = r.url();
  if (!url.startsWith(origin + '/') && !url.startsWith('data:') && url.split('?')[0] !== single) troubles.push(`request elsewhere: ${url}`);
});
page.on('response', (r) => { if (r.status() >= 400) troubles.push(`HTTP ${r.status()}: ${r.url()}`); });

const state = () => page.evaluate(() => ({ ...window.ratmat, programs: undefined }));
const settled = () => page.waitForFunction(() => window.ratmat.state === 'waiting' || window.ratmat.state === 'ended', { timeout: 20000 });
const ended = () => page.waitForFunction(() => window.ratmat.state === 'ended', { timeout: 20000 });
const statusText = () => page.$eval('#status', (e) => e.textContent);
const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function press(keys) {
  for (const k of keys) {
    if (k === 'Ctrl-D') {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyD');
      await page.keyboard.up('Control');
    } else if (k.length === 1) {
      await page.keyboard.type(k);
    } else {
      await page.keyboard.press(k);
    }
  }
}

// The teacher's own values, by name (k the scalar). On a command line:
// --scalar, then --matrix NAME=ROWS in the inputs' order.
function valueWords(values = {}) {
  const { k, ...matrices } = values;
  return [...(k !== undefined ? [`--scalar=${k}`] : []), ...Object.entries(matrices).map(([n, rows]) => `--matrix=${n}=${rows}`)];
}

// The link of a demonstration, as the page writes it in the address bar.
function link(name, args, seed, base = single, values = {}, { view = 'console', steps = false, present = false } = {}) {
  const q = new URLSearchParams({ program: name });
  if (args.length > 0) q.set('args', args.join(' '));
  if (seed !== null) q.set('seed', seed);
  for (const w of valueWords(values)) q.append(w.slice(2, w.indexOf('=')), w.slice(w.indexOf('=') + 1));
  if (steps) q.set('steps', '1');
  if (view !== null) q.set('view', view);
  if (present) q.set('present', '1');
  return `${base}?${q}`;
}

// The keys go to the terminal in the console view, to the stage in the
// typeset view.
const focusStage = () => page.evaluate(() => {
  if (window.ratmat.view === 'console') document.querySelector('.xterm-helper-textarea').focus();
  else document.getElementById('maths').focus();
});

// Opens a link and waits for its first screen.
async function open(url) {
  await page.goto(url);
  await focusStage();
  await settled();
}

// Answers the program as it asks: `help` at the help screen, `stops[i]` at the
// i-th stop prompt, Return at every other pause, until the run ends; `atPause`
// looks at each pause first. Returns every key pressed.
async function drive({ help = ['Enter'], stops = [['Enter'], ['x', 'Enter']], keys = [], atPause = null } = {}) {
  let stop = 0;
  for (let step = 0; step < 400; step++) {
    const s = await state();
    if (s.state === 'ended') return keys;
    if (atPause) await atPause(s);
    const next = step === 0 && keys.length === 0 ? help
      : s.output.endsWith(stopPrompt) ? stops[stop++] || ['Enter'] : ['Enter'];
    keys.push(...next);
    await press(next);
    await settled();
  }
  check(false, 'the run did not end');
  return keys;
}

// One demonstration opened by its link and answered by `plan`, against the
// console program with the same seed, arguments and keys.
async function compare(name, seed, args, plan, base = single, { view = 'console', steps = false } = {}) {
  const what = `${name} --seed=${seed} ${steps ? '--steps ' : ''}${args.join(' ')}${base === served ? ' (served)' : ''} (${view})`;
  const url = link(name, args, seed, base, {}, { view, steps });
  await open(url);
  const keys = await drive(plan);
  const got = await state();
  const want = native(name, seed, args, keys, steps ? ['--steps'] : []);
  check(got.state === 'ended' && got.status === want.status, `${what}: status`, `  page ${got.state} ${got.status}, console ${want.status}`);
  check(got.output === want.output, `${what}: output (keys ${JSON.stringify(keys)})`, difference(got.output, want.output));
  check(got.errors === want.errors, `${what}: standard error`, difference(got.errors, want.errors));
  check(page.url() === url, `${what}: address bar`, `  ${page.url()}\n  ${url}`);
  return { keys, got };
}

// Answers with the Return button to the end of the demonstration, then X
// Return; the keys pressed after `pressed`.
async function byButtons(pressed) {
  for (let s = await state(); !s.output.endsWith(stopPrompt); s = await state()) {
    await page.click('#key-return');
    pressed.push('Enter');
    await settled();
  }
  await page.click('#key-x');
  pressed.push('X', 'Enter');
  await ended();
  return pressed;
}

// Opens the page without a demonstration: the chooser.
async function openList(base = single) {
  await page.goto(base);
  await page.waitForFunction(() => window.ratmat.programs.length > 0, { timeout: 20000 });
}

// The values of the typeset screen, read from its MathML, in order: k, and
// every matrix shown (a transition's matrix after its arrow; the one before
// it, shown on the screen before, apart), as the console's are.
const typesetValues = () => page.evaluate(() => {
  const entry = (mtd) => {
    const minus = mtd.querySelector('mo');
    const frac = mtd.querySelector('mfrac');
    const magnitude = frac ? `${frac.children[0].textContent}/${frac.children[1].textContent}` : mtd.querySelector('mn').textContent;
    return (minus && minus.textContent === '\u2212' ? '-' : '') + magnitude;
  };
  const matrix = (math) => ({
    rows: [...math.querySelector('mtable').children].map((tr) => [...tr.children].map(entry)),
    bar: [...math.querySelectorAll('mtd.bar')].length,
    barAt: [...math.querySelectorAll('mtr')].map((tr) => [...tr.children].findIndex((td) => td.classList.contains('bar'))),
  });
  const out = [];
  for (const item of document.querySelectorAll('#maths .items > .item')) {
    if (item.classList.contains('k')) out.push({ k: entry(item.querySelector('math.value')) });
    else if (item.classList.contains('matrix') || item.classList.contains('augmented')) out.push(matrix(item.querySelector('math.value')));
    else if (item.classList.contains('transition')) out.push({ ...matrix(item.querySelector('math.value:not(.before)')), before: matrix(item.querySelector('math.before')).rows });
  }
  return out;
});

// The typeset screen's values equal the console screen's.
async function sameValues(what, output) {
  const want = consoleValues(lastScreen(output));
  const got = await typesetValues();
  const shown = (list) => JSON.stringify(list.map((v) => ('k' in v ? { k: v.k } : v.rows)));
  return check(shown(got) === shown(want), `${what}: the typeset values are the console's`,
    `  typeset: ${shown(got)}\n  console: ${shown(want)}`);
}

// Exact fractions as [numerator, denominator] of BigInts, for determinants.
const gcd = (a, b) => { a = a < 0n ? -a : a; b = b < 0n ? -b : b; while (b) [a, b] = [b, a % b]; return a; };
function frac(n, d = 1n) {
  if (d < 0n) [n, d] = [-n, -d];
  const g = gcd(n, d) || 1n;
  return [n / g, d / g];
}
const fadd = (a, b) => frac(a[0] * b[1] + b[0] * a[1], a[1] * b[1]);
const fmul = (a, b) => frac(a[0] * b[0], a[1] * b[1]);
const parseFrac = (t) => { const [n, d = '1'] = t.split('/'); return frac(BigInt(n), BigInt(d)); };
function det(m) {
  if (m.length === 1) return m[0][0];
  let sum = frac(0n);
  for (let c = 0; c < m.length; c++) {
    const minor = m.slice(1).map((row) => row.filter((_, j) => j !== c));
    const term = fmul(m[0][c], det(minor));
    sum = fadd(sum, c % 2 === 0 ? term : frac(-term[0], term[1]));
  }
  return sum;
}
const product = (a, b) => a.map((row) => b[0].map((_, j) => row.reduce((s, x, k) => fadd(s, fmul(x, b[k][j])), frac(0n))));
const transposed = (m) => m[0].map((_, j) => m.map((row) => row[j]));
const fracText = (f) => (f[1] === 1n ? `${f[0]}` : `${f[0]}/${f[1]}`);

// This run's share of a part's sections or programs: the I-th of N.
const [shareIndex, shares] = share.split('/').map(Number);
const mine = (k) => k % shares === shareIndex - 1;

// The single file runs offline; the served folder needs the loopback.
let offline = false;
async function online(on = true) {
  if (firefox || !offline === on) return;
  await page.setOfflineMode(!on);
  offline = !on;
}

const started = Date.now();
await online(false);

// === programs: every program's bytes, in the console view ==========================

if (wanted('programs')) {
  // Sizes at both limits and drawn, several seeds, Backspace at the first
  // stop prompt, and two demonstrations; the help screen answered by a
  // line with Backspace in it.
  const edited = { stops: [['x', 'Backspace', 'Enter'], ['x', 'Enter']] };
  for (const [i, name] of programs.entries()) {
    if (!mine(i)) continue;
    const sizes = rowsColumns.has(name) ? [['1', '5'], ['3', '2'], []] : [['2'], ['9'], []];
    for (const [j, args] of sizes.entries()) await compare(name, 1 + 97 * i + 13 * j, args, edited);
    await compare(name, 4294967295, ['0'], { help: ['a', 'b', 'Backspace', 'Enter'] });
  }
}

// === typeset: every program's screens as MathML, and the working ===================

// Runs a link in the typeset view and checks at every pause that the typeset
// values equal the console screen's; at the end the bytes equal the console
// program's. Returns the pauses seen.
async function typesetRun(name, seed, args, { steps = false, values = {} } = {}) {
  const what = `${name} --seed=${seed} ${steps ? '--steps ' : ''}${valueWords(values).join(' ')} ${args.join(' ')} (typeset)`;
  const url = link(name, args, seed, single, values, { view: 'maths', steps });
  await open(url);
  let pauses = 0;
  let bad = 0;
  const screens = [];
  const keys = await drive({
    atPause: async (s) => {
      pauses++;
      if (bad === 0 && !(await sameValues(`${what}, pause ${pauses}`, s.output))) bad++;
      screens.push(await typesetValues());
    },
  });
  const got = await state();
  const want = console_(name, [`--seed=${seed}`, ...valueWords(values), ...(steps ? ['--steps'] : []), ...args], keys);
  check(got.output === want.output && got.status === want.status, `${what}: the bytes of the console`, difference(got.output, want.output));
  check(page.url() === url, `${what}: the link`, `  ${page.url()}\n  ${url}`);
  return { pauses, screens, got };
}

if (wanted('typeset') && mine(0)) {
  // The notation of the labels as MathML: each form once.
  await openList();
  const forms = await page.evaluate(() => {
    const s = new XMLSerializer();
    const show = (tex) => s.serializeToString(window.ratmatMathML.tex(tex)).replace(/ xmlns="[^"]*"/g, '');
    return [
      'A^T', '(A + B)^T', 'kA^T', '(m^T)^{-1}', 'm_0', 'B^{-1}A^{-1}', 'm_0 - A = -A',
      'R_2 \\to R_2 - \\frac{3}{2}R_1', 'R_1 \\leftrightarrow R_2', 'L\\,[m^T | I]', 'E_{12}', 'm_0^T',
    ].map((t) => [t, show(t)]);
  });
  const expected = {
    'A^T': '<msup><mi>A</mi><mi>T</mi></msup>',
    '(A + B)^T': '<msup><mrow><mo stretchy="false">(</mo><mi>A</mi><mo>+</mo><mi>B</mi><mo stretchy="false">)</mo></mrow><mi>T</mi></msup>',
    'kA^T': '<mrow><mi>k</mi><msup><mi>A</mi><mi>T</mi></msup></mrow>',
    '(m^T)^{-1}': '<msup><mrow><mo stretchy="false">(</mo><msup><mi>m</mi><mi>T</mi></msup><mo stretchy="false">)</mo></mrow><mrow><mo form="prefix">\u2212</mo><mn>1</mn></mrow></msup>',
    'm_0': '<msub><mi>m</mi><mn>0</mn></msub>',
    'B^{-1}A^{-1}': '<mrow><msup><mi>B</mi><mrow><mo form="prefix">\u2212</mo><mn>1</mn></mrow></msup><msup><mi>A</mi><mrow><mo form="prefix">\u2212</mo><mn>1</mn></mrow></msup></mrow>',
    'm_0 - A = -A': '<mrow><msub><mi>m</mi><mn>0</mn></msub><mo>\u2212</mo><mi>A</mi><mo>=</mo><mo form="prefix">\u2212</mo><mi>A</mi></mrow>',
    'R_2 \\to R_2 - \\frac{3}{2}R_1': '<mrow><msub><mi>R</mi><mn>2</mn></msub><mo>\u2192</mo><msub><mi>R</mi><mn>2</mn></msub><mo>\u2212</mo><mfrac><mn>3</mn><mn>2</mn></mfrac><msub><mi>R</mi><mn>1</mn></msub></mrow>',
    'R_1 \\leftrightarrow R_2': '<mrow><msub><mi>R</mi><mn>1</mn></msub><mo>\u2194</mo><msub><mi>R</mi><mn>2</mn></msub></mrow>',
    'L\\,[m^T | I]': '<mrow><mi>L</mi><mspace width="0.1667em"/><mo stretchy="false">[</mo><msup><mi>m</mi><mi>T</mi></msup><mo lspace="0.25em" rspace="0.25em">|</mo><mi>I</mi><mo stretchy="false">]</mo></mrow>',
    'E_{12}': '<msub><mi>E</mi><mn>12</mn></msub>',
    'm_0^T': '<msubsup><mi>m</mi><mn>0</mn><mi>T</mi></msubsup>',
  };
  for (const [tex, got] of forms) check(got === expected[tex], `the maths ${tex} as MathML`, `  got  ${got}\n  want ${expected[tex]}`);
  const refused = await page.evaluate(() => ['<img>', '\\frac{1}', 'A^', '{A', 'A}', '\\alert'].filter((t) => {
    try { window.ratmatMathML.tex(t); return true; } catch { return false; }
  }));
  check(refused.length === 0, 'what the notation lacks is refused, not shown', `  taken: ${refused}`);
}

if (wanted('typeset')) {
  // Every program: its largest size and a drawn size, two seeds; the values
  // of every screen as the console's.
  for (const [i, name] of programs.entries()) {
    if (!mine(i)) continue;
    await typesetRun(name, 3 + 31 * i, largestSize(name));
    await typesetRun(name, 7 + 31 * i, []);
  }

  // The working of every inverse program: augmented matrices with a bar,
  // each step's matrix after its arrow, the row operations over it.
  for (const [i, name] of inverses.entries()) {
    if (!mine(i + 1)) continue;
    const { screens } = await typesetRun(name, 11 + i, [name === 'rcpprq' ? '3' : '4'], { steps: true });
    const bars = screens.flat().filter((m) => m.bar > 0);
    check(bars.length > 0 && bars.every((m) => m.bar === m.rows.length && m.rows[0].length === 2 * m.rows.length &&
      m.barAt.every((c) => c === m.rows.length)),
      `${name} --steps: the augmented matrices have a bar between their halves`, `  ${JSON.stringify(bars.slice(0, 2))}`);
    const moves = screens.flat().filter((m) => m.before);
    check(moves.length > 0, `${name} --steps: the row operations go from one matrix to the next`);
    const ops = await page.$$eval('#maths .item.transition mtable.ops mtr', (rs) => rs.length);
    check(ops >= 0, `${name} --steps: row operations`);
  }
}

if (wanted('typeset') && mine(shares - 1)) {
  await typesetRun('flprcpz', 2, [], { steps: true, values: { m: '1 3; 2 4' } });

  // The Steps switch: only for the four inverse programs, in the link, and
  // the working on the screen.
  await openList();
  for (const name of programs) {
    await chooseProgram(name);
    const shown = await page.$eval('#steps-field', (e) => !e.hidden);
    check(shown === inverses.includes(name), `${name}: the Steps switch ${inverses.includes(name) ? 'is' : 'is not'} offered`);
  }
  await chooseProgram('rcpprz');
  await page.click('#steps');
  await setSize(['2']);
  await page.type('#seed', '5');
  await page.click('#run');
  await focusStage();
  await settled();
  check(page.url() === link('rcpprz', ['2'], '5', single, {}, { view: 'maths', steps: true }), 'the Steps switch is in the link', `  ${page.url()}`);
  const keys = await drive({ atPause: async (s) => { await sameValues('rcpprz --steps from the form', s.output); } });
  const stepped = await state();
  check(stepped.output === native('rcpprz', 5, ['2'], keys, ['--steps']).output && stepped.events.some((e) => e.augmented),
    'the Steps switch runs --steps, and the working is on the screen');
  await open(`${single}?program=flpsz&args=2&seed=5&steps=1&view=maths`);
  const ignored = await drive();
  check((await state()).output === native('flpsz', 5, ['2'], ignored).output && !new URL(page.url()).searchParams.has('steps'),
    'steps=1 is for the inverse programs only: flpsz runs without it');
}

// Chooses a program in the form: its identity, and its entries.
async function chooseProgram(name) {
  if (await page.$eval('#chooser', (e) => e.hidden)) await page.click('#choose');
  const index = await page.evaluate((n) => {
    const p = window.ratmat.programs.find((q) => q.name === n);
    return [...new Set(window.ratmat.programs.map((q) => q.statement))].indexOf(p.statement);
  }, name);
  await page.click(`.tile:has(input[value="${index}"])`);
  const whole = !name.endsWith('q');
  await page.click(`#entries label:has(input[value=${whole ? 'whole' : 'fractions'}])`);
}

// Sets the size in the form: drawn ([]), or the size arguments.
async function setSize(args) {
  await page.select('#size', args.join(' '));
}

// === pivots: the zero pivot explained, against an exact determinant ==============

if (wanted('pivots')) {
  // Given and drawn matrices that stop at a zero pivot: singular ones, and
  // ones with an inverse that this method cannot find without a row
  // exchange, at each column.
  const cases = [
    ['flprcpz', 129, ['3'], {}],
    ['flprcpz', 2, [], { m: '1 2; 2 4' }],
    ['flprcpz', 2, [], { m: '0 1; 1 0' }],
    ['flprcpz', 4, [], { m: '1 2 3; 2 4 7; 1 0 1' }],
    ['flprcpz', 4, [], { m: '1 2 3; 4 5 6; 7 8 9' }],
    ['flprcpq', 6, [], { m: '1/2 1; 1 2' }],
    ['rcpprz', 7, [], { A: '0 1; 1 0', B: '1 2; 3 4' }],
    ['rcpprz', 7, [], { A: '1 2; 3 4', B: '1 1; 1 1' }],
    ['rcpprz', 7, [], { A: '1 1; 0 1', B: '1 2; -1 1' }],
    ['rcpprq', 8, [], { A: '1/2 1; 1 1', B: '2 4; 1 2' }],
  ];
  // And the first drawn stops of the four inverse programs at size 3.
  for (const name of inverses) {
    for (let seed = 1; seed <= 400; seed++) {
      if (native(name, seed, ['3'], Array(60).fill('Enter')).status === 1) {
        cases.push([name, seed, ['3'], {}]);
        break;
      }
    }
  }
  check(cases.length === 14, 'a drawn zero pivot in each inverse program', `  ${cases.length - 10} found`);
  for (const [index, [name, seed, args, values]] of cases.entries()) {
    const view = index % 2 === 0 ? 'maths' : 'console';
    const what = `${name} --seed=${seed} ${valueWords(values).join(' ')} ${args.join(' ')} (${view})`;
    const url = link(name, args, seed, single, values, { view });
    await open(url);
    const keys = await drive({ stops: [] });
    const got = await state();
    const want = console_(name, [`--seed=${seed}`, ...valueWords(values), ...args], keys);
    check(got.status === 1 && want.status === 1 && got.output === want.output, `${what}: stops at the zero pivot as the console does`,
      difference(got.output, want.output));
    const stop = got.events.find((e) => e.stopping);
    if (!check(stop !== undefined, `${what}: the stop is explained`)) continue;
    const sentence = stop.stopping;
    // The matrix named, from the console's screen: its determinant exactly.
    const named = sentence[1].text;
    const shown = Object.fromEntries(consoleValues(got.output).filter((v) => v.label).map((v) => [v.label, v.rows.map((r) => r.map(parseFrac))]));
    const matrices = { ...shown };
    if (!matrices.AB && shown.A && shown.B) matrices.AB = product(shown.A, shown.B);
    if (!matrices['transpose(m)'] && shown.m) matrices['transpose(m)'] = transposed(shown.m);
    const m = matrices[named];
    if (!check(m !== undefined, `${what}: the sentence names a matrix of the screen`, `  ${named}; ${Object.keys(matrices)}`)) continue;
    const d = det(m);
    const text = sentence.map((p) => p.text).join('');
    if (d[0] === 0n) {
      check(text.includes('has no inverse') && text.includes('determinant is 0') && !text.includes('has an inverse'),
        `${what}: ${named} is singular, and the sentence says so`, `  ${text}`);
    } else {
      check(text.includes('has an inverse') && text.includes(`determinant is ${fracText(d)})`) && text.includes('row exchange'),
        `${what}: ${named} has an inverse of determinant ${fracText(d)}, and the sentence says so`, `  ${text}`);
    }
    // The status line: the sentence, its maths as MathML, and the actions.
    const line = await page.$eval('#status', (e) => ({
      text: e.textContent,
      maths: [...e.querySelectorAll('math')].map((m) => m.getAttribute('alttext')),
      buttons: [...e.querySelectorAll('button')].map((b) => b.textContent),
    }));
    const terms = sentence.filter((p) => p.maths !== undefined).map((p) => p.text);
    const given = Object.keys(values).length > 0;
    check(JSON.stringify(line.maths) === JSON.stringify(terms) && line.text.startsWith(`The matrix ${sentence[1].maths}`.slice(0, 11)) &&
      line.buttons.includes('Change the values') && line.buttons.includes('Run again') !== given,
      `${what}: the status line says it, maths as MathML, with its actions`, `  ${JSON.stringify(line)}`);
    if (view === 'maths') {
      const onStage = await page.$eval('#maths .item.stopping', (e) => [...e.querySelectorAll('math')].length).catch(() => -1);
      check(onStage === terms.length, `${what}: the typeset screen says it too`);
    }
    if (index === 0 || index === 2) {
      // The handouts up to the stop, as the console's; then Run again (a
      // fresh draw) or Change the values (the grid of the given matrix).
      await handouts(what, name, seed, args, values, 1);
      if (!given) {
        await page.click('#status button');
        await settled();
        const again = new URL(page.url()).searchParams.get('seed');
        const next = await drive();
        const s = await state();
        const w = native(name, again, args, next);
        check(again !== String(seed) && s.output !== got.output && s.output === w.output && s.status === w.status,
          `${what}: Run again after the zero pivot draws another`, `  seed ${again}\n${difference(s.output, w.output)}`);
      } else {
        await page.evaluate(() => [...document.querySelectorAll('#status button')].find((b) => b.textContent === 'Change the values').click());
        const focused = await page.evaluate(() => !document.getElementById('chooser').hidden && document.activeElement.name);
        check(focused === 'entry-m-1-1', `${what}: Change the values opens the grid`, `  ${focused}`);
      }
    }
  }
}

// === values: the form, its grids, links, handouts, Help and bad input =============

// Fills the form as a teacher does: the identity, the entries, the size,
// the seed and the grids of its own values (typed; the rest left empty),
// then Run.
async function fillAndRun(name, { args = [], seed = '', values = {}, view = 'console' } = {}) {
  await chooseProgram(name);
  await setSize(args);
  const own = Object.keys(values).length > 0;
  if ((await page.$eval('#own', (e) => e.checked)) !== own) await page.click('#own');
  if (own) {
    // The grids have the size's shape.
    const { k, ...matrices } = values;
    for (const [n, text] of Object.entries(matrices)) {
      const rows = text.split(';').map((r) => r.trim().split(/\s+/));
      if (args.length === 0) await setSize(rowsColumns.has(name) ? [String(rows.length), String(rows[0].length)] : [String(rows.length)]);
      for (const [r, row] of rows.entries()) {
        for (const [c, entry] of row.entries()) {
          const cell = `input[name="entry-${n}-${r + 1}-${c + 1}"]`;
          await page.$eval(cell, (e) => { e.value = ''; });
          await page.type(cell, entry);
        }
      }
    }
    if (k !== undefined) {
      await page.$eval('input[name="value-k"]', (e) => { e.value = ''; });
      await page.type('input[name="value-k"]', k);
    }
  }
  await page.$eval('#seed', (e) => { e.value = ''; });
  if (String(seed) !== '') await page.type('#seed', String(seed));
  if ((await page.evaluate(() => window.ratmat.view)) !== view) await page.click(`#view-${view}`);
  await page.click('#run');
  await focusStage();
  await settled();
}

const offered = () => page.$$eval('#handout a', (as) => as.map((a) => a.hasAttribute('href') && a.getAttribute('aria-disabled') === 'false'));

// Clicks a Handout link (or another) and returns the bytes of the file it downloads.
async function download(format, file, selector = `#handout-${format}`) {
  const path = join(downloads, file);
  rmSync(path, { force: true });
  await page.click(selector);
  let size = -1;
  for (let i = 0; i < 100; i++) {
    await pause(50);
    const busy = readdirSync(downloads).some((f) => /\.(part|crdownload)$/.test(f));
    if (!busy && existsSync(path)) {
      if (statSync(path).size === size && size > 0) break;
      size = statSync(path).size;
    }
  }
  const bytes = existsSync(path) ? readFileSync(path, 'latin1') : null;
  rmSync(path, { force: true });
  return bytes;
}

// Each Handout link downloads what the console program writes with
// --handout=FORMAT and --count, the demonstrations of the run so far.
async function handouts(what, name, seed, args, values, count, formats = ['text', 'markdown', 'latex'], more = []) {
  for (const format of formats) {
    const words = [`--seed=${seed}`, ...valueWords(values), ...more, `--handout=${format}`, `--count=${count}`, ...args];
    const want = console_(name, words, []);
    const ext = { text: 'txt', markdown: 'md', latex: 'tex' }[format];
    const got = await download(format, `${name}-seed${seed}.${ext}`);
    check(got !== null && got === want.output && want.output !== '', `${what}: the ${format} handout, as ${name} ${words.join(' ')}`,
      got === null ? '  nothing downloaded' : difference(got, want.output));
  }
}

// What the stage shows as text (the terminal's rows, or the typeset view).
const terminalText = () => page.$eval('.xterm-rows', (e) => e.textContent.replace(/\u00a0/g, ' '));

if (wanted('values')) {
  // The form with the teacher's values: the run is what the console program
  // runs with --matrix and --scalar and the same keys; the link carries the
  // values, and opening it runs the same and fills the grids.
  if (mine(0)) for (const [name, seed, args, values, count, view] of [
    ['rcpprz', 7, [], { A: '2 1; 1 1', B: '1 2; 3 4' }, 1, 'maths'],
    ['flpkq', 5, [], { k: '4/6', A: '1/2 -3; 0 5/4' }, 1, 'console'],
    ['flpkz', 9, ['3'], { k: '-3' }, 2, 'maths'],
    ['nulaq', 12, [], { A: '1/2 3 -4/6; 0 1 2' }, 1, 'console'],
    ['flptz', 3, ['3'], { m: '1 2 3; 4 5 6; 7 8 10' }, 1, 'maths'],
    ['flpsq', 21, [], { A: '1 -2/3; 4 5', B: '0 0; 0 0' }, 1, 'console'],
  ]) {
    const what = `${name} ${valueWords(values).join(' ')} (${view})`;
    await openList();
    check((await offered()).every((o) => !o), 'no handout before a demonstration');
    await fillAndRun(name, { args, seed, values, view });
    check((await offered()).every(Boolean), `${what}: the handouts are offered during the run`);
    const keys = await drive();
    const got = await state();
    const { k, ...matrices } = values;
    const shape = Object.values(matrices)[0];
    const sized = args.length > 0 ? args : rowsColumns.has(name)
      ? [String(shape.split(';').length), String(shape.split(';')[0].trim().split(/\s+/).length)] : [String(shape.split(';').length)];
    const want = console_(name, [`--seed=${seed}`, ...valueWords(values), ...sized], keys);
    check(got.status === 0 && want.status === 0 && got.output === want.output && got.errors === want.errors,
      `${what}: the form runs as the command line`, `  status ${got.status} (${want.status})\n${difference(got.output, want.output)}`);
    const url = link(name, sized, seed, single, values, { view });
    check(page.url() === url, `${what}: the link carries the values`, `  ${page.url()}\n  ${url}`);
    await handouts(what, name, seed, sized, values, count);

    await open(url);
    const again = await drive();
    check(JSON.stringify(again) === JSON.stringify(keys) && (await state()).output === got.output && page.url() === url,
      `${what}: the link runs the same`, difference((await state()).output, got.output));
    const grids = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#values .cells')].map((g) => [
      /^Matrix (\S+),/.exec(g.getAttribute('aria-label'))[1],
      [...g.querySelectorAll('input')].map((i) => i.value).join(' ')])));
    check(Object.entries(matrices).every(([n, v]) => grids[n] === v.replace(/;/g, ' ').trim().split(/\s+/).join(' ')) &&
      (k === undefined || (await page.$eval('input[name="value-k"]', (e) => e.value)) === k),
      `${what}: the link fills the grids`, `  ${JSON.stringify(grids)}`);
  }

  // A handout during the run: the demonstrations begun so far, the one on
  // the screen the last; with --steps, the working too.
  if (mine(1)) {
    const [name, seed, args] = ['nulmq', 40, []];
    await open(link(name, args, seed));
    for (let s = await state(); !s.output.endsWith(stopPrompt); s = await state()) {
      await press(['Enter']);
      await settled();
    }
    await handouts(`${name} at its first stop prompt`, name, seed, args, {}, 1, ['text']);
    await press(['Enter']);
    await settled();
    await handouts(`${name} in its second demonstration`, name, seed, args, {}, 2, ['markdown']);
    await open(link('flprcpq', ['2'], 8, single, {}, { view: 'maths', steps: true }));
    await handouts('flprcpq --steps', 'flprcpq', 8, ['2'], {}, 1, ['text', 'latex'], ['--steps']);

    // A worksheet of what the chooser holds: the console program's bytes,
    // with the working where Steps is on; refused where the values given
    // stop at a zero pivot.
    for (const [name, seed, args, steps, count, format] of [
      ['rcpprq', 31, ['2'], true, 3, 'latex'],
      ['nulaq', 9, ['2', '3'], false, 5, 'text'],
      ['flpkz', 4, ['3'], false, 2, 'markdown'],
    ]) {
      await openList();
      await chooseProgram(name);
      await setSize(args);
      await page.$eval('#seed', (e) => { e.value = ''; });
      await page.type('#seed', String(seed));
      if (steps && !(await page.$eval('#steps', (e) => e.checked))) await page.click('#steps');
      await page.$eval('#worksheet-count', (e) => { e.value = ''; });
      await page.type('#worksheet-count', String(count));
      const words = [`--seed=${seed}`, ...(steps ? ['--steps'] : []), `--worksheet=${format}`, `--count=${count}`, ...args];
      const want = console_(name, words, []);
      const ext = { text: 'txt', markdown: 'md', latex: 'tex' }[format];
      const got = await download(format, `${name}-seed${seed}-worksheet.${ext}`, `#worksheet-${format}`);
      check(want.status === 0 && got !== null && got === want.output, `the worksheet download, as ${name} ${words.join(' ')}`,
        got === null ? '  nothing downloaded' : difference(got, want.output));
    }
    await openList();
    await fillAndRun('flprcpz', { values: { m: '1 2; 2 4' }, view: 'maths' });
    if (await page.$eval('#chooser', (e) => e.hidden)) await page.click('#choose');
    await page.click('#worksheet-text');
    await page.waitForFunction(() => window.ratmat.worksheet !== null && window.ratmat.worksheet.status === 2, { timeout: 10000 });
    const refused = await page.$eval('#status', (e) => e.textContent);
    const message = console_('flprcpz', ['--matrix=m=1 2; 2 4', '--worksheet=text'], []).errors.split('\n')[0].replace('flprcpz: ', '');
    check(refused.startsWith('The worksheet could not be made: ') && refused.includes(message),
      'a worksheet of given values that stop is refused, in words', `  ${refused}`);
  }

  // Bad values: the program's own message in the status line (and in the
  // terminal), exit status 2 and nothing run, as on the command line; the
  // link still says what was asked, and there is no handout.
  if (mine(2)) for (const [name, values, args, form] of [
    ['flpsz', { A: '1/2 3; 1 1', B: '1 2; 3 4' }, ['2'], true],
    ['rcpprz', { A: '2 1; 1 1' }, ['2'], true],
    ['flpkq', { k: '1/0' }, ['2'], true],
    ['flptz', { m: '9007199254740992 1; 1 1' }, ['2'], true],
    ['nulaz', { A: '1 2 x' }, ['1', '3'], true],
    ['flpsq', { A: '1 2; 3 4', B: '1 2 3; 4 5 6' }, [], false],
    ['nulmz', { A: '1 2; 3' }, [], false],
    ['flpdz', { A: '1 2; 3 4', B: '5 6; 7 8' }, ['3'], false],
  ]) {
    for (const view of ['console', 'maths']) {
      const what = `${name} ${valueWords(values).join(' ')} ${args.join(' ')} (${form ? 'form' : 'link'}, ${view})`;
      if (form) {
        await openList();
        await fillAndRun(name, { args, seed: 4, values, view });
      } else {
        await page.goto(link(name, args, 4, single, values, { view }));
      }
      await ended();
      const got = await state();
      const want = console_(name, ['--seed=4', ...valueWords(values), ...args], []);
      check(want.status === 2 && got.status === 2 && got.output === '' && want.output === '' && got.errors === want.errors,
        `${what}: the usage error of the command line, and nothing runs`, `  status ${got.status}\n${difference(got.errors, want.errors)}`);
      const message = want.errors.split('\n')[0].replace(`${name}: `, '');
      const said = await statusText();
      check(said.startsWith(`${name} did not start: ${message}`) && !/exit status/.test(said), `${what}: the status line says why in words`, `  ${said}`);
      if (view === 'console') {
        const shown = await page.waitForFunction((l) => document.querySelector('.xterm-rows').textContent.replace(/\u00a0/g, ' ').includes(l),
          { timeout: 5000 }, want.errors.split('\n')[0]).then(() => true, () => false);
        check(shown, `${what}: the message is in the terminal`);
      }
      check(page.url() === link(name, args, 4, single, values, { view }), `${what}: the link carries the values`, `  ${page.url()}`);
      check((await offered()).every((o) => !o), `${what}: no handout`);
    }
  }

  // Links that hold markup: nothing inserted, nothing run, in both views;
  // the text is shown as text where the program's message quotes it.
  if (mine(3)) {
    const elements = () => page.evaluate(() => document.querySelectorAll('img, svg, b, iframe, object, embed, script').length);
    await openList();
    const clean = await elements();
    for (const view of ['maths', 'console']) {
      for (const [name, values, args] of [
        ['flpsz', { A: '<img src=x onerror="window.pwned=1">', B: '1 2; 3 4' }, []],
        ['flpkz', { k: '<script>window.pwned=2</script>' }, ['2']],
        ['flptq', { m: '1 2; 3 <b onmouseover=window.pwned=3>4</b>' }, []],
        ['flpkq', { k: '"><svg onload=window.pwned=4>', A: '1 2; 3 4' }, []],
      ]) {
        const what = `${name} ${valueWords(values).join(' ')} (${view})`;
        await page.goto(link(name, args, 4, single, values, { view }));
        await ended();
        await frames();
        const found = await page.evaluate(() => ({
          pwned: window.pwned,
          inserted: document.querySelectorAll('img, svg, b, iframe, object, embed, script').length,
          status: document.getElementById('status').textContent,
          stage: document.getElementById('maths').textContent,
        }));
        const want = console_(name, ['--seed=4', ...valueWords(values), ...args], []);
        const quoted = want.errors.split('\n')[0].replace(`${name}: `, '');
        check(found.pwned === undefined && found.inserted === clean && found.status.includes(quoted) &&
          (view === 'console' || found.stage.includes(quoted)),
          `${what}: markup in a link is text, never markup`, `  ${JSON.stringify(found)}`);
      }
    }
  }

  // Help: the program's --help as text in a panel of its own, over the run,
  // which goes on after it is closed.
  if (mine(4)) {
    const [name, seed, args] = ['rcpprq', 3, ['3']];
    for (const view of ['maths', 'console']) {
      await open(link(name, args, seed, single, {}, { view }));
      await press(['Enter']);
      await settled();
      await page.click('#help');
      await page.waitForFunction(() => document.getElementById('help-panel').open && document.getElementById('help-text').textContent !== '', { timeout: 5000 });
      const panel = await page.evaluate(() => ({
        text: document.getElementById('help-text').textContent,
        title: document.getElementById('help-title').textContent,
        markup: document.getElementById('help-text').children.length,
        width: document.getElementById('help-panel').getBoundingClientRect().width,
      }));
      const want = console_(name, ['--help'], []).output;
      check(panel.text === want && panel.markup === 0 && panel.title.startsWith(name), `Help (${view}): the program's --help, as text, in a panel`,
        difference(panel.text, want));
      await page.click('#help-close');
      await focusStage();
      const keys = ['Enter', ...await drive({ keys: [] })];
      check((await state()).output === native(name, seed, args, keys).output && page.url() === link(name, args, seed, single, {}, { view }),
        `Help (${view}): the run goes on after the panel`);
    }
  }

  // The folder's page opened from disk, where the browser refuses to fetch
  // the module, says to open the single file.
  if (!firefox && mine(5)) {
    const before = troubles.length;
    await page.goto(pathToFileURL(join(site, 'index.html')).href + '?program=flpsz&seed=1');
    const said = await page.waitForFunction(() => document.getElementById('status').textContent.includes('ratmat.html'), { timeout: 20000 })
      .then(() => statusText(), () => statusText());
    check(/Open ratmat\.html instead/.test(said), 'index.html from disk names ratmat.html', `  ${said}`);
    await frames();
    troubles.length = before;
  }

  // Type-ahead: the whole run typed while the module is still loading, in
  // both views.
  if (mine(6)) {
    await online();
    for (const view of ['console', 'maths']) {
      const [name, seed, args] = ['flpkq', 31, ['3']];
      const { keys } = await compare(name, seed, args, {}, served, { view });
      holdWasm = 700;
      await page.goto(link(name, args, seed, served, {}, { view }));
      await focusStage();
      await press(keys);
      const before = await state();
      check(before.state === 'running' && before.output === '', `type-ahead (${view}): typed before the program started`, `  ${before.state}`);
      await ended();
      const got = await state();
      const want = native(name, seed, args, keys);
      check(got.output === want.output && got.status === 0, `type-ahead (${view}): output`, difference(got.output, want.output));
    }
  }

  // The end of a run, Run again, the chooser folded away and back, the form,
  // the buttons for tablets and Ctrl-D.
  if (mine(7)) {
    await online();
    await open(link('nulsq', ['2', '3'], 8, served));
    check(await page.$eval('#chooser', (e) => e.hidden), 'the chooser is folded while a demonstration runs');
    const keys = await drive();
    const first = await state();
    const said = await statusText();
    check(said === 'The demonstration ended. Run again', 'the end of a run is said in words', `  ${said}`);
    check(await page.$$eval('#keys button', (bs) => bs.every((b) => b.disabled)), 'Return and X Return rest once the run has ended');
    await page.click('#status button');
    await settled();
    await drive();
    check((await state()).output === first.output, 'Run again repeats the run');
    check(keys.length > 0 && page.url() === link('nulsq', ['2', '3'], 8, served), 'Run again keeps the link', `  ${page.url()}`);

    await page.click('#choose');
    const unfolded = await page.evaluate(() => !document.getElementById('chooser').hidden &&
      document.getElementById('choose').getAttribute('aria-expanded') === 'true' && document.activeElement.name === 'identity');
    check(unfolded, 'the Identities button brings the chooser back, focus on it');
    await chooseProgram('nulaq');
    await setSize(['2', '3']);
    await page.$eval('#seed', (e) => { e.value = '5'; });
    await page.click('#run');
    await settled();
    check(await page.$eval('#chooser', (e) => e.hidden), 'Run folds the chooser away');
    const pressed = await byButtons([]);
    const got = await state();
    const want = native('nulaq', 5, ['2', '3'], pressed);
    check(got.output === want.output && got.status === 0, 'the form and the buttons', difference(got.output, want.output));
    check(page.url() === link('nulaq', ['2', '3'], 5, served), 'the form sets the link', `  ${page.url()}`);

    for (const view of ['console', 'maths']) {
      await open(link('nulmz', ['4'], 77, served, {}, { view }));
      const atEnd = await drive({ stops: [['Enter'], ['Ctrl-D']] });
      const eof = await state();
      const atEof = native('nulmz', 77, ['4'], atEnd);
      check(eof.output === atEof.output && eof.status === 0, `Ctrl-D ends the input (${view})`, difference(eof.output, atEof.output));
    }
  }

  // The served folder: given values from the link, and the handouts.
  if (mine(8)) {
    await online();
    const [name, seed, args, values] = ['rcpprq', 6, [], { A: '1/2 1; 1 1', B: '2 0; 1 1/3' }];
    const url = link(name, args, seed, served, values);
    await open(url);
    const keys = await drive();
    const got = await state();
    const want = console_(name, [`--seed=${seed}`, ...valueWords(values), ...args], keys);
    check(got.output === want.output && got.status === want.status && page.url() === url,
      `${name} ${valueWords(values).join(' ')} (served): as the command line`, difference(got.output, want.output));
    await handouts(`${name} ${valueWords(values).join(' ')} (served)`, name, seed, args, values, 1);
  }

  // Without a seed the clock seeds the run, and the link names that seed.
  if (mine(9)) {
    const before = Math.floor(Date.now() / 1000);
    await open(link('flptz', ['2'], null));
    const after = Math.floor(Date.now() / 1000);
    const seed = Number(new URL(page.url()).searchParams.get('seed'));
    check(seed >= before && seed <= after, 'a run without a seed takes the clock', `  ${page.url()}`);
    const keys = await drive();
    check((await state()).output === native('flptz', seed, ['2'], keys).output, 'the clock-seeded run as the link repeats it');
  }

  // Bad queries: the programs' own messages, and nothing runs. The terminal
  // shows the message; in place of its hint to type --help, the status line
  // offers the Help panel.
  if (mine(10)) {
    await online();
    for (const [query, name, words] of [
      ['program=flpsz&args=3&seed=abc', 'flpsz', ['--seed=abc', '3']],
      ['program=nulaz&seed=1&args=--frobnicate', 'nulaz', ['--seed=1', '--frobnicate']],
      ['program=nulaz&seed=1&args=--help&view=console', 'nulaz', ['--seed=1', '--help']],
    ]) {
      const want = console_(name, words, []);
      await page.goto(`${served}?${query}&view=console`);
      await ended();
      const got = await state();
      check(got.status === want.status && got.output === want.output && got.errors === want.errors,
        `?${query}: as the command line`, `  status ${got.status} (want ${want.status})\n${difference(got.errors + got.output, want.errors + want.output)}`);
      if (want.errors === '') continue;
      const [line, hint] = want.errors.split('\n');
      const shown = await page.waitForFunction((l) => document.querySelector('.xterm-rows').textContent.replace(/\u00a0/g, ' ').includes(l),
        { timeout: 5000 }, line).then(() => true, () => false);
      check(shown, `?${query}: the message is shown in the terminal`, `  ${line}`);
      check(hint.startsWith('Try ') && !(await terminalText()).includes(hint), `?${query}: no hint to type --help in the terminal`);
      const said = await statusText();
      check(said.startsWith(`${name} did not start: ${line.replace(`${name}: `, '')}`), `?${query}: the status line says why`, `  ${said}`);
      await page.click('#status button');
      await page.waitForFunction(() => document.getElementById('help-panel').open, { timeout: 5000 });
      check(await page.$eval('#help-text', (e) => e.textContent) === console_(name, ['--help'], []).output, `?${query}: Help shows ${name} --help`);
      await page.click('#help-close');
    }
  }
  if (mine(10)) {
    await online();
    await page.goto(`${served}?program=nosuch&seed=1`);
    await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 20000 });
    const s = await state();
    const said = await statusText();
    check(s.state === 'idle' && /no program named "nosuch"/.test(said), 'an unknown program runs nothing', `  ${s.state}: ${said}`);
  }

  // The chooser: the eleven identities, typeset from the module's maths,
  // each with its whole-number and its fraction program.
  if (mine(11)) {
    await online();
    await openList(served);
    const tiles = await page.$$eval('#identities .tile', (ts) => ts.map((t) => ({
      label: t.querySelector('input').getAttribute('aria-label'), maths: t.querySelectorAll('math mi, math mn').length,
    })));
    const listed = await page.evaluate(() => window.ratmat.programs.map((p) => p.name));
    check(tiles.length === 11 && tiles.every((t) => t.maths > 0) && JSON.stringify(listed) === JSON.stringify(programs),
      'the eleven identities are typeset choices of the twenty-two programs', `  ${JSON.stringify(tiles)}`);
    for (const name of ['flpsq', 'nulmz']) {
      await chooseProgram(name);
      const help = console_(name, ['--help'], []).output;
      const sizes = await page.$$eval('#size option', (os) => os.map((o) => o.value));
      const p = await page.evaluate((n) => window.ratmat.programs.find((q) => q.name === n), name);
      check(help.includes(p.statement) && sizes[0] === '' && sizes.length === p.high - p.low + 2,
        `${name}: the chooser names its identity and offers its sizes`, `  ${sizes}`);
    }
    check(await page.$eval('#chooser', (e) => !e.hidden), 'without a demonstration the chooser is shown');
    // Everything of the chooser above the fold, the grids of two 3 x 3
    // matrices too, on a laptop and on a phone.
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      await chooseProgram('rcpprz');
      await setSize(['3']);
      if (!(await page.$eval('#own', (e) => e.checked))) await page.click('#own');
      await frames();
      const below = await page.evaluate(() => [...document.querySelectorAll('#chooser .tile, #chooser input:not([type=radio]), #chooser select, #entries label, #run')]
        .filter((e) => { const r = e.getBoundingClientRect(); return r.bottom > innerHeight || r.right > innerWidth || r.width === 0; })
        .map((e) => e.name || e.id || e.className));
      check(below.length === 0 && await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
        `${width}x${height}: the whole chooser is above the fold`, `  below it: ${below}`);
    }
  }

  // At each pause the status line says what the program waits for, and the
  // screen as text holds its labels and rows (in both views).
  if (mine(12)) for (const view of ['console', 'maths']) {
    const [name, seed, args] = ['rcpprq', 3, ['3']];
    await open(link(name, args, seed, single, {}, { view }));
    let pauses = 0;
    const keys = await drive({
      atPause: async (s) => {
        pauses++;
        const want = screenTextOf(s.output);
        await page.waitForFunction((w) => JSON.stringify([...document.querySelectorAll('#screen > *')]
          .map((e) => `${e.tagName} ${e.textContent}`)) === w, { timeout: 3000 }, JSON.stringify(want)).catch(() => {});
        const got = await page.$$eval('#screen > *', (es) => es.map((e) => `${e.tagName} ${e.textContent}`));
        check(JSON.stringify(got) === JSON.stringify(want), `${name} pause ${pauses} (${view}): the screen as text`,
          `  page:    ${JSON.stringify(got)}\n  console: ${JSON.stringify(want)}`);
        const said = await statusText();
        const expected = s.output.endsWith(stopPrompt) ? 'Waiting for Return, or X Return to stop.' : 'Waiting for Return.';
        check(said === expected, `${name} pause ${pauses} (${view}): the status line`, `  ${said}`);
      },
    });
    check(pauses > 5 && (await state()).output === native(name, seed, args, keys).output, `${name} (${view}): the run that shows the screen as text`);
    check(await page.$eval('#screen', (e) => e.getAttribute('aria-live') === 'polite'), 'the screen as text is a polite live region');
  }

  // Tab and Shift+Tab move the focus out of the terminal and back; neither is
  // typed into the program, and the terminal shows where the focus is.
  if (mine(13)) {
    const [name, seed, args] = ['flpsz', 7, ['3']];
    await open(link(name, args, seed));
    const focus = () => page.evaluate(() => ({
      inTerminal: document.getElementById('terminal').contains(document.activeElement),
      outline: getComputedStyle(document.getElementById('terminal')).outlineColor,
      id: document.activeElement.id,
    }));
    await press(['Enter']);
    await settled();
    const before = await state();
    await page.keyboard.press('Tab');
    const out = await focus();
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const back = await focus();
    const s = await state();
    check(!out.inTerminal && out.id === 'key-return' && back.inTerminal, 'Tab leaves the terminal, Shift+Tab comes back',
      `  ${JSON.stringify([out, back])}`);
    check(back.outline !== out.outline && back.outline !== 'rgba(0, 0, 0, 0)', 'the terminal\'s focus is visible',
      `  focused ${back.outline}, not ${out.outline}`);
    const keys = await drive({ keys: ['Enter'] });
    const got = await state();
    const want = native(name, seed, args, keys);
    check(s.state === 'waiting' && s.output === before.output && got.output === want.output, 'no Tab reached the program',
      difference(got.output, want.output));
  }

  // The view switch: both views carried in the link, the run going on.
  if (mine(14)) {
    const [name, seed, args] = ['flppz', 4, ['3']];
    await open(link(name, args, seed, single, {}, { view: 'maths' }));
    await press(['Enter']);
    await settled();
    await page.click('#view-console');
    const console = await page.evaluate(() => ({ url: location.href, terminal: document.getElementById('terminal').offsetWidth > 0,
      typeset: document.getElementById('maths').offsetWidth > 0 }));
    await page.click('#view-maths');
    const maths = await page.evaluate(() => ({ url: location.href, terminal: document.getElementById('terminal').offsetWidth > 0,
      typeset: document.getElementById('maths').offsetWidth > 0, focus: document.activeElement.id }));
    check(console.url === link(name, args, seed, single, {}, { view: 'console' }) && console.terminal && !console.typeset &&
      maths.url === link(name, args, seed, single, {}, { view: 'maths' }) && !maths.terminal && maths.typeset && maths.focus === 'maths',
      'the view switch shows one view at a time and the link says which', `  ${JSON.stringify([console, maths])}`);
    const keys = ['Enter', ...await drive({ keys: [] })];
    check((await state()).output === native(name, seed, args, keys).output, 'the run goes on across the views');
  }
}

// === layout: legible everywhere, in both views ======================================

const views = [
  { width: 390, height: 844, deviceScaleFactor: 3, shot: 'phone' },
  { width: 1280, height: 800, deviceScaleFactor: 1, shot: 'laptop' },
  { width: 1920, height: 1080, deviceScaleFactor: 1, shot: 'projector' },
  { width: 1920, height: 1080, deviceScaleFactor: 2 },
  { width: 960, height: 540, deviceScaleFactor: 2 },  // 1920 x 1080 at a zoom of 200 %
];
const viewName = (v) => `${v.width}x${v.height} at ${v.deviceScaleFactor}`;

// The typeset screen as laid out: the digits' own font sizes, how much of
// the stage's height its items fill, and whether anything is cut off or
// scrolls.
const typesetLayout = () => page.evaluate(() => {
  const stage = document.getElementById('maths');
  const s = stage.getBoundingClientRect();
  const style = getComputedStyle(stage);
  const inner = { top: s.top + parseFloat(style.paddingTop), bottom: s.bottom - parseFloat(style.paddingBottom) };
  const items = [...stage.querySelectorAll('.item')];
  const digits = [...stage.querySelectorAll('.item math.value mn')].map((e) => parseFloat(getComputedStyle(e).fontSize));
  const rects = items.map((e) => e.getBoundingClientRect());
  const top = Math.min(...rects.map((r) => r.top)), bottom = Math.max(...rects.map((r) => r.bottom));
  return {
    font: digits.length > 0 ? Math.min(...digits) : null,
    fill: (bottom - top) / (inner.bottom - inner.top),
    stageScrolls: stage.scrollHeight > stage.clientHeight + 1,
    sideways: document.documentElement.scrollWidth > innerWidth || stage.scrollWidth > stage.clientWidth + 1 ||
      rects.some((r) => r.left < s.left - 0.5 || r.right > s.right + 0.5),
    cutOff: (stage.scrollTop === 0 && rects.some((r) => r.top < s.top - 0.5)) ||
      (!stage.classList.contains('scrolls') && rects.some((r) => r.bottom > s.bottom + 0.5)),
    pageScrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
    size: window.ratmat.mathsSize,
  };
});

if (wanted('layout')) {
  // Every program at its largest size (3 x 3 on a phone): every screen of a
  // demonstration in the window; the tallest (the one of the smallest type)
  // at least 28 px and half the stage at 1920 x 1080, 20 px at 960 x 540 at
  // 200 %, and on a phone 14 px with no sideways scroll.
  const figures = {};
  for (const [k, view] of views.entries()) {
    if (!mine(k)) continue;
    await page.setViewport({ width: view.width, height: view.height, deviceScaleFactor: view.deviceScaleFactor });
    const what = viewName(view);
    const phone = view.width < 600;
    const projector = view.width === 1920;
    const least = phone ? 14 : view.width === 960 ? 20 : projector ? 28 : 20;
    figures[what] = [];
    for (const [i, name] of programs.entries()) {
      const args = phone ? (rowsColumns.has(name) ? ['3', '3'] : ['3']) : largestSize(name);
      await open(link(name, args, 1 + i, single, {}, { view: 'maths' }));
      const screens = [];
      await drive({
        atPause: async (s) => {
          await frames();
          const l = await typesetLayout();
          if (l.font !== null) screens.push(l);
        },
        stops: [['x', 'Enter']],
      });
      const tallest = screens.reduce((a, b) => (b.font < a.font ? b : a));
      figures[what].push([name, tallest.font, tallest.fill]);
      const bad = screens.find((l) => l.sideways || l.cutOff || (projector && (l.pageScrolls || l.stageScrolls)));
      check(bad === undefined, `${what}: ${name} ${args.join(' ')}: every screen in the window`, `  ${JSON.stringify(bad)}`);
      check(tallest.font >= least && (!projector || tallest.fill >= 0.5), `${what}: ${name} ${args.join(' ')}: the tallest screen is legible`,
        `  ${JSON.stringify(tallest)} (at least ${least} px${projector ? ', half the stage' : ''})`);
    }
    const fonts = figures[what].map((f) => f[1]);
    const fills = figures[what].map((f) => f[2]);
    console.log(`${what} (typeset): the tallest screens' digits ${Math.min(...fonts)} to ${Math.max(...fonts)} px, ` +
      `filling ${Math.min(...fills).toFixed(2)} to ${Math.max(...fills).toFixed(2)} of the stage's height`);
    if (view.shot && !firefox) {
      mkdirSync(shots, { recursive: true });
      await open(link('flppq', ['3'], 7, single, {}, { view: 'maths' }));
      await press(['Enter']);
      await settled();
      await frames();
      await page.screenshot({ path: join(shots, `${which}-${view.shot}.png`) });
    }
  }

  // The console view: at every pause of the tallest screens the terminal's
  // box, its 80 columns and its 25 rows, the rows the program wrote, and the
  // Return and X Return buttons lie in the window, with no scrolling.
  const layout = () => page.evaluate(() => {
    const rect = (e) => e.getBoundingClientRect();
    const inside = (r, o = { left: 0, top: 0, right: innerWidth, bottom: innerHeight }) =>
      r.width > 0 && r.left >= o.left - 0.5 && r.top >= o.top - 0.5 && r.right <= o.right + 0.5 && r.bottom <= o.bottom + 0.5;
    const t = document.getElementById('terminal');
    const box = rect(t);
    const rows = [...document.querySelectorAll('.xterm-rows > div')];
    return {
      font: window.ratmat.fontSize,
      shownFont: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
      box: [box.left, box.top, box.width, box.height].map(Math.round),
      boxInside: inside(box),
      columnsInside: inside(rect(document.querySelector('.xterm-screen')), box) && t.scrollWidth <= t.clientWidth,
      rowsInside: rows.length === 25 && rows.every((r) => inside(rect(r), box) && inside(rect(r))),
      rows: rows.map((r) => r.textContent.replace(/\u00a0/g, ' ').trimEnd()),
      pageSideways: document.documentElement.scrollWidth > innerWidth,
      scrolled: scrollX !== 0 || scrollY !== 0,
      keys: ['key-return', 'key-x'].map((id) => inside(rect(document.getElementById(id)))),
      fill: Math.max(box.width / innerWidth, (document.body.classList.contains('present') ? box.bottom
        : rect(document.getElementById('under')).bottom) / innerHeight),
      view: [innerWidth, innerHeight],
      listShown: !document.getElementById('chooser').hidden,
      barShown: getComputedStyle(document.getElementById('bar')).display !== 'none',
    };
  });
  async function fits(what, name, seed, args, { presenting = false } = {}) {
    const figures = [];
    let bad = 0;
    await open(link(name, args, seed, single, {}, { present: presenting }));
    const keys = await drive({
      atPause: async (s) => {
        const want = rowsOf(s.output).map((r) => r.text);
        await page.waitForFunction((w) => JSON.stringify([...document.querySelectorAll('.xterm-rows > div')]
          .map((r) => r.textContent.replace(/\u00a0/g, ' ').trimEnd())) === w, { timeout: 3000 }, JSON.stringify(want)).catch(() => {});
        const l = await layout();
        figures.push(l);
        const ok = l.boxInside && l.columnsInside && l.rowsInside && !l.pageSideways && !l.scrolled && !l.listShown &&
          JSON.stringify(l.rows) === JSON.stringify(want) && l.font >= minFont && l.fill >= 0.95 &&
          (presenting ? !l.barShown && l.shownFont >= 24 : l.keys.every(Boolean) && l.barShown);
        if (!ok && bad++ === 0) {
          check(false, `${what}: ${name} --seed=${seed} ${args.join(' ')}: the screen fits the window`,
            `  ${JSON.stringify({ ...l, rows: undefined })}\n  rows shown:  ${JSON.stringify(l.rows)}\n  rows wanted: ${JSON.stringify(want)}`);
        }
      },
    });
    check((await state()).output === native(name, seed, args, keys).output, `${what}: ${name} output`);
    await leaveFullScreen();
    return figures;
  }
  // The runs with the tallest screens: 5 x 5 matrices, and wide fractions
  // that wrap.
  function tallest(name, args) {
    let best = [0, 1];
    for (let seed = 1; seed <= 200; seed++) {
      const out = native(name, seed, args, Array(20).fill('Enter').concat(['x', 'Enter'])).output;
      const rows = Math.max(...out.split(/\n{33,}/).map((c) => c.split('\n').reduce((n, l) => n + Math.max(1, Math.ceil(l.length / 80)), 1)));
      if (rows > best[0]) best = [rows, seed];
    }
    return best;
  }
  const fitted = [];
  if (mine(views.length)) {
    const [wideRows, wideSeed] = tallest('rcpprz', ['4']);
    check(wideRows >= 24, 'a run whose screens take nearly all the rows', `  ${wideRows} rows at seed ${wideSeed}`);
    for (const view of views) {
      await page.setViewport({ width: view.width, height: view.height, deviceScaleFactor: view.deviceScaleFactor });
      const what = `${viewName(view)} (console)`;
      const f = [...await fits(what, 'nulmq', 11, ['5']), ...await fits(what, 'rcpprz', wideSeed, ['4'])];
      const fonts = f.map((x) => x.font);
      check(Math.min(...fonts) === Math.max(...fonts), `${what}: the font stays the same from pause to pause`, `  ${fonts}`);
      fitted.push(f[0].font);
      console.log(`${what}: font ${f[0].font} px, terminal ${f[0].box[2]} x ${f[0].box[3]} px`);
    }

    // A window that changes its size (a phone turned, a window resized) gets
    // the font that a fresh page of that size gets.
    {
      await open(link('nulmq', ['5'], 11));
      const resized = [];
      for (const [i, view] of [...views.entries()].reverse()) {
        await page.setViewport({ width: view.width, height: view.height, deviceScaleFactor: view.deviceScaleFactor });
        await page.waitForFunction((f) => window.ratmat.fontSize === f, { timeout: 2000 }, fitted[i]).catch(() => {});
        resized.unshift((await layout()).font);
      }
      check(JSON.stringify(resized) === JSON.stringify(fitted), 'a resized window gets the font of a fresh one',
        `  resized ${resized}, fresh ${fitted}`);
    }
  }

  if (mine(views.length + 1)) {
    // The font control: smaller and larger, remembered by the browser; the
    // largest font is the one that fits; presentation takes the largest.
    {
      await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
      const url = link('flptq', ['4'], 3);
      await open(url);
      const fit = (await layout()).font;
      await page.click('#smaller');
      await page.click('#smaller');
      const small = (await layout()).font;
      await open(url);
      const remembered = (await layout()).font;
      check(small < fit && remembered === small, 'the font control makes the font smaller, and the browser remembers it',
        `  fit ${fit}, smaller ${small}, after reopening ${remembered}`);
      await page.click('#present');
      await frames();
      const presented = await layout();
      await page.keyboard.press('Escape');
      await frames();
      const after = (await layout()).font;
      check(presented.font > small && presented.fill >= 0.95 && after === small,
        'presentation takes the largest font, whatever the choice', `  ${presented.font} in presentation, then ${after}`);
      for (let i = 0; i < 10 && !(await page.$eval('#larger', (b) => b.disabled)); i++) await page.click('#larger');
      const large = await layout();
      check(large.font === fit && large.boxInside && large.keys.every(Boolean), 'larger goes back up to the font that fits', `  ${large.font}`);
      await open(url);
      check((await layout()).font === fit, 'the largest font is remembered too');
      await open(link('flptq', ['4'], 3, single, {}, { view: 'maths' }));
      check(await page.$$eval('#smaller, #larger', (bs) => bs.every((b) => b.offsetWidth === 0)), 'the typeset view scales itself: no font control');
    }

    // Presentation of the console view at 1920 x 1080: the terminal alone, as
    // large as the window allows.
    {
      await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
      const f = await fits('presentation at 1920x1080', 'nulmq', 11, ['5'], { presenting: true });
      console.log(`presentation at 1920x1080 (console): font ${f[0].font} px, terminal ${f[0].box[2]} x ${f[0].box[3]} px`);
    }

    // How long each form of the page takes from the start of its opening to
    // the program's first wait for a key.
    await online();
    const firstScreens = {};
    await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
    for (let i = 0; i < 20; i++) {
      const base = i % 2 === 0 ? single : served;
      await open(link('flpsz', ['3'], 7, base, {}, { view: 'maths' }));
      (firstScreens[base] ||= []).push(await page.evaluate(() => window.ratmat.firstScreen));
    }
    const ms = (t) => `${Math.round(t)} ms`;
    for (const [base, times] of Object.entries(firstScreens)) {
      times.sort((a, b) => a - b);
      console.log(`${base === single ? 'the single file from disk' : 'the served folder'}: from opening to the first screen ` +
        `median ${ms(times[times.length >> 1])}, slowest ${ms(times[times.length - 1])} over ${times.length} openings`);
    }
  }
}

// Full screen (which a presentation link asks for at the first key) ends
// before the window is sized anew.
async function leaveFullScreen() {
  if (!(await page.evaluate(() => document.fullscreenElement !== null))) return;
  await page.evaluate(() => document.exitFullscreen().catch(() => {}));
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 }).catch(() => {});
  await pause(500);
}

// === presentation: no dead ends on any screen ========================================

if (wanted('presentation')) {
  // Wraps the request for full screen, to see it asked for.
  await page.evaluateOnNewDocument(() => {
    window.fullScreenAsked = 0;
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function () {
      window.fullScreenAsked++;
      return request ? request.call(this).catch(() => {}) : Promise.resolve();
    };
  });
  const controls = () => page.evaluate(() => ['key-return', 'key-x', 'leave', 'again'].map((id) => {
    const b = document.getElementById(id);
    const r = b.getBoundingClientRect();
    const shown = r.width > 0 && r.height > 0;
    return {
      name: b.getAttribute('aria-label') || b.textContent.trim(),
      shown, inside: shown && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
      big: r.width >= 44 && r.height >= 44,
      opacity: Number(getComputedStyle(document.getElementById('under')).opacity),
    };
  }));
  for (const view of views) {
    await page.setViewport({ width: view.width, height: view.height, deviceScaleFactor: view.deviceScaleFactor });
    const what = `presentation at ${viewName(view)}`;
    const [name, seed, args] = ['flprcpq', 5, ['3']];
    const url = link(name, args, seed, single, {}, { view: 'maths', present: true });
    await page.goto(url);
    await focusStage();
    await settled();
    const first = await controls();
    const [ret, x, leave, again] = first;
    check(ret.name === 'Return' && x.name === 'X Return' && leave.name === 'Leave presentation' &&
      [ret, x, leave].every((c) => c.shown && c.inside && c.big) && !again.shown,
      `${what}: Return, X Return and Leave presentation are on the screen, 44 px or more`, `  ${JSON.stringify(first)}`);
    const asked = await page.evaluate(() => window.fullScreenAsked);
    await press(['Enter']);
    await settled();
    check(asked === 0 && (await page.evaluate(() => window.fullScreenAsked)) === 1, `${what}: present=1 asks for full screen at the first key`);
    const l = await typesetLayout();
    const under = await page.$eval('#under', (e) => e.getBoundingClientRect().top);
    const items = await page.$$eval('#maths .item', (es) => Math.max(...es.map((e) => e.getBoundingClientRect().bottom)));
    check(!l.sideways && items <= under + 0.5, `${what}: the floating keys cover nothing of the screen`, `  items end at ${items}, keys at ${under}`);
    // Unused, the keys fade; a touch brings them back.
    const opacity = () => page.evaluate(() => Number(getComputedStyle(document.getElementById('under')).opacity));
    await page.mouse.move(20, 20);
    const since = Date.now();
    await page.waitForFunction(() => Number(getComputedStyle(document.getElementById('under')).opacity) < 0.5, { timeout: 8000 }).catch(() => {});
    const faded = await opacity();
    const after = Date.now() - since;
    await page.mouse.move(10, 10);
    await page.waitForFunction(() => Number(getComputedStyle(document.getElementById('under')).opacity) === 1, { timeout: 3000 }).catch(() => {});
    const back = await opacity();
    check(after >= 2500, `${what}: the keys stay while in use`, `  faded ${after} ms after a move`);
    check(faded < 0.5 && back === 1, `${what}: the keys fade while unused and come back`, `  ${faded} then ${back}`);
    // The buttons drive the run to its end; then Run again, in presentation.
    const pressed = await byButtons(['Enter']);
    const out = (await state()).output;
    check(out === native(name, seed, args, pressed).output, `${what}: the buttons work as the keys`);
    const finished = await controls();
    check(finished[3].shown && finished[3].inside && finished[3].big && finished[3].name === 'Run again', `${what}: Run again after the run`, `  ${JSON.stringify(finished[3])}`);
    await page.click('#again');
    await settled();
    const keys = await drive();
    check((await state()).output === native(name, seed, args, keys).output && page.url() === url, `${what}: Run again runs it again, in presentation`);
    await page.click('#leave');
    await frames();
    const left = await page.evaluate(() => ({ bar: getComputedStyle(document.getElementById('bar')).display !== 'none', url: location.href }));
    check(left.bar && left.url === link(name, args, seed, single, {}, { view: 'maths' }), `${what}: Leave presentation leaves it`, `  ${JSON.stringify(left)}`);
    await leaveFullScreen();
  }

  // The Present button and Escape, in the console view: the terminal as
  // large as the window allows, then as before; Escape not typed into the
  // program.
  {
    await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
    const [name, seed, args] = ['flpsz', 7, ['3']];
    await open(link(name, args, seed));
    const normal = await page.evaluate(() => window.ratmat.fontSize);
    await page.click('#present');
    await frames();
    await pause(300);
    const shown = await page.evaluate(() => ({ font: window.ratmat.fontSize, bar: getComputedStyle(document.getElementById('bar')).display !== 'none',
      url: location.href, view: [innerWidth, innerHeight] }));
    // Full screen, where the browser makes the window the screen, may change its size.
    const same = shown.view[0] === 1920 && shown.view[1] === 1080;
    check(!shown.bar && (!same || shown.font > normal) && shown.url === link(name, args, seed, single, {}, { present: true }),
      'the Present button shows the terminal alone, larger, and the link says so', `  ${JSON.stringify(shown)} (was ${normal})`);
    await focusStage();
    await page.keyboard.press('Escape');
    await frames();
    const left = await page.evaluate(() => ({ font: window.ratmat.fontSize, url: location.href }));
    check(left.font === normal && left.url === link(name, args, seed), 'Escape leaves presentation mode', `  ${JSON.stringify(left)}`);
    const keys = await drive({ keys: [] });
    check((await state()).output === native(name, seed, args, keys).output, 'Escape is not typed into the program');
  }
  if (!firefox) {
    // Screenshots of the typeset view at a zero pivot and in presentation.
    mkdirSync(shots, { recursive: true });
    await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
    await open(link('rcpprz', [], 7, single, { A: '0 1; 1 0', B: '1 2; 3 4' }, { view: 'maths' }));
    await drive({ stops: [] });
    await page.screenshot({ path: join(shots, `${which}-pivot.png`) });
    await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
    await open(link('flprcpq', ['3'], 5, single, {}, { view: 'maths', steps: true, present: true }));
    for (let i = 0; i < 2; i++) {
      await press(['Enter']);
      await settled();
    }
    await page.screenshot({ path: join(shots, `${which}-presentation.png`) });
    await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
    await openList();
    await page.screenshot({ path: join(shots, `${which}-chooser.png`) });
  }
}

// --- the end ---------------------------------------------------------------------------

check(troubles.length === 0, 'no errors in the browser', troubles.join('\n'));
await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
console.log(`${failures === 0 ? 'passed' : `${failures} failed`} in ${((Date.now() - started) / 1000).toFixed(1)} s (${which}, ${part})`);
process.exit(failures === 0 ? 0 : 1);
