// bench/web.mjs: measures Brillowen's web page against a floor page: the
// same page and the same page script (web/page.js), with bench/web_floor.js
// in place of the drill, which echoes each line and prints a fixed
// feedback line, inside the page as the drill is. In each of the three
// engines that the browser tests drive (Chromium, Firefox, WebKit),
// through the tests' own drivers (web/tests/engines), it prints
//
//   size           the one-file page, gzipped (target: at most 40 KB)
//   first prompt   the time from navigation to the first prompt on screen,
//                  in a new tab (in WebKit, a newly started browser) and
//                  opened again in a tab that showed it before
//   answer         the time from Enter to the feedback on screen, the
//                  median of a run of answers at the start of a session
//   long session   the same after a long session, over the answer time
//                  at its start
//   restore        the time from navigation to the prompt on screen when
//                  the page is opened again in its tab after a run of
//                  answers (the page replays the run it kept), over the
//                  same for a page opened again with nothing kept; and
//                  whether the run came back
//   blocking       the main thread's blocking time from navigation to the
//                  first prompt, as Lighthouse counts it (the part of each
//                  long task over 50 ms), the page served on 127.0.0.1 to
//                  a phone-sized window with the CPU slowed as Lighthouse
//                  slows it for a phone; only where the engine reports
//                  long tasks (Chromium)
//
// each the median of paired runs, floor and page one after the other,
// and the ratios: page over floor for the first prompt and the answer
// (target: at most 1.5 each), page after the long session over page at
// its start (target: at most 1.5), and at the end the figures of every
// engine side by side. It exits with status 0 whatever the figures.
//
// Usage, from anywhere in a clone, once `npm ci --prefix web` has
// installed the test packages:
//
//   node bench/web.mjs [--pairs N] [--answers N] [--session N] [--restore N]
//                      [--slowdown N] [--engine NAME] [--page DIR]...
//
//   --pairs N     pairs of runs (default 7)
//   --answers N   answers timed at the start and at the end (default 200)
//   --session N   answers of the long session (default 10000)
//   --restore N   answers of the run kept before the page is opened again
//                 (default 200)
//   --slowdown N  how many times the CPU is slowed for the blocking time
//                 (default 4, Lighthouse's for a phone)
//   --engine NAME chromium, firefox or webkit alone (default: all three)
//   --page DIR    measure the page built in DIR (a copy of build/web/page,
//                 say of an earlier build) in place of build/web/page;
//                 given more than once, each is measured in the same
//                 pairs, beside the others, against the floor made from
//                 the first
//
// The page is built first when build/web/page does not hold it (cmake
// --preset web && cmake --build --preset web). The browsers are those that
// BRILLOWEN_CHROMIUM, BRILLOWEN_FIREFOX, BRILLOWEN_WEBKIT_DRIVER and
// BRILLOWEN_WEBKIT_BROWSER name, else chromium, firefox-esr and
// WebKitWebDriver on the PATH; WebKit runs under xvfb-run.
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { load } from '../web/tests/engines/contract.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const builtDir = path.join(top, 'build/web/page');
const benchDir = path.join(top, 'build/bench');
const floorDir = path.join(benchDir, 'web-floor');
const engineNames = ['chromium', 'firefox', 'webkit'];

function usage(status) {
  const text = fs.readFileSync(fileURLToPath(import.meta.url), 'utf8');
  const lines = text.split('\n');
  const from = lines.findIndex((line) => line.startsWith('// Usage'));
  const to = lines.findIndex((line) => line.startsWith('// The page is built'));
  process.stderr.write(`${lines.slice(from, to).map((line) => line.replace(/^\/\/ ?/, '')).join('\n')}\n`);
  process.exit(status);
}

