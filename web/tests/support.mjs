// Test support for the web page's browser tests: the engine that
// BRILLOWEN_ENGINE names (chromium, firefox or webkit), driven through its
// own driver in engines/, the page opened from disk or served on
// 127.0.0.1 with its clock fixed, the program itself played the same input
// in the same second under faketime, the good player's input and the
// transcript judge. The paths come from the environment that CTest gives
// each test.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';

function setting(name) {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set: run the browser tests through ctest (the web preset)`);
  }
  return value;
}

export const pageDir = setting('BRILLOWEN_PAGE_DIR');
export const artifacts = setting('BRILLOWEN_ARTIFACTS');

// The engine under test, and what its client can tell and do: phone,
// whether a phone's width and touch can be emulated; touch, whether a tap
// is a touch; requests, which requests it reports ('all', 'served' or
// 'none'); loadErrors, whether errors and breaches of the security policy
// are seen while the page loads; refused, whether it names the requests it
// refused; offline, whether it can cut the network; typesTab, whether a
// tab can be typed into the field with the keyboard.
export const engine = await import(`./engines/${setting('BRILLOWEN_ENGINE')}.mjs`);

// A phone held upright: 360 CSS pixels wide, touch, the mobile viewport.
export const phone = { phone: true, viewport: { width: 360, height: 740 }, scale: 2 };
export const desktop = { phone: false, viewport: { width: 1280, height: 800 } };

// The phone where the engine can emulate one; else a desktop, said in
// the test t's output, with taps made as clicks.
export function phoneOr(t) {
  if (engine.can.phone) {
    return phone;
  }
  t.diagnostic(`${engine.name}: no phone can be emulated; played in a desktop window, taps as clicks`);
  return desktop;
}

// Says in t's output that the engine cannot make a check, and why.
export function leftOut(t, check) {
  t.diagnostic(`${engine.name} leaves out: ${check}`);
}

// Starts the engine's browser and the page's server before the tests of
// a file, and stops them after; the object returned holds them as
// browser and server.
export function browserAndServer() {
  const started = {};
  before(async () => {
    started.browser = await engine.launch({
      browser: setting('BRILLOWEN_BROWSER'),
      minibrowser: process.env.BRILLOWEN_WEBKIT_BROWSER,
      faketime: setting('BRILLOWEN_FAKETIME'),
    });
    started.server = await serve();
  });
  after(async () => {
    await started.browser?.close();
    await started.server?.stop();
  });
  return started;
}

// Serves the page's folder on 127.0.0.1, as any static host would; stop()
// ends it. seen holds the paths asked for, in order.
export async function serve() {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript' };
  const seen = [];
  const server = http.createServer((request, response) => {
    seen.push(request.url);
    const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
    const file = path.join(pageDir, name);
    if (name.includes('/') || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'text/plain' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    seen,
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

// The page opened from disk.
export const fileUrl = pathToFileURL(path.join(pageDir, 'index.html')).href;

// A whole second, as the program's clock reads it, from a date and time
// in UTC.
export function second(when) {
  return Date.parse(`${when}Z`) / 1000;
}

// Runs in the page before its own script, where the engine can: keeps
// every breach of the security policy.
function preload() {
  window.brillowenViolations = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    window.brillowenViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
  });
}

// The page in a fresh context of browser, opened at url with its clock
// fixed at seconds (left real where seconds is null) and waiting for the
// first answer. It records the
// requests that the engine reports (requests while loading, afterload
// after; null where the engine reports none), errors, the requests
// refused (null where the engine does not name them) and every breach of
// its security policy that it sees.
export class Page {
  static async open(browser, url, seconds, device = desktop) {
    const opened = new Page(url);
    opened.driver = await browser.open(opened, url, seconds, device);
    opened.loaded = true;
    try {
      await opened.waiting();
    } catch (error) {
      await opened.close();
      throw error;
    }
    return opened;
  }

  constructor(url) {
    const reported = engine.can.requests === 'all' ||
      (engine.can.requests === 'served' && !url.startsWith('file:'));
    this.loaded = false;
    this.requests = reported ? [] : null;
    this.afterload = reported ? [] : null;
    this.errors = [];
    this.refused = engine.can.refused ? [] : null;
    this.sent = 0;
    this.preload = preload;
  }

  // fn(arg) run in the page, and its result (a promise is awaited).
  evaluate(fn, arg) {
    return this.driver.evaluate(fn, arg);
  }

  // Runs the source of a script in the page, outside its security policy.
  inject(source) {
    return this.driver.inject(source);
  }

  // Waits until fn(arg), run in the page, is true.
  waitFor(fn, arg) {
    return this.driver.waitFor(fn, arg);
  }

  // Waits until the drill waits for a line and the page shows the echo of
  // every line sent so far (the first alone once let an answer land
  // before the page was ready), or of echoes lines.
  async waiting(echoes = this.sent) {
    try {
      await this.driver.waitFor((count) =>
        document.getElementById('transcript').getAttribute('aria-busy') === 'false' &&
        document.querySelectorAll('#transcript .echo').length >= count, echoes);
    } catch (error) {
      const errors = await this.allErrors().catch(() => []);
      throw new Error(`the drill did not wait for a line with the echoes of all ${echoes} lines sent` +
        ` (${error.message}); errors on the page: ${JSON.stringify(errors)}`);
    }
  }

  async sends(action) {
    this.sent += 1;
    await action;
    await this.waiting();
  }

  // Types line into the focused field, as a child at a keyboard would,
  // and presses Enter.
  type(line) {
    return this.sends(this.driver.type(line));
  }

  // Puts line into the field at once, as a paste would, and presses Enter.
  paste(line) {
    return this.sends(this.driver.paste(line));
  }

  // Sends a line with a tap (a click where the engine has no touch) on
  // the button named name.
  tap(name) {
    return this.sends(this.driver.tap(name));
  }

  // Sends a line with a click on the button named name.
  click(name) {
    return this.sends(this.driver.click(name));
  }

  // Presses key (Enter, Space, Tab or Shift+Tab) where the focus is; waits
  // for nothing.
  press(key) {
    return this.driver.press(key);
  }

  // Cuts the network, or restores it; false where the engine cannot.
  setOffline(offline) {
    return this.driver.setOffline(offline);
  }

  screenshot(file) {
    return this.driver.screenshot(file);
  }

  // What the transcript shows, read from its sections of blocks of lines
  // (the text of anything else would be missing from text): output, the
  // text the drill printed; echoes, the lines echoed, in order; text,
  // everything shown; prompted, whether every echo stands straight after
  // a prompt; elements, the tags met; and textContent, all its text.
  transcript() {
    return this.evaluate(() => {
      const shown = { output: '', text: '', echoes: [], prompted: true };
      const transcript = document.getElementById('transcript');
      shown.elements = [...transcript.querySelectorAll('*')].map((e) =>
        (e.className ? `${e.tagName}.${e.className}` : e.tagName));
      for (const line of transcript.querySelectorAll(':scope > div > div > div')) {
        for (const node of line.childNodes) {
          if (node.nodeType === Node.TEXT_NODE) {
            shown.output += node.data;
          } else {
            shown.echoes.push(node.textContent);
            shown.prompted &&= /(>> |\(OK\?\) )$/.test(shown.text);
          }
          shown.text += node.textContent;
        }
      }
      shown.textContent = document.getElementById('transcript').textContent;
      return shown;
    });
  }

  // The breaches of the security policy seen so far.
  violations() {
    return this.evaluate(() => window.brillowenViolations);
  }

  // The errors seen so far.
  async allErrors() {
    await this.driver.errorsSeen?.();
    return this.errors;
  }

  close() {
    return this.driver.close();
  }
}

function run(command, args, input) {
  const ran = spawnSync(command, args, {
    input,
    env: { ...process.env, TZ: 'UTC' },
    maxBuffer: 1 << 28,
  });
  if (ran.error) {
    throw ran.error;
  }
  return ran;
}

// The bytes of lines as the page sends them: each in UTF-8 with its line
// break.
export function bytes(lines) {
  return Buffer.from(lines.map((line) => `${line}\n`).join(''), 'utf8');
}

// What the program itself prints when it starts at seconds with the lines
// as its whole standard input, and its exit status.
export function native(lines, seconds) {
  const stamp = new Date(seconds * 1000).toISOString().replace('T', ' ').slice(0, 19);
  const ran = run(setting('BRILLOWEN_FAKETIME'), ['-f', stamp, setting('BRILLOWEN_NATIVE')],
    bytes(lines));
  return { output: ran.stdout.toString('utf8'), status: ran.status };
}

// The lines a child who knows the glossary answers with in a session that
// starts at seconds: answers of them, those numbered in wrong answered
// wrong and those in restarts with "R".
export function goodinput(seconds, answers, wrong = [], restarts = []) {
  const ran = run(process.execPath, ['--no-experimental-fetch', setting('BRILLOWEN_GOOD_INPUT'),
    String(seconds), String(answers), wrong.join(','), restarts.join(',')]);
  if (ran.status !== 0) {
    throw new Error(`good_input failed: ${ran.stderr}`);
  }
  return ran.stdout.toString('utf8').split('\n').slice(0, -1);
}

// Keeps a session's input and output in the build tree as name.in and
// name.transcript; returns where.
export function keep(name, lines, output) {
  const base = path.join(artifacts, name);
  fs.writeFileSync(`${base}.in`, bytes(lines));
  fs.writeFileSync(`${base}.transcript`, output);
  return `${base}.in and ${base}.transcript`;
}

// What the transcript judge says of a session of the lines that printed
// output: '' when it holds to the rules of the drill.
export function judge(name, lines, output) {
  const where = keep(name, lines, output);
  const base = path.join(artifacts, name);
  const ran = run(process.execPath, ['--no-experimental-fetch', setting('BRILLOWEN_JUDGE'),
    `${base}.in`, `${base}.transcript`]);
  return ran.status === 0 ? '' : `${ran.stderr.toString('utf8')} (the session is in ${where})`;
}
