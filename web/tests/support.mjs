// Test support for the web page's browser tests: Chromium driven by
// playwright-core, the page opened from disk or served on 127.0.0.1 with
// its clock fixed, the program itself played the same input in the same
// second under faketime, the good player's input and the transcript
// judge. The paths come from the environment that CTest gives each test.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

function setting(name) {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set: run the browser tests through ctest (the web preset)`);
  }
  return value;
}

export const pageDir = setting('BRILLOWEN_PAGE_DIR');
export const artifacts = setting('BRILLOWEN_ARTIFACTS');

// A phone held upright: 360 CSS pixels wide, touch, the mobile viewport.
export const phone = {
  viewport: { width: 360, height: 740 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};
export const desktop = { viewport: { width: 1280, height: 800 } };

// Headless Chromium, without the background connections it would make to
// the network on its own.
export function launch() {
  return chromium.launch({
    executablePath: setting('BRILLOWEN_CHROMIUM'),
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-gpu',
      '--no-first-run',
    ],
  });
}

// Starts Chromium and the page's server before the tests of a file, and
// stops them after; the object returned holds them as browser and server.
export function chromiumAndServer() {
  const started = {};
  before(async () => {
    started.browser = await launch();
    started.server = await serve();
  });
  after(async () => {
    await started.browser?.close();
    await started.server?.stop();
  });
  return started;
}

// Serves the files of dir (the page's folder unless told) on 127.0.0.1, as
// any static host would; stop() ends it. While hold is set to a promise,
// the page is sent up to its script, and the rest once that promise is
// settled, as over a slow connection.
export async function serve(dir = pageDir) {
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  };
  const served = {};
  const server = http.createServer(async (request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
    const file = path.join(dir, name);
    if (name.includes('/') || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'text/plain' });
    const content = fs.readFileSync(file);
    const hold = served.hold;
    if (name === 'index.html' && hold) {
      const at = content.indexOf('<script>');
      response.write(content.subarray(0, at));
      await hold;
      response.end(content.subarray(at));
      return;
    }
    response.end(content);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  served.url = `http://127.0.0.1:${server.address().port}/`;
  served.stop = () => new Promise((resolve) => {
    server.closeAllConnections?.();
    server.close(resolve);
  });
  return served;
}

// The page opened from disk.
export const fileUrl = pathToFileURL(path.join(pageDir, 'index.html')).href;

// A whole second, as the program's clock reads it, from a date and time
// in UTC.
export function second(when) {
  return Date.parse(`${when}Z`) / 1000;
}

