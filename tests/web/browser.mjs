// The web page in a headless browser, driven by real key presses: every
// program's output must equal the console program's for the same --seed,
// arguments and keys, byte for byte, in the single file opened from disk and
// in the served folder; the teacher's own values in the fields and in the
// link; the handouts the page downloads, byte for byte those of the console
// programs; the layout at the sizes of a phone, a laptop and a projector;
// presentation mode, the font control, the keyboard and the screen as text.
//
// usage: node browser.mjs SITE_DIR NATIVE_BIN_DIR NODE_MODULES_DIR SHOTS_DIR [chromium|firefox]
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, bin, modules, shots, which = 'chromium'] = process.argv.slice(2);
const firefox = which === 'firefox';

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
const native = (name, seed, args, keys) => console_(name, [`--seed=${seed}`, ...args], keys);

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

// The teacher's own values, as the fields hold them, by name (k the scalar).
// On a command line: --scalar, then --matrix NAME=ROWS in the inputs' order.
function valueWords(values = {}) {
  const { k, ...matrices } = values;
  return [...(k !== undefined ? [`--scalar=${k}`] : []), ...Object.entries(matrices).map(([n, rows]) => `--matrix=${n}=${rows}`)];
}

function link(name, args, seed, base = single, values = {}) {
  const q = new URLSearchParams({ program: name });
  if (args.length > 0) q.set('args', args.join(' '));
  if (seed !== null) q.set('seed', seed);
  for (const w of valueWords(values)) q.append(w.slice(2, w.indexOf('=')), w.slice(w.indexOf('=') + 1));
  return `${base}?${q}`;
}

