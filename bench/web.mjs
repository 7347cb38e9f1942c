// bench/web.mjs: measures Brillowen's web page against a floor page: the
// same page and the same page script (web/page.js), with bench/web_floor.js
// in place of the drill, which echoes each line and prints a fixed
// feedback line, inside the page as the drill is. In headless Chromium,
// driven by playwright-core, it prints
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
// its start (target: at most 1.5). It exits with status 0 whatever the
// figures.
//
// Usage, from anywhere in a clone, once `npm ci --prefix web` has
// installed the test packages:
//
//   node bench/web.mjs [--pairs N] [--answers N] [--session N]
//
//   --pairs N     pairs of runs (default 7)
//   --answers N   answers timed at the start and at the end (default 200)
//   --session N   answers of the long session (default 10000)
//
// The page is built first when build/web/page does not hold it (cmake
// --preset web && cmake --build --preset web). Chromium is the one named
// by BRILLOWEN_CHROMIUM, else chromium on the PATH.
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = path.join(top, 'build/web/page');
const floorDir = path.join(top, 'build/bench/web-floor');
const { chromium } = createRequire(path.join(top, 'web/package.json'))('playwright-core');

function usage(status) {
  const text = fs.readFileSync(fileURLToPath(import.meta.url), 'utf8');
  const lines = text.split('\n');
  const from = lines.findIndex((line) => line.startsWith('// Usage'));
  const to = lines.findIndex((line) => line.startsWith('// The page is built'));
  process.stderr.write(`${lines.slice(from, to).map((line) => line.replace(/^\/\/ ?/, '')).join('\n')}\n`);
  process.exit(status);
}

const options = { pairs: 7, answers: 200, session: 10000 };
const args = process.argv.slice(2);
while (args.length > 0) {
  const name = args.shift();
  if (name === '-h' || name === '--help') {
    usage(0);
  }
  const key = name.replace(/^--/, '');
  const value = args.shift();
  if (!(key in options) || !/^[1-9][0-9]*$/.test(value ?? '')) {
    process.stderr.write(`bench/web.mjs: ${name} ${value ?? ''}: not an option with a positive whole number\n`);
    usage(2);
  }
  options[key] = Number(value);
}

if (!fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.log('Building the page (cmake --preset web)...');
  execFileSync('cmake', ['--preset', 'web'], { cwd: top, stdio: 'ignore' });
  execFileSync('cmake', ['--build', '--preset', 'web'], { cwd: top, stdio: 'ignore' });
}
// The floor page: the page with the floor's script in place of its own,
// and the security policy's hash of it to match.
fs.mkdirSync(floorDir, { recursive: true });
{
  const page = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
  const floor = fs.readFileSync(path.join(top, 'web/page.js'), 'utf8') +
    fs.readFileSync(path.join(top, 'bench/web_floor.js'), 'utf8');
  const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  const from = page.indexOf('<script>') + '<script>'.length;
  const to = page.lastIndexOf('</script>');
  const script = page.slice(from, to);
  fs.writeFileSync(path.join(floorDir, 'index.html'),
    page.slice(0, from).replace(hash(script), hash(floor)) + floor + page.slice(to));
}

function chromiumPath() {
  if (process.env.BRILLOWEN_CHROMIUM) {
    return process.env.BRILLOWEN_CHROMIUM;
  }
  const found = spawnSync('sh', ['-c', 'command -v chromium']);
  return found.status === 0 ? found.stdout.toString().trim() : 'chromium';
}

function gzipped(dir) {
  return zlib.gzipSync(fs.readFileSync(path.join(dir, 'index.html')), { level: 9 }).length;
}

// Records, in the page, when the first prompt reached the screen: the
// first task after the frame that follows the drill's first wait for a
// line.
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
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.addInitScript(watchFirstPrompt);
  await page.goto(pathToFileURL(path.join(dir, 'index.html')).href);
  await page.waitForFunction(() => window.brillowenFirstPrompt !== undefined);
  const first = await page.evaluate(() => window.brillowenFirstPrompt);
  const start = await page.evaluate(answer, { count: options.answers, timed: true });
  await page.evaluate(answer, { count: options.session, timed: false });
  const long = await page.evaluate(answer, { count: options.answers, timed: true });
  const bytes = await page.evaluate(() => document.getElementById('transcript').textContent.length);
  await context.close();
  return { first, start, long, bytes };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const half = sorted.length >> 1;
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
};
const verdict = (value, target) => (value <= target ? 'meets the target' : 'misses the target');

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  // Frames as soon as they are ready, so that a time is the work and not
  // the wait for the screen's next refresh.
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-gpu', '--disable-frame-rate-limit', '--disable-gpu-vsync'],
});
console.log(`Machine: ${os.cpus().length} CPUs, ${os.cpus()[0].model}; ${browser.version()}`);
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

console.log(`\nRaw medians of ${options.pairs} pairs                           floor      page`);
row('the page, gzipped', sizes.floor / 1000, sizes.page / 1000, 'KB');
row('navigation to the first prompt on screen', figure('floor', 'first'), figure('page', 'first'), 'ms');
row(`Enter to the feedback, first ${options.answers} answers`, figure('floor', 'start'),
  figure('page', 'start'), 'ms');
row(`the same after ${options.session} answers`, figure('floor', 'long'), figure('page', 'long'), 'ms');
row('transcript after the long session', figure('floor', 'bytes') / 1000, figure('page', 'bytes') / 1000,
  'KB');
console.log('\nTargets');
console.log(`  size          ${(sizes.page / 1000).toFixed(1)} KB gzipped      ${verdict(sizes.page, 40000)} (at most 40 KB)`);
console.log(`  first prompt  ${ratios.first.toFixed(3)} of the floor's  ${verdict(ratios.first, 1.5)} (at most 1.5)`);
console.log(`  answer        ${ratios.answer.toFixed(3)} of the floor's  ${verdict(ratios.answer, 1.5)} (at most 1.5)`);
console.log(`  long session  ${ratios.long.toFixed(3)} of its start   ${verdict(ratios.long, 1.5)} (at most 1.5;` +
  ` the floor's: ${ratios.floorlong.toFixed(3)})`);