// The page in a fresh context of browser, opened at url with its clock
// fixed at seconds and waiting for the first answer. It records every
// request, every error and every breach of its security policy. Told
// ready: false, it returns as soon as the page's response has begun,
// without waiting for the drill; init, a function, runs in the page
// before its own script; javaScript: false turns the page's script off.
export class Page {
  static async open(browser, url, seconds, device = desktop, { ready = true, init, javaScript = true } = {}) {
    const context = await browser.newContext({ ...device, javaScriptEnabled: javaScript });
    const page = await context.newPage();
    const opened = new Page(context, page);
    await page.clock.setFixedTime(seconds * 1000);
    await page.addInitScript(() => {
      window.brillowenViolations = [];
      document.addEventListener('securitypolicyviolation', (event) => {
        window.brillowenViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
      });
    });
    if (init) {
      await page.addInitScript(init);
    }
    await page.goto(url, { waitUntil: ready ? 'load' : 'commit' });
    opened.loaded = true;
    if (ready) {
      await opened.waiting();
    }
    return opened;
  }

  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.loaded = false;
    this.requests = [];
    this.afterload = [];
    this.errors = [];
    this.refused = [];
    page.on('request', (request) => {
      (this.loaded ? this.afterload : this.requests).push(request.url());
    });
    page.on('requestfailed', (request) => {
      this.refused.push(`${request.url()} ${request.failure().errorText}`);
    });
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') {
        this.errors.push(message.text());
      }
    });
  }

  // Waits until the drill waits for a line.
  async waiting() {
    await this.page.waitForSelector('#transcript[aria-busy="false"]', { state: 'attached', timeout: 10000 });
  }

  // Types line into the focused field, as a child at a keyboard would,
  // and presses Enter.
  async type(line) {
    await this.page.keyboard.type(line);
    await this.page.keyboard.press('Enter');
    await this.waiting();
  }

  // Puts line into the field at once, as a paste would, and presses Enter.
  async paste(line) {
    await this.page.locator('#answer').fill(line);
    await this.page.keyboard.press('Enter');
    await this.waiting();
  }

  // Sends line with a tap on the key that sends it among the keys offered
  // at this read: "1" or "0" at a true/false question, a slot's number at
  // a multiple-choice one, "" (go on) at a pause. The key of a pause is
  // tapped once it comes on.
  async tap(line) {
    const key = this.page.locator(`.keys > div:not([hidden]) button[data-line="${line}"]`);
    if (await key.count() !== 1) {
      throw new Error(`no key sends ${JSON.stringify(line)} here: ${JSON.stringify(await this.keys())}`);
    }
    await key.tap();
    await this.waiting();
  }

  // Sends line with a click on the Send button, the field holding it.
  async clickSend(line) {
    await this.page.locator('#answer').fill(line);
    await this.page.locator('button[type=submit]').click();
    await this.waiting();
  }

  // Sends lines at once from the page's form, as fast as Enter could.
  async sendAll(lines) {
    await this.page.evaluate((all) => {
      const form = document.getElementById('answer-form');
      const field = document.getElementById('answer');
      for (const line of all) {
        field.value = line;
        form.requestSubmit();
      }
    }, lines);
    await this.waiting();
  }

  // The keys offered at this read, each as the line it sends, with
  // whether it is on; the read's prompt, the end of the transcript; and
  // what the loading word or a "cannot start" message says.
  keys() {
    return this.page.evaluate(() => {
      const shown = [...document.querySelectorAll('.keys > div:not([hidden]) button')];
      const status = document.getElementById('status');
      const problems = [...document.querySelectorAll('.problem')]
        .filter((e) => e.getClientRects().length > 0).map((e) => e.textContent.replace(/\s+/g, ' ').trim());
      return {
        offered: shown.map((b) => b.getAttribute('data-line')),
        on: shown.map((b) => !b.disabled),
        labels: shown.map((b) => b.textContent.trim()),
        field: !document.getElementById('answer').disabled,
        send: !document.querySelector('button[type=submit]').disabled,
        prompt: document.getElementById('transcript').textContent.slice(-12),
        status: status.hidden ? '' : status.textContent.replace(/\s+/g, ' ').trim(),
        problems,
      };
    });
  }

  // What the transcript shows, read from its sections of blocks of lines
  // (the text of anything else would be missing from text): output, the
  // text the drill printed; echoes, the lines echoed, in order; text,
  // everything shown; elements, the tags met; marks, each marked line's
  // class and text; and textContent, all its text.
  transcript() {
    return this.page.evaluate(() => {
      const shown = { output: '', text: '', echoes: [], marks: [] };
      const transcript = document.getElementById('transcript');
      shown.elements = [...transcript.querySelectorAll('*')].map((e) =>
        (e.className ? `${e.tagName}.${e.className}` : e.tagName));
      for (const line of transcript.querySelectorAll(':scope > div > div > div')) {
        if (line.className) {
          shown.marks.push([line.className, line.textContent]);
        }
        for (const node of line.childNodes) {
          if (node.nodeType === Node.ELEMENT_NODE && node.classList.contains('echo')) {
            shown.echoes.push(node.textContent);
          } else {
            shown.output += node.textContent;
          }
          shown.text += node.textContent;
        }
      }
      shown.textContent = document.getElementById('transcript').textContent;
      return shown;
    });
  }

  violations() {
    return this.page.evaluate(() => window.brillowenViolations);
  }

  close() {
    return this.context.close();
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

// What the page shows for output, the program's own, when it was sent
// lines: output with each line echoed straight after the prompt of the
// read that takes its first byte. A read takes at most 2055 bytes of a
// line, its line break counting as one, as the program reads it.
export function echoed(output, lines) {
  const sizes = lines.map((line) => Buffer.byteLength(line, 'utf8') + 1);
  const prompt = />> |\(OK\?\) /g;
  let text = '';
  let at = 0;
  let next = 0;
  let left = sizes[0];
  for (let found = prompt.exec(output); found !== null && next < lines.length; found = prompt.exec(output)) {
    const end = found.index + found[0].length;
    text += output.slice(at, end);
    at = end;
    if (left === sizes[next]) {
      text += `${lines[next]}\n`;
    }
    left -= Math.min(2055, left);
    if (left === 0) {
      next += 1;
      left = sizes[next];
    }
  }
  return text + output.slice(at);
}

// The keys a read offers, each as the line it sends, by its prompt.
export function keysfor(prompt) {
  if (prompt.endsWith('(1/0)>> ')) {
    return ['1', '0'];
  }
  if (prompt.endsWith('(0,1,2,3)>> ')) {
    return ['0', '1', '2', '3'];
  }
  return prompt.endsWith('(OK?) ') ? [''] : [];
}
