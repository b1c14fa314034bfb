// The web page in headless Chromium, driven by real key presses: every
// program's output must equal the console program's for the same --seed,
// arguments and keys, byte for byte.
//
// usage: node browser.mjs SITE_DIR NATIVE_BIN_DIR NODE_MODULES_DIR
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const [site, bin, modules] = process.argv.slice(2);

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
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const programs = readFileSync(join(bin, '..', 'programs.txt'), 'utf8').split('\n').filter(Boolean);
const rowsColumns = new Set(['nulaz', 'nulaq', 'nulsz', 'nulsq', 'nulnz', 'nulnq']);
const stopPrompt = "\n Press 'X' Return to stop\n";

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

function native(name, seed, args, keys) {
  const r = spawnSync(join(bin, name), [`--seed=${seed}`, ...args], {
    input: stdinOf(keys),
    encoding: 'latin1',
    timeout: 10000,
  });
  return { output: r.stdout, errors: r.stderr, status: r.status };
}

// --- the static server --------------------------------------------------------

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

// --- the browser ---------------------------------------------------------------

const profile = mkdtempSync(join(tmpdir(), 'ratmat-chromium-'));
const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, defaultViewport: { width: 900, height: 1180 } });
const page = await browser.newPage();

const troubles = [];
page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warn') troubles.push(`console ${m.type()}: ${m.text()}`); });
page.on('pageerror', (e) => troubles.push(`page error: ${e.message}`));
page.on('requestfailed', (r) => troubles.push(`request failed: ${r.url()}`));
page.on('request', (r) => { if (!r.url().startsWith(origin) && !r.url().startsWith('data:')) troubles.push(`request elsewhere: ${r.url()}`); });
page.on('response', (r) => { if (r.status() >= 400) troubles.push(`HTTP ${r.status()}: ${r.url()}`); });

const state = () => page.evaluate(() => ({ ...window.ratmat, programs: undefined }));
const settled = () => page.waitForFunction(() => window.ratmat.state === 'waiting' || window.ratmat.state === 'ended', { timeout: 20000 });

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

function link(name, args, seed) {
  const q = new URLSearchParams({ program: name });
  if (args.length > 0) q.set('args', args.join(' '));
  if (seed !== null) q.set('seed', seed);
  return `${origin}/index.html?${q}`;
}

const firstScreens = [];

// Opens a link and waits for its first screen; notes the time from the start
// of the navigation to the program's first wait for a key.
async function open(url) {
  await page.goto(url);
  await page.focus('.xterm-helper-textarea');
  await settled();
  firstScreens.push(await page.evaluate(() => window.ratmat.firstScreen));
}