// Opens a link and waits for its first screen.
async function open(url) {
  await page.goto(url);
  await page.focus('.xterm-helper-textarea');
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
async function compare(name, seed, args, plan, base = single) {
  const what = `${name} --seed=${seed} ${args.join(' ')}${base === served ? ' (served)' : ''}`;
  await open(link(name, args, seed, base));
  const keys = await drive(plan);
  const got = await state();
  const want = native(name, seed, args, keys);
  check(got.state === 'ended' && got.status === want.status, `${what}: status`, `  page ${got.state} ${got.status}, console ${want.status}`);
  check(got.output === want.output, `${what}: output (keys ${JSON.stringify(keys)})`, difference(got.output, want.output));
  check(got.errors === want.errors, `${what}: standard error`, difference(got.errors, want.errors));
  check(page.url() === link(name, args, seed, base), `${what}: address bar`, `  ${page.url()}`);
  return { keys, got };
}

const started = Date.now();

// --- the single file, from disk and offline --------------------------------------

if (!firefox) await page.setOfflineMode(true);

// Every program: sizes at both limits and drawn, several seeds, Backspace at
// the first stop prompt, and two demonstrations.
const edited = { stops: [['x', 'Backspace', 'Enter'], ['x', 'Enter']] };
for (const [i, name] of programs.entries()) {
  const sizes = rowsColumns.has(name) ? [['1', '5'], ['3', '2'], []] : [['2'], ['9'], []];
  for (const [j, args] of sizes.entries()) await compare(name, 1 + 97 * i + 13 * j, args, edited);
  await compare(name, 4294967295, ['0'], { help: ['a', 'b', 'Backspace', 'Enter'] });
}

// The failure path: a zero pivot ends the program with status 1. The page
// says why under the terminal, and Run again draws other matrices.
const pivots = [];
for (const name of ['flprcpz', 'rcpprq']) {
  for (let seed = 1; seed <= 300; seed++) {
    if (native(name, seed, ['3'], Array(60).fill('Enter')).status === 1) {
      pivots.push([name, seed]);
      break;
    }
  }
}
check(pivots.length === 2, 'a seed with a zero pivot', `  found ${JSON.stringify(pivots)}`);
for (const [name, seed] of pivots) {
  const { got } = await compare(name, seed, ['3'], { stops: [] });
  check(got.status === 1, `${name} --seed=${seed} 3: the zero pivot ends the run with status 1`);
  const said = await statusText();
  check(/needs a row exchange, which the method shown here does not make; Run again draws another\./.test(said),
    `${name} --seed=${seed} 3: the zero pivot is explained`, `  ${said}`);
  await handouts(`${name} --seed=${seed} 3, stopped at the zero pivot`, name, seed, ['3'], {}, got.output.split(stopPrompt).length);
  await page.click('#status button');
  await settled();
  const again = new URL(page.url()).searchParams.get('seed');
  const keys = await drive();
  const next = await state();
  const want = native(name, again, ['3'], keys);
  check(again !== String(seed) && next.output !== got.output && next.output === want.output && next.status === want.status,
    `${name} --seed=${seed} 3: Run again after the zero pivot draws another`, `  seed ${again}\n${difference(next.output, want.output)}`);
}

// --- the teacher's own values and the handouts -----------------------------------------

// Opens the page without a demonstration: the list of the programs.
async function openList(base = single) {
  await page.goto(base);
  await page.waitForFunction(() => window.ratmat.programs.length > 0, { timeout: 20000 });
}

// Fills the form as a teacher does: the program, the size, the seed and the
// fields of its own values (typed; the others left empty), then Run.
async function fillAndRun(name, { args = [], seed = '', values = {} } = {}) {
  if (await page.$eval('#chooser', (e) => e.hidden)) await page.click('#choose');
  await page.click(`input[value=${name}]`);
  const shown = await page.$$eval('#values label:not([hidden]) input', (es) => es.map((e) => e.name.slice('value-'.length)));
  const { k, ...matrices } = values;
  const want = [...Object.keys(matrices), ...(k !== undefined ? ['k'] : [])];
  for (const n of shown) {
    await page.$eval(`input[name="value-${n}"]`, (e) => { e.value = ''; });
    if (values[n] !== undefined) await page.type(`input[name="value-${n}"]`, values[n]);
  }
  check(want.every((n) => shown.includes(n)), `${name}: fields for ${want.join(', ')}`, `  shown: ${shown}`);
  for (const [id, text] of [['args', args.join(' ')], ['seed', String(seed)]]) {
    await page.$eval(`#${id}`, (e) => { e.value = ''; });
    if (text !== '') await page.type(`#${id}`, text);
  }
  await page.click('#run');
  await page.focus('.xterm-helper-textarea');
  await settled();
}

const offered = () => page.$$eval('#handout a', (as) => as.map((a) => a.hasAttribute('href') && a.getAttribute('aria-disabled') === 'false'));

// Clicks a Handout link and returns the bytes of the file it downloads.
async function download(format, file) {
  const path = join(downloads, file);
  rmSync(path, { force: true });
  await page.click(`#handout-${format}`);
  let size = -1;
  for (let i = 0; i < 100; i++) {
    await new Promise((r) => setTimeout(r, 50));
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
async function handouts(what, name, seed, args, values, count, formats = ['text', 'markdown', 'latex']) {
  for (const format of formats) {
    const words = [`--seed=${seed}`, ...valueWords(values), `--handout=${format}`, `--count=${count}`, ...args];
    const want = console_(name, words, []);
    const ext = { text: 'txt', markdown: 'md', latex: 'tex' }[format];
    const got = await download(format, `${name}-seed${seed}.${ext}`);
    check(got !== null && got === want.output && want.output !== '', `${what}: the ${format} handout, as ${name} ${words.join(' ')}`,
      got === null ? '  nothing downloaded' : difference(got, want.output));
  }
}

// Runs in the form with the teacher's values: the terminal shows what the
// console program shows with --matrix and --scalar and the same keys; the
// link carries the values, and opening it runs the same; the handouts.
for (const [name, seed, args, values, count] of [
  ['rcpprz', 7, [], { A: '2 1; 1 1', B: '1 2; 3 4' }, 1],
  ['flpkq', 5, [], { k: '4/6', A: '1/2 -3; 0 5/4' }, 1],
  ['flpkz', 9, ['3'], { k: '-3' }, 2],
  ['nulaq', 12, [], { A: '1/2 3 -4/6; 0 1 2' }, 1],
  ['flptz', 3, ['3'], { m: '1 2 3; 4 5 6; 7 8 10' }, 1],
  ['flpsq', 21, [], { A: ' 1  -2/3 ;4 5', B: '0 0; 0 0' }, 1],
]) {
  const what = `${name} ${valueWords(values).join(' ')}`;
  await openList();
  check((await offered()).every((o) => !o), 'no handout before a demonstration');
  await fillAndRun(name, { args, seed, values });
  check((await offered()).every(Boolean), `${what}: the handouts are offered during the run`);
  const keys = await drive();
  const got = await state();
  const want = console_(name, [`--seed=${seed}`, ...valueWords(values), ...args], keys);
  check(got.status === 0 && want.status === 0 && got.output === want.output && got.errors === want.errors,
    `${what}: the fields run as the command line`, `  status ${got.status} (${want.status})\n${difference(got.output, want.output)}`);
  const url = link(name, args, seed, single, values);
  check(page.url() === url, `${what}: the link carries the values`, `  ${page.url()}\n  ${url}`);
  await handouts(what, name, seed, args, values, count);

  await open(url);
  const fieldsShown = await page.$$eval('#values label:not([hidden]) input', (es) => Object.fromEntries(es.map((e) => [e.name.slice('value-'.length), e.value])));
  const again = await drive();
  check(JSON.stringify(again) === JSON.stringify(keys) && (await state()).output === got.output && page.url() === url,
    `${what}: the link runs the same`, difference((await state()).output, got.output));
  check(Object.entries(values).every(([n, v]) => fieldsShown[n] === v), `${what}: the link fills the fields`, `  ${JSON.stringify(fieldsShown)}`);
}

// A handout during the run: the demonstrations begun so far, the one on the
// screen the last.
{
  const [name, seed, args] = ['nulmq', 40, []];
  await open(link(name, args, seed));
  const keys = [];
  for (let s = await state(); !s.output.endsWith(stopPrompt); s = await state()) {
    keys.push('Enter');
    await press(['Enter']);
    await settled();
  }
  await handouts(`${name} at its first stop prompt`, name, seed, args, {}, 1, ['text']);
  await press(['Enter']);
  await settled();
  await handouts(`${name} in its second demonstration`, name, seed, args, {}, 2, ['markdown']);
}

// Bad values: the program's own usage message in the terminal, exit status
// 2 and nothing run, as on the command line; the link still says what was
// asked, and there is no handout.
for (const [name, values, args] of [
  ['flpsz', { A: '1/2 3; 1 1', B: '1 2; 3 4' }, []],
  ['rcpprz', { A: '2 1; 1 1' }, []],
  ['flpsq', { A: '1 2; 3 4', B: '1 2 3; 4 5 6' }, []],
  ['flpkq', { k: '1/0' }, []],
  ['nulmz', { A: '1 2; 3' }, []],
  ['flptz', { m: '9007199254740992 1; 1 1' }, []],
  ['nulaz', { A: '1 2 x' }, []],
  ['flpdz', { A: '1 2; 3 4', B: '5 6; 7 8' }, ['3']],
]) {
  const what = `${name} ${valueWords(values).join(' ')} ${args.join(' ')}`;
  await openList();
  await fillAndRun(name, { args, seed: 4, values });
  await ended();
  const got = await state();
  const want = console_(name, ['--seed=4', ...valueWords(values), ...args], []);
  check(want.status === 2 && got.status === 2 && got.output === '' && want.output === '' && got.errors === want.errors,
    `${what}: the usage error of the command line, and nothing runs`, `  status ${got.status}\n${difference(got.errors, want.errors)}`);
  const line = want.errors.split('\n')[0];
  const shown = await page.waitForFunction((l) => document.querySelector('.xterm-rows').textContent.replace(/\u00a0/g, ' ').includes(l),
    { timeout: 5000 }, line).then(() => true, () => false);
  check(shown && /did not start: exit status 2/.test(await statusText()), `${what}: the message is shown`, `  ${line}`);
  check(page.url() === link(name, args, 4, single, values), `${what}: the link carries the values`, `  ${page.url()}`);
  check((await offered()).every((o) => !o), `${what}: no handout`);
}

// A zero pivot in a given matrix: status 1 after the whole screen, and the
// status line does not offer another draw, which would stop the same way;
// the handouts hold the demonstration up to the stop, with status 1 too.
{
  const [name, seed, values] = ['flprcpz', 2, { m: '0 1; 1 0' }];
  await openList();
  await fillAndRun(name, { seed, values });
  const keys = await drive({ stops: [] });
  const got = await state();
  const want = console_(name, [`--seed=${seed}`, ...valueWords(values)], keys);
  check(got.status === 1 && got.output === want.output && want.status === 1, `${name} ${valueWords(values)}: the zero pivot`,
    difference(got.output, want.output));
  const said = await statusText();
  check(/needs a row exchange/.test(said) && !/Run again/.test(said), `${name} ${valueWords(values)}: the zero pivot of a given matrix is explained`, `  ${said}`);
  check((await offered()).every(Boolean), `${name} ${valueWords(values)}: the handouts are offered after the zero pivot`);
  for (const format of ['text', 'markdown', 'latex'])
    check(console_(name, [`--seed=${seed}`, ...valueWords(values), `--handout=${format}`], []).status === 1, `${name} handout ${format}: status 1`);
  await handouts(`${name} ${valueWords(values)}`, name, seed, [], values, 1);
  await page.click('#status button');
  const focused = await page.evaluate(() => !document.getElementById('chooser').hidden && document.activeElement.name);
  check(focused === 'value-m', `${name}: the zero pivot's button opens the fields`, `  ${focused}`);
}

// The folder's page opened from disk, where the browser refuses to fetch
// the module, says to open the single file.
if (!firefox) {
  const before = troubles.length;
  await page.goto(pathToFileURL(join(site, 'index.html')).href + '?program=flpsz&seed=1');
  const said = await page.waitForFunction(() => document.getElementById('status').textContent.includes('ratmat.html'), { timeout: 20000 })
    .then(() => statusText(), () => statusText());
  check(/Open ratmat\.html instead/.test(said), 'index.html from disk names ratmat.html', `  ${said}`);
  await frames();
  troubles.length = before;
  await page.setOfflineMode(false);
}

// --- the served folder -------------------------------------------------------------

// Type-ahead: the whole run typed while the module is still loading.
{
  const [name, seed, args] = ['flpkq', 31, ['3']];
  const { keys } = await compare(name, seed, args, {}, served);
  holdWasm = 700;
  await page.goto(link(name, args, seed, served));
  await page.focus('.xterm-helper-textarea');
  await press(keys);
  const before = await state();
  check(before.state === 'running' && before.output === '', 'type-ahead: typed before the program started', `  ${before.state}`);
  await ended();
  const got = await state();
  const want = native(name, seed, args, keys);
  check(got.output === want.output && got.status === 0, 'type-ahead: output', difference(got.output, want.output));
}

// The end of a run, Run again, the list folded away and back, the form, the
// buttons for tablets and Ctrl-D.
{
  await open(link('nulsq', ['2', '3'], 8, served));
  check(await page.$eval('#chooser', (e) => e.hidden), 'the list of programs is folded while a demonstration runs');
  const keys = await drive();
  const first = await state();
  const said = await statusText();
  check(/ended with exit status 0/.test(said), 'the end of a run is shown', `  ${said}`);
  check(await page.$$eval('#keys button', (bs) => bs.every((b) => b.disabled)), 'Return and X Return rest once the run has ended');
  await page.click('#status button');
  await settled();
  await drive();
  check((await state()).output === first.output, 'Run again repeats the run');
  check(keys.length > 0 && page.url() === link('nulsq', ['2', '3'], 8, served), 'Run again keeps the link', `  ${page.url()}`);

  await page.click('#choose');
  const unfolded = await page.evaluate(() => !document.getElementById('chooser').hidden &&
    document.getElementById('choose').getAttribute('aria-expanded') === 'true' &&
    document.activeElement.name === 'program');
  check(unfolded, 'the Programs button brings the list back, focus on it');
  await page.click('input[value=nulaq]');
  await page.$eval('#args', (e) => { e.value = '2 3'; });
  await page.$eval('#seed', (e) => { e.value = '5'; });
  await page.click('#run');
  await settled();
  check(await page.$eval('#chooser', (e) => e.hidden), 'Run folds the list away');
  const pressed = [];
  for (let s = await state(); !s.output.endsWith(stopPrompt); s = await state()) {
    await page.click('#key-return');
    pressed.push('Enter');
    await settled();
  }
  await page.click('#key-x');
  pressed.push('X', 'Enter');
  await ended();
  const got = await state();
  const want = native('nulaq', 5, ['2', '3'], pressed);
  check(got.output === want.output && got.status === 0, 'the form and the buttons', difference(got.output, want.output));
  check(page.url() === link('nulaq', ['2', '3'], 5, served), 'the form sets the link', `  ${page.url()}`);

  await open(link('nulmz', ['4'], 77, served));
  const atEnd = await drive({ stops: [['Enter'], ['Ctrl-D']] });
  const eof = await state();
  const atEof = native('nulmz', 77, ['4'], atEnd);
  check(eof.output === atEof.output && eof.status === 0, 'Ctrl-D ends the input', difference(eof.output, atEof.output));
}

// The served folder: given values from the link, and the handouts.
{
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
{
  const before = Math.floor(Date.now() / 1000);
  await open(link('flptz', ['2'], null));
  const after = Math.floor(Date.now() / 1000);
  const seed = Number(new URL(page.url()).searchParams.get('seed'));
  check(seed >= before && seed <= after, 'a run without a seed takes the clock', `  ${page.url()}`);
  const keys = await drive();
  const got = await state();
  check(got.output === native('flptz', seed, ['2'], keys).output, 'the clock-seeded run as the link repeats it');
}

// What the terminal shows, as text.
const terminalText = () => page.$eval('.xterm-rows', (e) => e.textContent.replace(/\u00a0/g, ' '));

// Bad queries: the programs' own messages, and nothing runs. The terminal
// shows the message; in place of its hint to type --help, the page names its
// Help button, which shows the program's --help.
for (const [query, name, words] of [
  ['program=flpsz&args=3&seed=abc', 'flpsz', ['--seed=abc', '3']],
  ['program=nulaz&seed=1&args=--frobnicate', 'nulaz', ['--seed=1', '--frobnicate']],
  ['program=nulaz&seed=1&args=--help', 'nulaz', ['--seed=1', '--help']],
]) {
  const want = console_(name, words, []);
  await page.goto(`${served}?${query}`);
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
  check(/Help shows the sizes and options it takes/.test(said), `?${query}: the page's hint names its Help button`, `  ${said}`);
  await page.click('#status button');
  await ended();
  const help = await state();
  check(help.output === console_(name, ['--help'], []).output && help.errors === '', `?${query}: Help shows ${name} --help`);
}
{
  await page.goto(`${served}?program=nosuch&seed=1`);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 20000 });
  const s = await state();
  const said = await statusText();
  check(s.state === 'idle' && /no program named "nosuch"/.test(said), 'an unknown program runs nothing', `  ${s.state}: ${said}`);
}

// The page lists the twenty-two programs with their identities.
{
  await page.goto(served);
  await page.waitForFunction(() => window.ratmat.programs.length > 0, { timeout: 20000 });
  const listed = await page.$$eval('input[name=program]', (r) => r.map((e) => e.getAttribute('aria-label')));
  check(listed.length === programs.length && programs.every((p, i) => listed[i].startsWith(p + ' - ')),
    'the programs are listed', `  ${listed.join('\n  ')}`);
  const help = native('flpsq', 1, ['--help'], []).output;
  check(listed.some((l) => l.startsWith('flpsq - ') && help.includes(l.split(' - ')[1].split(', ')[0]) && l.endsWith('fraction entries')),
    'a program is listed with its identity and its entries');
  check(await page.$eval('#chooser', (e) => !e.hidden), 'without a demonstration the list is shown');
}

// --- the status line, Help, the keyboard and the screen as text ---------------------

// At each pause the status line says what the program waits for, and the
// screen as text holds its labels and rows; Help shows the program's --help
// and Run brings the demonstration back.
{
  const [name, seed, args] = ['rcpprq', 3, ['3']];
  await open(link(name, args, seed));
  let pauses = 0;
  const keys = await drive({
    atPause: async (s) => {
      pauses++;
      const want = screenTextOf(s.output);
      await page.waitForFunction((w) => JSON.stringify([...document.querySelectorAll('#screen > *')]
        .map((e) => `${e.tagName} ${e.textContent}`)) === w, { timeout: 3000 }, JSON.stringify(want)).catch(() => {});
      const got = await page.$$eval('#screen > *', (es) => es.map((e) => `${e.tagName} ${e.textContent}`));
      check(JSON.stringify(got) === JSON.stringify(want), `${name} pause ${pauses}: the screen as text`,
        `  page:    ${JSON.stringify(got)}\n  console: ${JSON.stringify(want)}`);
      const said = await statusText();
      const expected = s.output.endsWith(stopPrompt) ? 'Waiting for Return, or X Return to stop.' : 'Waiting for Return.';
      check(said === expected, `${name} pause ${pauses}: the status line`, `  ${said}`);
    },
  });
  check(pauses > 5 && (await state()).output === native(name, seed, args, keys).output, `${name}: the run that shows the screen as text`);
  check(await page.$eval('#screen', (e) => e.getAttribute('aria-live') === 'polite'), 'the screen as text is a polite live region');

  await open(link(name, args, seed));
  await page.click('#help');
  await ended();
  const help = await state();
  check(help.output === console_(name, ['--help'], []).output && page.url() === link(name, args, seed),
    'Help shows the program\'s --help and keeps the link', difference(help.output, console_(name, ['--help'], []).output));
  check((await offered()).every((o) => !o), 'no handout of the help');
  await page.click('#status button');
  await settled();
  const back = await drive();
  check((await state()).output === native(name, seed, args, back).output, 'Run after Help runs the demonstration again');
}

// Tab and Shift+Tab move the focus out of the terminal and back; neither is
// typed into the program, and the terminal shows where the focus is.
{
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

// --- the layout ----------------------------------------------------------------------

// Where everything is at a pause: the terminal's box, its rows, the keys.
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
    // How much of the window the terminal (with the keys under it) fills,
    // across or down, whichever is more.
    fill: Math.max(box.width / innerWidth, (document.body.classList.contains('present') ? box.bottom
      : rect(document.getElementById('under')).bottom) / innerHeight),
    view: [innerWidth, innerHeight],
    listShown: !document.getElementById('chooser').hidden,
    barShown: getComputedStyle(document.getElementById('bar')).display !== 'none',
  };
});