const options = { pairs: 7, answers: 200, session: 10000, restore: 200, slowdown: 4, engine: '', page: [] };
const args = process.argv.slice(2);
while (args.length > 0) {
  const name = args.shift();
  if (name === '-h' || name === '--help') {
    usage(0);
  }
  const key = name.replace(/^--/, '');
  const value = args.shift();
  if (key === 'engine' && engineNames.includes(value)) {
    options.engine = value;
    continue;
  }
  if (key === 'page' && value !== undefined) {
    const dir = path.resolve(value);
    if (!fs.existsSync(path.join(dir, 'index.html'))) {
      process.stderr.write(`bench/web.mjs: --page ${value}: no index.html there\n`);
      usage(2);
    }
    options.page.push(dir);
    continue;
  }
  if (!(key in options) || ['engine', 'page'].includes(key) || !/^[1-9][0-9]*$/.test(value ?? '')) {
    process.stderr.write(`bench/web.mjs: ${name} ${value ?? ''}: not an option with a positive whole number,` +
      ' an engine or a folder\n');
    usage(2);
  }
  options[key] = Number(value);
}

// Runs in the page, before the page's script: records when the first
// prompt reached the screen (the first task after the frame that follows
// the drill's first wait for a line) and, where the engine reports them,
// the main thread's long tasks from the start. It is a script of the
// page's own, in both the page and the floor, since not every engine's
// client can run one before the page's.
function watchFirstPrompt() {
  const types = PerformanceObserver.supportedEntryTypes ?? [];
  window.brillowenLongTasks = types.includes('longtask') ? [] : null;
  if (window.brillowenLongTasks) {
    new PerformanceObserver((list) => {
      for (const task of list.getEntries()) {
        window.brillowenLongTasks.push([task.startTime, task.duration]);
      }
    }).observe({ type: 'longtask', buffered: true });
  }
  new MutationObserver((changes, observer) => {
    if (changes.some((change) => change.target.getAttribute('aria-busy') === 'false')) {
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => {
        window.brillowenFirstPrompt = performance.now();
      }, 0));
    }
  }).observe(document, { attributes: true, attributeFilter: ['aria-busy'], subtree: true });
}

// The same for a page opened again in its tab: records, each time the
// page waits for a line, that it did and when that prompt reached the
// screen, so that the prompt after whatever the page replays first is
// the last one recorded once the page is still.
function watchPrompts() {
  window.brillowenPrompts = { count: 0, last: null };
  new MutationObserver((changes) => {
    if (changes.some((change) => change.target.getAttribute('aria-busy') === 'false')) {
      requestAnimationFrame(() => setTimeout(() => {
        window.brillowenPrompts.count += 1;
        window.brillowenPrompts.last = performance.now();
      }, 0));
    }
  }).observe(document, { attributes: true, attributeFilter: ['aria-busy'], subtree: true });
}

if (options.page.length === 0) {
  if (!fs.existsSync(path.join(builtDir, 'index.html'))) {
    console.log('Building the page (cmake --preset web)...');
    execFileSync('cmake', ['--preset', 'web'], { cwd: top, stdio: 'ignore' });
    execFileSync('cmake', ['--build', '--preset', 'web'], { cwd: top, stdio: 'ignore' });
  }
  options.page.push(builtDir);
}

const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// The page in html with the source of own in place of its script and
// watch, a script of its own, before it, and the security policy's hashes
// to match.
function rewritten(html, own, watch) {
  const from = html.indexOf('<script>');
  const to = html.lastIndexOf('</script>');
  const script = html.slice(from + '<script>'.length, to);
  const watching = `(${watch})();`;
  return html.slice(0, from).replace(hash(script), `${hash(watching)} ${hash(own)}`) +
    `<script>${watching}</script><script>${own}` + html.slice(to);
}
const scriptOf = (html) => html.slice(html.indexOf('<script>') + '<script>'.length, html.lastIndexOf('</script>'));