// Answers the program as it asks: `help` at the help screen, `stops[i]` at the
// i-th stop prompt, Return at every other pause, until the run ends. Returns
// every key pressed.
async function drive({ help = ['Enter'], stops = [['Enter'], ['x', 'Enter']], keys = [] } = {}) {
  let stop = 0;
  for (let step = 0; step < 400; step++) {
    const s = await state();
    if (s.state === 'ended') return keys;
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
async function compare(name, seed, args, plan) {
  const what = `${name} --seed=${seed} ${args.join(' ')}`;
  await open(link(name, args, seed));
  const keys = await drive(plan);
  const got = await state();
  const want = native(name, seed, args, keys);
  check(got.state === 'ended' && got.status === want.status, `${what}: status`, `  page ${got.state} ${got.status}, console ${want.status}`);
  check(got.output === want.output, `${what}: output (keys ${JSON.stringify(keys)})`, difference(got.output, want.output));
  check(got.errors === want.errors, `${what}: standard error`, difference(got.errors, want.errors));
  check(page.url() === link(name, args, seed), `${what}: address bar`, `  ${page.url()}`);
  return { keys, got };
}

const started = Date.now();

// Every program: sizes at both limits and drawn, several seeds, Backspace at
// the first stop prompt, and two demonstrations.
const edited = { stops: [['x', 'Backspace', 'Enter'], ['x', 'Enter']] };
for (const [i, name] of programs.entries()) {
  const sizes = rowsColumns.has(name) ? [['1', '5'], ['3', '2'], []] : [['2'], ['9'], []];
  for (const [j, args] of sizes.entries()) await compare(name, 1 + 97 * i + 13 * j, args, edited);
  await compare(name, 4294967295, ['0'], { help: ['a', 'b', 'Backspace', 'Enter'] });
}

// The failure path: a zero pivot ends the program with status 1.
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
}

// Type-ahead: the whole run typed while the module is still loading.
{
  const [name, seed, args] = ['flpkq', 31, ['3']];
  await open(link(name, args, seed));
  const keys = await drive();
  holdWasm = 700;
  await page.goto(link(name, args, seed));
  await page.focus('.xterm-helper-textarea');
  await press(keys);
  const before = await state();
  check(before.state === 'running' && before.output === '', 'type-ahead: typed before the program started', `  ${before.state}`);
  await page.waitForFunction(() => window.ratmat.state === 'ended', { timeout: 20000 });
  const got = await state();
  const want = native(name, seed, args, keys);
  check(got.output === want.output && got.status === 0, 'type-ahead: output', difference(got.output, want.output));
}

// The end of a run, Run again, the form, the buttons for tablets and Ctrl-D.
{
  await open(link('nulsq', ['2', '3'], 8));
  const keys = await drive();
  const first = await state();
  const said = await page.$eval('#status', (e) => e.textContent);
  check(/ended with exit status 0/.test(said), 'the end of a run is shown', `  ${said}`);
  await page.click('#status button');
  await settled();
  await drive();
  check((await state()).output === first.output, 'Run again repeats the run');
  check(keys.length > 0 && page.url() === link('nulsq', ['2', '3'], 8), 'Run again keeps the link', `  ${page.url()}`);

  await page.click('input[value=nulaq]');
  await page.$eval('#args', (e) => { e.value = '2 3'; });
  await page.$eval('#seed', (e) => { e.value = '5'; });
  await page.click('#run');
  await settled();
  const pressed = [];
  for (let s = await state(); !s.output.endsWith(stopPrompt); s = await state()) {
    await page.click('#key-return');
    pressed.push('Enter');
    await settled();
  }
  await page.click('#key-x');
  pressed.push('X', 'Enter');
  await page.waitForFunction(() => window.ratmat.state === 'ended', { timeout: 20000 });
  const got = await state();
  const want = native('nulaq', 5, ['2', '3'], pressed);
  check(got.output === want.output && got.status === 0, 'the form and the buttons', difference(got.output, want.output));
  check(page.url() === link('nulaq', ['2', '3'], 5), 'the form sets the link', `  ${page.url()}`);

  await open(link('nulmz', ['4'], 77));
  const ended = await drive({ stops: [['Enter'], ['Ctrl-D']] });
  const eof = await state();
  const atEof = native('nulmz', 77, ['4'], ended);
  check(eof.output === atEof.output && eof.status === 0, 'Ctrl-D ends the input', difference(eof.output, atEof.output));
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

// Bad queries: the programs' own messages, and nothing runs.
for (const [query, want] of [
  ['program=flpsz&args=3&seed=abc', native('flpsz', 'abc', ['3'], [])],
  ['program=nulaz&seed=1&args=--frobnicate', native('nulaz', '1', ['--frobnicate'], [])],
  ['program=nulaz&seed=1&args=--help', native('nulaz', '1', ['--help'], [])],
]) {
  await page.goto(`${origin}/index.html?${query}`);
  await page.waitForFunction(() => window.ratmat.state === 'ended', { timeout: 20000 });
  const got = await state();
  check(got.status === want.status && got.output === want.output && got.errors === want.errors,
    `?${query}: as the command line`, `  status ${got.status} (want ${want.status})\n${difference(got.errors + got.output, want.errors + want.output)}`);
  if (want.errors !== '') {
    const line = want.errors.split('\n')[0];
    const shown = await page.waitForFunction((l) => document.querySelector('.xterm-rows').textContent.includes(l), { timeout: 5000 }, line)
      .then(() => true, () => false);
    check(shown, `?${query}: the message is shown in the terminal`, `  ${line}`);
  }
}
{
  await page.goto(`${origin}/index.html?program=nosuch&seed=1`);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 20000 });
  const s = await state();
  const said = await page.$eval('#status', (e) => e.textContent);
  check(s.state === 'idle' && /no program named "nosuch"/.test(said), 'an unknown program runs nothing', `  ${s.state}: ${said}`);
}

// The page lists the twenty-two programs with their identities.
{
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.ratmat.programs.length > 0, { timeout: 20000 });
  const listed = await page.$$eval('input[name=program]', (r) => r.map((e) => e.getAttribute('aria-label')));
  check(listed.length === programs.length && programs.every((p, i) => listed[i].startsWith(p + ' - ')),
    'the programs are listed', `  ${listed.join('\n  ')}`);
  const help = native('flpsq', 1, ['--help'], []).output;
  check(listed.some((l) => l.startsWith('flpsq - ') && help.includes(l.split(' - ')[1].split(', ')[0]) && l.endsWith('fraction entries')),
    'a program is listed with its identity and its entries');
}

// A screenshot of a running demonstration, for the README.
await page.setViewport({ width: 900, height: 880 });
await open(link('flpsq', ['3'], 7));
await press(['Enter']);
await settled();
await page.screenshot({ path: join(site, 'screenshot.png') });

check(troubles.length === 0, 'no errors in the browser', troubles.join('\n'));
await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });

firstScreens.sort((a, b) => a - b);
const ms = (t) => `${Math.round(t)} ms`;
console.log(`from opening the page to the first screen: median ${ms(firstScreens[firstScreens.length >> 1])}, ` +
  `slowest ${ms(firstScreens[firstScreens.length - 1])} over ${firstScreens.length} openings`);
console.log(`screenshot: ${join(site, 'screenshot.png')}`);
console.log(`${failures === 0 ? 'passed' : `${failures} failed`} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failures === 0 ? 0 : 1);
