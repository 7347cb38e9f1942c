// bench/web.mjs: measures Brillowen's web page against a floor page: the
// same page and the same page script (web/page.js), with bench/web_floor.js
// in place of the drill, which echoes each line and prints a fixed
// feedback line, inside the page as the drill is. In each of the three
// engines that the browser tests drive (Chromium, Firefox, WebKit),
// through the tests' own drivers (web/tests/engines), it prints
//
//   size           the one-file page, gzipped (target: at most 40 KB)
//   first prompt   the time from navigation to the first prompt on screen
//   answer         the time from Enter to the feedback on screen, the
//                  median of a run of answers at the start of a session
//   long session   the same after a long session, over the answer time
//                  at its start
//
// each the median of paired runs, floor and page one after the other,
// and the ratios: page over floor for the first prompt and the answer
// (target: at most 1.5 each), page after the long session over page at
// its start (target: at most 1.5), and at the end the ratios of every
// engine side by side. It exits with status 0 whatever the figures.
//
// Usage, from anywhere in a clone, once `npm ci --prefix web` has
// installed the test packages:
//
//   node bench/web.mjs [--pairs N] [--answers N] [--session N] [--engine NAME]
//
//   --pairs N     pairs of runs (default 7)
//   --answers N   answers timed at the start and at the end (default 200)
//   --session N   answers of the long session (default 10000)
//   --engine NAME chromium, firefox or webkit alone (default: all three)
//
// The page is built first when build/web/page does not hold it (cmake
// --preset web && cmake --build --preset web). The browsers are those that
// BRILLOWEN_CHROMIUM, BRILLOWEN_FIREFOX, BRILLOWEN_WEBKIT_DRIVER and
// BRILLOWEN_WEBKIT_BROWSER name, else chromium, firefox-esr and
// WebKitWebDriver on the PATH; WebKit runs under xvfb-run.
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const builtDir = path.join(top, 'build/web/page');
const pageDir = path.join(top, 'build/bench/web-page');
const floorDir = path.join(top, 'build/bench/web-floor');
const engineNames = ['chromium', 'firefox', 'webkit'];

function usage(status) {
  const text = fs.readFileSync(fileURLToPath(import.meta.url), 'utf8');
  const lines = text.split('\n');
  const from = lines.findIndex((line) => line.startsWith('// Usage'));
  const to = lines.findIndex((line) => line.startsWith('// The page is built'));
  process.stderr.write(`${lines.slice(from, to).map((line) => line.replace(/^\/\/ ?/, '')).join('\n')}\n`);
  process.exit(status);
}

const options = { pairs: 7, answers: 200, session: 10000, engine: '' };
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
  if (!(key in options) || key === 'engine' || !/^[1-9][0-9]*$/.test(value ?? '')) {
    process.stderr.write(`bench/web.mjs: ${name} ${value ?? ''}: not an option with a positive whole number` +
      ' or an engine\n');
    usage(2);
  }
  options[key] = Number(value);
}

// Records, in the page, when the first prompt reached the screen: the
// first task after the frame that follows the drill's first wait for a
// line. It is a script of the page's own, before the page's script, in
// both the page and the floor, since not every engine's client can run
// one before the page's.
function watchFirstPrompt() {
  new MutationObserver((changes, observer) => {
    if (changes.some((change) => change.target.getAttribute('aria-busy') === 'false')) {
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => {
        window.brillowenFirstPrompt = performance.now();
      }, 0));
    }
  }).observe(document, { attributes: true, attributeFilter: ['aria-busy'], subtree: true });
}

if (!fs.existsSync(path.join(builtDir, 'index.html'))) {
  console.log('Building the page (cmake --preset web)...');
  execFileSync('cmake', ['--preset', 'web'], { cwd: top, stdio: 'ignore' });
  execFileSync('cmake', ['--build', '--preset', 'web'], { cwd: top, stdio: 'ignore' });
}
// The page as built and the floor page (the page with the floor's script
// in place of its own), each with the watch of its first prompt as a
// script of its own before the page's, and the security policy's hashes
// to match.
{
  const page = fs.readFileSync(path.join(builtDir, 'index.html'), 'utf8');
  const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  const from = page.indexOf('<script>');
  const to = page.lastIndexOf('</script>');
  const script = page.slice(from + '<script>'.length, to);
  const watch = `(${watchFirstPrompt})();`;
  for (const [dir, own] of [
    [pageDir, script],
    [floorDir, fs.readFileSync(path.join(top, 'web/page.js'), 'utf8') +
      fs.readFileSync(path.join(top, 'bench/web_floor.js'), 'utf8')],
  ]) {
    fs.mkdirSync(dir, { recursive: true });
    fs.writeFileSync(path.join(dir, 'index.html'),
      page.slice(0, from).replace(hash(script), `${hash(watch)} ${hash(own)}`) +
      `<script>${watch}</script><script>${own}` + page.slice(to));
  }
}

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