// At every pause of a run, the whole screen is in the window: the terminal's
// box, its 80 columns and its 25 rows, the rows the program wrote, and the
// Return and X Return buttons, with no scrolling.
async function fits(what, name, seed, args, { presenting = false } = {}) {
  const figures = [];
  let bad = 0;
  await open(link(name, args, seed) + (presenting ? '&present=1' : ''));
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
  return figures;
}

// The runs with the tallest screens: 5 x 5 matrices, and wide fractions that
// wrap.
function tallest(name, args) {
  let best = [0, 1];
  for (let seed = 1; seed <= 200; seed++) {
    const out = native(name, seed, args, Array(20).fill('Enter').concat(['x', 'Enter'])).output;
    const rows = Math.max(...out.split(/\n{33,}/).map((c) => c.split('\n').reduce((n, l) => n + Math.max(1, Math.ceil(l.length / 80)), 1)));
    if (rows > best[0]) best = [rows, seed];
  }
  return best;
}
const [wideRows, wideSeed] = tallest('rcpprz', ['4']);
check(wideRows >= 24, 'a run whose screens take nearly all the rows', `  ${wideRows} rows at seed ${wideSeed}`);

mkdirSync(shots, { recursive: true });
const sizes = [
  { width: 390, height: 844, deviceScaleFactor: 3, shot: 'phone' },
  { width: 1280, height: 800, deviceScaleFactor: 1, shot: 'laptop' },
  { width: 1920, height: 1080, deviceScaleFactor: 1, shot: 'projector' },
  { width: 1920, height: 1080, deviceScaleFactor: 2 },
  { width: 960, height: 540, deviceScaleFactor: 2 },  // 1920 x 1080 at a zoom of 200 %
];
const fitted = [];
for (const { shot, ...view } of sizes) {
  await page.setViewport(view);
  const what = `${view.width}x${view.height} at ${view.deviceScaleFactor}`;
  const figures = [...await fits(what, 'nulmq', 11, ['5']), ...await fits(what, 'rcpprz', wideSeed, ['4'])];
  const fonts = figures.map((f) => f.font);
  const [, , w, h] = figures[0].box;
  check(Math.min(...fonts) === Math.max(...fonts), `${what}: the font stays the same from pause to pause`, `  ${fonts}`);
  fitted.push(figures[0].font);
  console.log(`${what}: font ${figures[0].font} px, terminal ${w} x ${h} px`);
  if (shot && !firefox) {
    await open(link('flppq', ['4'], 7));
    while (!(await state()).output.endsWith(stopPrompt)) {
      await press(['Enter']);
      await settled();
    }
    await frames();
    await new Promise((r) => setTimeout(r, 1200));  // the terminal's scroll bar fades
    await page.screenshot({ path: join(shots, `${which}-${shot}.png`) });
  }
}