// Each page measured, and the floor (the first page with the floor's
// script in place of its own), with the watch of its first prompt, and
// with the watch of its prompts, to be opened again; each beside the files
// that the page has beside it when served.
const pages = options.page.map((dir, n) => {
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const label = options.page.length === 1 ? 'page' : `page ${n + 1}`;
  return { label, source: dir, html, first: path.join(benchDir, `web-page-${n + 1}`),
    again: path.join(benchDir, `web-page-${n + 1}-again`) };
});
const floor = { label: 'floor', source: floorDir, html: null, first: floorDir,
  again: path.join(benchDir, 'web-floor-again') };
{
  const companions = (from, to) => {
    for (const name of fs.readdirSync(from).filter((file) => file !== 'index.html')) {
      fs.copyFileSync(path.join(from, name), path.join(to, name));
    }
  };
  for (const page of pages) {
    for (const [dir, watch] of [[page.first, watchFirstPrompt], [page.again, watchPrompts]]) {
      fs.mkdirSync(dir, { recursive: true });
      fs.writeFileSync(path.join(dir, 'index.html'), rewritten(page.html, scriptOf(page.html), watch));
      companions(page.source, dir);
    }
  }
  // The floor's reads take as much as the drill's: its figure, from CMake.
  const width = execFileSync('cmake', ['-D', 'FIGURE=kTextWidth', '-P', path.join(top, 'cmake/figures.cmake')],
    { encoding: 'utf8' }).trim();
  const own = `${fs.readFileSync(path.join(top, 'web/page.js'), 'utf8')}${
    fs.readFileSync(path.join(top, 'bench/web_floor.js'), 'utf8')}brillowenFloor(${Number(width)});\n`;
  floor.html = rewritten(pages[0].html, own, watchFirstPrompt);
  for (const [dir, html] of [[floor.first, floor.html], [floor.again, rewritten(pages[0].html, own, watchPrompts)]]) {
    fs.mkdirSync(dir, { recursive: true });
    fs.writeFileSync(path.join(dir, 'index.html'), html);
    companions(pages[0].source, dir);
  }
}

// The one-file page as built, or the floor page without the watch of its
// first prompt, gzipped.
function gzipped(which) {
  const html = which === floor ? floor.html.replace(/<script>[^<]*<\/script>/, '') : which.html;
  return zlib.gzipSync(html, { level: 9 }).length;
}