// The one-file page as built, or the floor page without the watch of its
// first prompt, gzipped.
function gzipped(dir) {
  const page = fs.readFileSync(path.join(dir === pageDir ? builtDir : dir, 'index.html'), 'utf8');
  return zlib.gzipSync(dir === pageDir ? page : page.replace(/<script>[^<]*<\/script>/, ''), { level: 9 }).length;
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

// One run of the page in dir: the first prompt, the answers at the start,
// and after the long session.
async function run(browser, dir) {
  const opened = { preload: () => {}, requests: [], afterload: [], errors: [], refused: [] };
  const page = await browser.open(opened, pathToFileURL(path.join(dir, 'index.html')).href,
    null, { phone: false, viewport: { width: 1280, height: 800 } });
  await page.waitFor(() => window.brillowenFirstPrompt !== undefined);
  const first = await page.evaluate(() => window.brillowenFirstPrompt);
  const start = await page.evaluate(answer, { count: options.answers, timed: true });
  await page.evaluate(answer, { count: options.session, timed: false });
  const long = await page.evaluate(answer, { count: options.answers, timed: true });
  const bytes = await page.evaluate(() => document.getElementById('transcript').textContent.length);
  await page.close();
  return { first, start, long, bytes };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const half = sorted.length >> 1;
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
};
const verdict = (value, target) => (value <= target ? 'meets the target' : 'misses the target');

// Measures the page and the floor in one engine and prints the figures;
// returns the ratios.
async function measure(name) {
  const engine = await import(pathToFileURL(path.join(top, `web/tests/engines/${name}.mjs`)).href);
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
  });
  // One run of each first, so that both are in the file cache.
  await run(browser, floorDir);
  await run(browser, pageDir);
  const runs = { floor: [], page: [] };
  for (let n = 0; n < options.pairs; n++) {
    // Floor first in even pairs, page first in odd ones.
    const order = n % 2 === 0 ? ['floor', 'page'] : ['page', 'floor'];
    for (const which of order) {
      runs[which].push(await run(browser, which === 'floor' ? floorDir : pageDir));
    }
  }
  const version = browser.version;
  await browser.close();

  const pairs = (f) => runs.page.map((p, n) => f(p, runs.floor[n]));
  const figure = (which, key) => median(runs[which].map((r) => r[key]));
  const sizes = { floor: gzipped(floorDir), page: gzipped(pageDir) };
  const ratios = {
    first: median(pairs((p, f) => p.first / f.first)),
    answer: median(pairs((p, f) => p.start / f.start)),
    long: median(runs.page.map((p) => p.long / p.start)),
    floorlong: median(runs.floor.map((f) => f.long / f.start)),
  };
  const row = (label, floor, page, unit) =>
    console.log(`  ${label.padEnd(46)} ${floor.toFixed(3).padStart(9)} ${page.toFixed(3).padStart(9)}  ${unit}`);

  console.log(`\n== ${version}`);
  console.log(`Raw medians of ${options.pairs} pairs                           floor      page`);
  row('the page, gzipped', sizes.floor / 1000, sizes.page / 1000, 'KB');
  row('navigation to the first prompt on screen', figure('floor', 'first'), figure('page', 'first'), 'ms');
  row(`Enter to the feedback, first ${options.answers} answers`, figure('floor', 'start'),
    figure('page', 'start'), 'ms');
  row(`the same after ${options.session} answers`, figure('floor', 'long'), figure('page', 'long'), 'ms');
  row('transcript after the long session', figure('floor', 'bytes') / 1000, figure('page', 'bytes') / 1000,
    'KB');
  console.log('Targets');
  console.log(`  size          ${(sizes.page / 1000).toFixed(1)} KB gzipped      ${verdict(sizes.page, 40000)} (at most 40 KB)`);
  console.log(`  first prompt  ${ratios.first.toFixed(3)} of the floor's  ${verdict(ratios.first, 1.5)} (at most 1.5)`);
  console.log(`  answer        ${ratios.answer.toFixed(3)} of the floor's  ${verdict(ratios.answer, 1.5)} (at most 1.5)`);
  console.log(`  long session  ${ratios.long.toFixed(3)} of its start   ${verdict(ratios.long, 1.5)} (at most 1.5;` +
    ` the floor's: ${ratios.floorlong.toFixed(3)})`);
  return { version, ...ratios };
}

// WebKit needs an X display: without one, this script measures it again
// under xvfb-run, alone.
async function measureAlone(name) {
  if (name !== 'webkit' || process.env.DISPLAY) {
    return measure(name);
  }
  const ran = spawnSync(found('BRILLOWEN_XVFB_RUN', ['xvfb-run']), ['--auto-servernum', process.execPath,
    fileURLToPath(import.meta.url), '--pairs', String(options.pairs), '--answers', String(options.answers),
    '--session', String(options.session), '--engine', name],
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
if (process.env.BRILLOWEN_BENCH_RATIOS) {
  // Read by the run that started this one under xvfb-run.
  console.log(`\nratios ${JSON.stringify(measured[0][1])}`);
  process.exit(0);
}
console.log('\nPage over floor, per engine          first prompt   answer   long session over its start');
for (const [name, r] of measured) {
  console.log(r ? `  ${r.version.padEnd(34)} ${r.first.toFixed(3).padStart(12)} ${r.answer.toFixed(3).padStart(8)}` +
    ` ${r.long.toFixed(3).padStart(14)}` : `  ${name}: not measured`);
}