// A window that changes its size (a phone turned, a window resized) gets the
// font that a fresh page of that size gets.
{
  await open(link('nulmq', ['5'], 11));
  const resized = [];
  for (const [i, { shot, ...view }] of [...sizes.entries()].reverse()) {
    await page.setViewport(view);
    // A window that shrinks may show a scroll bar until the font follows.
    await page.waitForFunction((f) => window.ratmat.fontSize === f, { timeout: 2000 }, fitted[i]).catch(() => {});
    resized.unshift((await layout()).font);
  }
  check(JSON.stringify(resized) === JSON.stringify(fitted), 'a resized window gets the font of a fresh one',
    `  resized ${resized}, fresh ${fitted}`);
}

// Presentation mode, from the link and from its button: the terminal alone,
// its font as large as the window allows; the keys work as before; Escape
// leaves it.
{
  await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
  const figures = await fits('presentation at 1920x1080', 'nulmq', 11, ['5'], { presenting: true });
  console.log(`presentation at 1920x1080: font ${figures[0].font} px, terminal ${figures[0].box[2]} x ${figures[0].box[3]} px`);
  const [name, seed, args] = ['flpsz', 7, ['3']];
  await open(link(name, args, seed));
  const normal = (await layout()).font;
  await page.click('#present');
  await frames();
  await new Promise((r) => setTimeout(r, 300));  // full screen, where the browser makes the window the screen
  const shown = await layout();
  const same = shown.view[0] === 1920 && shown.view[1] === 1080;
  check(!shown.barShown && shown.boxInside && shown.fill >= 0.95 && (!same || shown.font > normal) &&
    page.url() === link(name, args, seed) + '&present=1',
    'the Present button shows the terminal alone, as large as the window allows, and the link says so',
    `  font ${shown.font} (was ${normal}) in ${shown.view.join(' x ')}, fill ${shown.fill}, ${page.url()}`);
  await page.focus('.xterm-helper-textarea');
  await page.keyboard.press('Escape');
  await frames();
  const left = await layout();
  check(left.barShown && left.font === normal && page.url() === link(name, args, seed), 'Escape leaves presentation mode',
    `  font ${left.font}, ${page.url()}`);
  const keys = await drive({ keys: [] });
  check((await state()).output === native(name, seed, args, keys).output, 'Escape is not typed into the program');
}

// The font control: smaller and larger, remembered by the browser; the
// largest font is the one that fits.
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
}

// How long each form of the page takes from the start of its opening to the
// program's first wait for a key.
const firstScreens = {};
await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
for (let i = 0; i < 40; i++) {
  const base = i % 2 === 0 ? single : served;
  await open(link('flpsz', ['3'], 7, base));
  (firstScreens[base] ||= []).push(await page.evaluate(() => window.ratmat.firstScreen));
}

// --- the end ---------------------------------------------------------------------------

check(troubles.length === 0, 'no errors in the browser', troubles.join('\n'));
await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });

const ms = (t) => `${Math.round(t)} ms`;
for (const [base, times] of Object.entries(firstScreens)) {
  times.sort((a, b) => a - b);
  console.log(`${base === single ? 'the single file from disk' : 'the served folder'}: from opening to the first screen ` +
    `median ${ms(times[times.length >> 1])}, slowest ${ms(times[times.length - 1])} over ${times.length} openings`);
}
console.log(`${failures === 0 ? 'passed' : `${failures} failed`} in ${((Date.now() - started) / 1000).toFixed(1)} s (${which})`);
process.exit(failures === 0 ? 0 : 1);