// Serves the bench's folders on 127.0.0.1, as a static host would.
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
const server = http.createServer((request, response) => {
  const file = path.join(benchDir, decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
  const name = file.endsWith('/') ? path.join(file, 'index.html') : file;
  if (!name.startsWith(`${benchDir}/`) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream' });
  response.end(fs.readFileSync(name));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const served = (dir) => `http://127.0.0.1:${server.address().port}/${path.relative(benchDir, dir)}/`;

function found(variable, names) {
  if (process.env[variable]) {
    return process.env[variable];
  }
  for (const name of names) {
    const where = spawnSync('sh', ['-c', `command -v ${name}`]);
    if (where.status === 0) {
      return where.stdout.toString().trim();
    }
  }
  return names[0];
}

// In the page: sends count answers of "T", each with the field and the
// form as Enter would, and returns the median time from the send to the
// first task after the frame that shows the feedback; with timed false,
// sends them without waiting for each frame (one frame every ten).
function answer({ count, timed }) {
  const form = document.getElementById('answer-form');
  const field = document.getElementById('answer');
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  return (async () => {
    const times = [];
    for (let n = 0; n < count; n++) {
      const start = performance.now();
      field.value = 'T';
      form.requestSubmit();
      if (timed || n % 10 === 9) {
        await frame();
        times.push(performance.now() - start);
      }
    }
    times.sort((a, b) => a - b);
    return times[times.length >> 1];
  })();
}

const desktop = { phone: false, viewport: { width: 1280, height: 800 } };
const opening = () => ({ preload: () => {}, requests: [], afterload: [], errors: [], refused: [] });
const fileOf = (dir) => pathToFileURL(path.join(dir, 'index.html')).href;

// One run of the page (or floor) which: the first prompt, the answers at
// the start, and after the long session.
async function run(browser, which) {
  const page = await browser.open(opening(), fileOf(which.first), null, desktop);
  await page.waitFor(() => window.brillowenFirstPrompt !== undefined);
  const first = await page.evaluate(() => window.brillowenFirstPrompt);
  const start = await page.evaluate(answer, { count: options.answers, timed: true });
  // In pieces, each well within what a driver waits for one script.
  for (let left = options.session; left > 0; left -= 1000) {
    await page.evaluate(answer, { count: Math.min(left, 1000), timed: false });
  }
  const long = await page.evaluate(answer, { count: options.answers, timed: true });
  const bytes = await page.evaluate(() => document.getElementById('transcript').textContent.length);
  await page.close();
  // Each answer brings its echo, feedback and the next read, well over ten
  // characters: a page that stopped answering would be timed doing nothing.
  const answers = options.session + 2 * options.answers;
  if (bytes < 10 * answers) {
    throw new Error(`${which.label}: ${bytes} characters shown after ${answers} answers; it stopped answering`);
  }
  return { first, start, long, bytes };
}

// Opens the page in the tab again and waits until it is still: waiting
// for a line, with no new prompt for three looks 100 ms apart. Returns
// when the last prompt reached the screen, from the navigation, and how
// many answers the transcript then shows.
async function openedAgain(page, url) {
  await page.goto(url);
  let seen = -1;
  for (let still = 0; still < 3;) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    const now = await page.evaluate(() => (document.getElementById('transcript').getAttribute('aria-busy') ===
      'false' ? window.brillowenPrompts.count : -1));
    still = now > 0 && now === seen ? still + 1 : 0;
    seen = now;
  }
  return page.evaluate(() => ({ at: window.brillowenPrompts.last,
    echoes: document.querySelectorAll('#transcript .echo').length }));
}

// One run of the page opened again in its tab, once with nothing kept
// (its tab's storage cleared first) and once after options.restore
// answers, in the order of the pair, kept first where keptFirst; the
// floor, which keeps nothing, once.
async function restoreRun(browser, which, keptFirst) {
  const url = fileOf(which.again);
  const page = await browser.open(opening(), url, null, desktop);
  try {
    await page.waitFor(() => window.brillowenPrompts.count > 0);
    const measured = {};
    for (const kind of which === floor ? ['fresh'] : keptFirst ? ['kept', 'fresh'] : ['fresh', 'kept']) {
      if (kind === 'kept') {
        await page.evaluate(answer, { count: options.restore, timed: false });
      } else {
        await page.evaluate(() => sessionStorage.clear());
      }
      measured[kind] = await openedAgain(page, url);
    }
    return { fresh: measured.fresh.at, kept: measured.kept?.at, echoes: measured.kept?.echoes };
  } finally {
    await page.close();
  }
}

// One run of the page (or floor) which, served, in a phone-sized window
// with the CPU slowed options.slowdown times, through Chromium's DevTools
// protocol (a navigation and looks at the page that add no task of any
// length): the blocking time from navigation to the first prompt, the
// part over 50 ms of each long task that began before it.
async function blockingRun(browser, which) {
  const phone = { phone: true, viewport: { width: 412, height: 823 }, scale: 1.75 };
  const page = await browser.open(opening(), 'about:blank', null, phone);
  try {
    const devtools = await page.devtools();
    await devtools.send('Emulation.setCPUThrottlingRate', { rate: options.slowdown });
    await devtools.send('Page.navigate', { url: served(which.first) });
    const look = async (expression) => (await devtools.send('Runtime.evaluate',
      { expression, returnByValue: true })).result.value;
    const begun = Date.now();
    while (await look('window.brillowenFirstPrompt === undefined')) {
      if (Date.now() - begun > 60000) {
        throw new Error(`${which.label}: no first prompt within a minute`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    // The long tasks up to the prompt are reported a task or two later.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const { at, tasks } = await look('({ at: window.brillowenFirstPrompt, tasks: window.brillowenLongTasks })');
    return tasks.filter(([startTime]) => startTime < at)
      .reduce((sum, [, duration]) => sum + Math.max(0, duration - 50), 0);
  } finally {
    await page.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const half = sorted.length >> 1;
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
};
const verdict = (value, target) => (value <= target ? 'meets the target' : 'misses the target');

// Measures the floor and the pages in one engine and prints the figures;
// returns those of each page.
async function measure(name) {
  const engine = await load(name);
  const browser = await engine.launch({
    browser: {
      chromium: () => found('BRILLOWEN_CHROMIUM', ['chromium', 'chromium-browser']),
      firefox: () => found('BRILLOWEN_FIREFOX', ['firefox-esr', 'firefox']),
      webkit: () => found('BRILLOWEN_WEBKIT_DRIVER', ['WebKitWebDriver']),
    }[name](),
    minibrowser: process.env.BRILLOWEN_WEBKIT_BROWSER ?? fs.readdirSync('/usr/lib')
      .map((dir) => `/usr/lib/${dir}/webkit2gtk-4.1/MiniBrowser`).find((file) => fs.existsSync(file)),
    libfaketime: process.env.BRILLOWEN_LIBFAKETIME ?? fs.readdirSync('/usr/lib')
      .map((dir) => `/usr/lib/${dir}/faketime/libfaketime.so.1`).find((file) => fs.existsSync(file)),
    // Frames as soon as they are ready, where the engine allows it, so
    // that a time is the work and not the wait for the screen's next
    // refresh.
    unpaced: true,
    // In WebKit, painted as the browser paints for a family (on the GPU),
    // not as the tests have it painted.
    ownPainting: true,
  });
  // Long tasks and the DevTools protocol that slows the CPU: Chromium's.
  const blocking = engine.can.devtools;
  const all = [floor, ...pages];
  // One run of each first, so that all are in the file cache.
  for (const which of all) {
    await run(browser, which);
  }
  const runs = new Map(all.map((which) => [which, []]));
  for (let n = 0; n < options.pairs; n++) {
    // Floor first in even pairs, last in odd ones.
    for (const which of n % 2 === 0 ? all : [...all].reverse()) {
      const measured = await run(browser, which);
      Object.assign(measured, await restoreRun(browser, which, n % 2 === 1));
      if (blocking) {
        measured.blocking = await blockingRun(browser, which);
      }
      runs.get(which).push(measured);
    }
  }
  const version = browser.version;
  await browser.close();

  const figure = (which, key) => median(runs.get(which).map((r) => r[key]));
  const row = (label, values, unit) => console.log(`  ${label.padEnd(46)} ${values.map((value) =>
    value.toFixed(3).padStart(9)).join(' ')}  ${unit}`);
  console.log(`\n== ${version}`);
  console.log(`Raw medians of ${options.pairs} pairs${' '.repeat(27)}${all.map((which) =>
    which.label.padStart(9)).join(' ')}`);
  row('the page, gzipped', all.map((which) => gzipped(which) / 1000), 'KB');
  row('navigation to the first prompt on screen', all.map((which) => figure(which, 'first')), 'ms');
  row(`Enter to the feedback, first ${options.answers} answers`, all.map((which) => figure(which, 'start')), 'ms');
  row(`the same after ${options.session} answers`, all.map((which) => figure(which, 'long')), 'ms');
  row('transcript after the long session', all.map((which) => figure(which, 'bytes') / 1000), 'KB');
  row('opened again, nothing kept, to the prompt', all.map((which) => figure(which, 'fresh')), 'ms');
  row(`opened again after ${options.restore} answers, to the prompt`, [NaN, ...pages.map((which) =>
    figure(which, 'kept'))], 'ms');
  if (blocking) {
    row(`blocking time to the first prompt, CPU / ${options.slowdown}`, all.map((which) =>
      figure(which, 'blocking')), 'ms');
  }
  const results = [];
  for (const which of pages) {
    const own = runs.get(which);
    const pairs = (f) => own.map((p, n) => f(p, runs.get(floor)[n]));
    const size = gzipped(which);
    const echoes = median(own.map((r) => r.echoes));
    const r = {
      label: which.label,
      first: median(pairs((p, f) => p.first / f.first)),
      again: median(pairs((p, f) => p.fresh / f.fresh)),
      answer: median(pairs((p, f) => p.start / f.start)),
      long: median(own.map((p) => p.long / p.start)),
      floorlong: median(runs.get(floor).map((f) => f.long / f.start)),
      restore: median(own.map((p) => p.kept / p.fresh)),
      restored: echoes >= options.restore,
      blocking: blocking ? figure(which, 'blocking') : null,
      floorblocking: blocking ? figure(floor, 'blocking') : null,
    };
    console.log(`Targets${pages.length > 1 ? ` of ${which.label} (${path.relative(top, which.source)})` : ''}`);
    console.log(`  size          ${(size / 1000).toFixed(1)} KB gzipped      ${verdict(size, 40000)} (at most 40 KB)`);
    console.log(`  first prompt  ${r.first.toFixed(3)} of the floor's  ${verdict(r.first, 1.5)} (at most 1.5;` +
      ` opened again: ${r.again.toFixed(3)})`);
    console.log(`  answer        ${r.answer.toFixed(3)} of the floor's  ${verdict(r.answer, 1.5)} (at most 1.5)`);
    console.log(`  long session  ${r.long.toFixed(3)} of its start   ${verdict(r.long, 1.5)} (at most 1.5;` +
      ` the floor's: ${r.floorlong.toFixed(3)})`);
    console.log(`  restore       ${r.restore.toFixed(3)} of nothing kept  (${r.restored
      ? `the run came back: ${echoes} answers shown` : `the run did not come back: a new drill, ${echoes} answers shown`})`);
    console.log(`  blocking      ${blocking ? `${r.blocking.toFixed(0)} ms against the floor's ` +
      `${r.floorblocking.toFixed(0)} ms` : `not measured (${name} reports no long tasks)`}`);
    results.push(r);
  }
  return { version, pages: results };
}

// WebKit needs an X display: without one, this script measures it again
// under xvfb-run, alone.
async function measureAlone(name) {
  if (name !== 'webkit' || process.env.DISPLAY) {
    return measure(name);
  }
  const again = ['pairs', 'answers', 'session', 'restore', 'slowdown'].flatMap((key) => [`--${key}`,
    String(options[key])]);
  const ran = spawnSync(found('BRILLOWEN_XVFB_RUN', ['xvfb-run']), ['--auto-servernum', process.execPath,
    fileURLToPath(import.meta.url), ...again, '--engine', name,
    ...options.page.flatMap((dir) => ['--page', dir])],
  { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, BRILLOWEN_BENCH_RATIOS: '1' } });
  const text = ran.stdout.toString();
  const summary = text.lastIndexOf('\nratios ');
  process.stdout.write(summary < 0 ? text : text.slice(0, summary + 1));
  return summary < 0 ? null : JSON.parse(text.slice(summary + 8));
}

console.log(`Machine: ${os.cpus().length} CPUs, ${os.cpus()[0].model}`);
const measured = [];
for (const name of options.engine ? [options.engine] : engineNames) {
  measured.push([name, await measureAlone(name)]);
}
server.close();
if (process.env.BRILLOWEN_BENCH_RATIOS) {
  // Read by the run that started this one under xvfb-run.
  console.log(`\nratios ${JSON.stringify(measured[0][1])}`);
  process.exit(0);
}
console.log('\nPage over floor, per engine   first prompt (again)  answer  long session  restore  blocking (ms, floor)');
for (const [name, m] of measured) {
  for (const r of m ? m.pages : [null]) {
    const who = m ? `${m.version}${pages.length > 1 ? `, ${r.label}` : ''}` : name;
    console.log(!r ? `  ${name}: not measured` : `  ${who.padEnd(27)} ${r.first.toFixed(3).padStart(12)}` +
      ` (${r.again.toFixed(3)})` +
      ` ${r.answer.toFixed(3).padStart(7)} ${r.long.toFixed(3).padStart(13)} ${r.restore.toFixed(3).padStart(8)}` +
      `  ${r.blocking === null ? 'not measured' : `${r.blocking.toFixed(0)} (${r.floorblocking.toFixed(0)})`}`);
  }
}
