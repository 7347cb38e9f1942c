// Test support for the web page's browser tests: the engine that
// BRILLOWEN_ENGINE names (chromium, firefox or webkit), driven through its
// own driver in engines/, the page opened from disk or served on
// 127.0.0.1 (or as a secure host of a name of its own) with its clock
// fixed, the program itself played the same input in the same second
// under faketime, the good player's input and the transcript judge. The
// paths come from the environment that CTest gives each test.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';

import { load, methods } from './engines/contract.mjs';
import { fakedtime } from './fakedtime.mjs';

function setting(name) {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set: run the browser tests through ctest (the web preset)`);
  }
  return value;
}

export const pageDir = setting('BRILLOWEN_PAGE_DIR');
export const artifacts = setting('BRILLOWEN_ARTIFACTS');
// The most bytes one read of the drill takes, its line break counting as
// one: the drill's own figure, which CMake reads from glossary/glossary.h.
export const textWidth = Number(setting('BRILLOWEN_TEXT_WIDTH'));
// The page's help as this build wrote it (cmake/docs.cmake): what the
// page must hold.
export const pageHelp = setting('BRILLOWEN_PAGE_HELP');

// The engine under test: its name, what its client can tell and do
// (engine.can, each flag stated in engines/contract.mjs) and its launch,
// the driver checked against that contract as it is loaded.
export const engine = await load(setting('BRILLOWEN_ENGINE'));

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
// browser and server. Told a host name, the server is a secure host of
// that name, and the browser one started for it (where
// engine.can.secureHost): it trusts the host's certificate, made for this
// run, and keeps one profile, in a folder of the run's own that goes
// with it. Told speech (where engine.can.speech), the browser speaks
// through a speech-dispatcher of its own, set up in a HOME made for the
// run (see speaking()), which started.speech then describes; the
// speech-dispatcher must have ended when the browser has.
export function browserAndServer({ host, speech = false } = {}) {
  if (host && !engine.can.secureHost) {
    throw new Error(`${engine.name} cannot be started for a secure host: engine.can.secureHost is false`);
  }
  if (speech && !engine.can.speech) {
    throw new Error(`${engine.name} cannot be started to speak: engine.can.speech is false`);
  }
  const started = {};
  const folders = [];
  const made = (kind) => {
    folders.push(fs.mkdtempSync(path.join(os.tmpdir(), `brillowen-${kind}-`)));
    return folders.at(-1);
  };
  before(async () => {
    const secure = host ? certified(host, made('secure')) : null;
    if (speech) {
      started.speech = speaking(made('speech'));
    }
    started.browser = await engine.launch({
      browser: setting('BRILLOWEN_BROWSER'),
      minibrowser: process.env.BRILLOWEN_WEBKIT_BROWSER,
      libfaketime: setting('BRILLOWEN_LIBFAKETIME'),
      fakedWaits: setting('BRILLOWEN_FAKED_WAITS'),
      ...(secure ? { host: secure.host, certutil: setting('BRILLOWEN_CERTUTIL') } : {}),
      ...(speech ? { speech: { environment: started.speech.environment } } : {}),
    });
    started.server = await serve(pageDir, secure ? { host: secure.tls } : {});
  });
  after(async () => {
    await started.browser?.close();
    await started.server?.stop();
    const left = started.speech ? await started.speech.ended() : null;
    for (const folder of folders) {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    if (left !== null) {
      throw new Error(left);
    }
  });
  return started;
}

// A HOME in folder in which speech-dispatcher speaks with espeak-ng
// through ALSA, whose default device writes the raw samples it is given
// to a file (audio) instead of a sound card; its own folders for runtime
// files and settings within it, so that nothing outside it is read or
// written. environment holds the variables that point a browser there;
// ended() resolves, once the browser has closed, to null when the
// speech-dispatcher it started kept its runtime files there and has ended
// (it ends a second after its last client), else, having ended it, to
// why that is a fault.
export function speaking(folder) {
  const file = (...parts) => path.join(folder, ...parts);
  const audio = file('audio.raw');
  fs.mkdirSync(file('.config', 'speech-dispatcher'), { recursive: true });
  fs.mkdirSync(file('run'), { mode: 0o700 });
  fs.writeFileSync(file('.asoundrc'),
    `pcm.!default { type file slave.pcm "null" file ${JSON.stringify(audio)} format "raw" }\n`);
  fs.writeFileSync(file('.config', 'speech-dispatcher', 'speechd.conf'), 'AudioOutputMethod "alsa"\nTimeout 1\n');
  const pidFile = file('run', 'speech-dispatcher', 'pid', 'speech-dispatcher.pid');
  // Running, not merely a process that has ended and waits to be reaped.
  const alive = (pid) => {
    try {
      process.kill(pid, 0);
    } catch {
      return false;
    }
    const stat = `/proc/${pid}/stat`;
    return !fs.existsSync(stat) || !/^\d+ \(.*\) Z/.test(fs.readFileSync(stat, 'utf8'));
  };
  return {
    audio,
    environment: { HOME: folder, XDG_CONFIG_HOME: file('.config'), XDG_RUNTIME_DIR: file('run'),
      XDG_CACHE_HOME: file('.cache'), XDG_DATA_HOME: file('.local', 'share') },
    ended: async () => {
      if (fs.existsSync(audio) && !fs.existsSync(file('run', 'speech-dispatcher'))) {
        return 'speech-dispatcher spoke, but kept its runtime files outside the test\'s HOME';
      }
      const pid = fs.existsSync(pidFile) ? Number(fs.readFileSync(pidFile, 'utf8')) : 0;
      for (let waited = 0; pid > 0 && alive(pid) && waited < 10000; waited += 100) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      if (pid > 0 && alive(pid)) {
        process.kill(pid, 'SIGKILL');
        return `speech-dispatcher (process ${pid}) was still running 10 s after the browser closed`;
      }
      return null;
    },
  };
}

// A certificate for the host name, signed by a certificate authority made
// with it, both made by openssl in folder, and an empty folder for the
// browser's profile beside them: host, as engine.launch() takes it (see
// engines/contract.mjs), and tls, as serve() does. Each call makes an
// authority of its own, which no browser started for another trusts.
export function certified(name, folder) {
  const file = (base) => path.join(folder, base);
  // A certificate of a new key, valid from now for a day.
  const make = (...args) => {
    const ran = run(setting('BRILLOWEN_OPENSSL'), ['req', '-x509', '-new', '-noenc', '-newkey', 'ec', '-pkeyopt',
      'ec_paramgen_curve:P-256', '-days', '1', ...args]);
    if (ran.status !== 0) {
      throw new Error(`openssl req ${args.join(' ')} failed: ${ran.stderr}`);
    }
  };
  make('-subj', '/CN=Brillowen test authority', '-keyout', file('authority.key'), '-out', file('authority.pem'),
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign');
  make('-subj', `/CN=${name}`, '-CA', file('authority.pem'), '-CAkey', file('authority.key'),
    '-keyout', file('host.key'), '-out', file('host.pem'), '-addext', `subjectAltName=DNS:${name}`,
    '-addext', 'basicConstraints=critical,CA:FALSE', '-addext', 'keyUsage=critical,digitalSignature',
    '-addext', 'extendedKeyUsage=serverAuth');
  fs.mkdirSync(file('profile'));
  return {
    host: { name, address: '127.0.0.1', authority: file('authority.pem'), certificate: file('host.pem'),
      profile: file('profile') },
    tls: { name, key: fs.readFileSync(file('host.key')), cert: fs.readFileSync(file('host.pem')) },
  };
}

// The file of dir that a request to a host of the page's folder asks for:
// { name, file, type }, the type by its extension; or null, where it names
// none, which the host answers 404.
export function fileAsked(dir, request) {
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  };
  const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
  const file = path.join(dir, name);
  if (name.includes('/') || !fs.existsSync(file)) {
    return null;
  }
  return { name, file, type: types[path.extname(name)] ?? 'text/plain' };
}

// Serves the files of dir (the page's folder unless told) on 127.0.0.1, as
// a static host set up as doc/web.md asks would: each file with the type
// of its extension, and those that name the others (the page, its worker
// and its manifest) to be checked with the host each time they are used.
// Given host, { name, key, cert }, over TLS under that certificate, at
// that name; else over plain HTTP at 127.0.0.1. stop() ends it, and every connection
// to it. seen holds the paths asked for, in order. While hold is set to a
// promise, the page is sent up to its script, and the rest once that
// promise is settled, as over a slow connection.
export async function serve(dir = pageDir, { host } = {}) {
  const unkept = ['index.html', 'sw.js', 'manifest.webmanifest'];
  const served = { seen: [] };
  const answer = async (request, response) => {
    served.seen.push(request.url);
    const asked = fileAsked(dir, request);
    if (asked === null) {
      response.writeHead(404);
      response.end();
      return;
    }
    const { name, file } = asked;
    response.writeHead(200, { 'Content-Type': asked.type,
      ...(unkept.includes(name) ? { 'Cache-Control': 'no-cache' } : {}) });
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
  };
  const server = host ? https.createServer({ key: host.key, cert: host.cert }, answer) : http.createServer(answer);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  served.url = `${host ? 'https' : 'http'}://${host?.name ?? '127.0.0.1'}:${server.address().port}/`;
  served.stop = () => new Promise((resolve) => {
    server.closeAllConnections?.();
    server.close(resolve);
  });
  return served;
}

// The page opened from disk.
export const fileUrl = pathToFileURL(path.join(pageDir, 'index.html')).href;

// Opens url in browser at seconds on device, with init run before the
// page's own script where given (see Page.open), hands the page to check,
// and closes it whatever check does.
export async function withPage(browser, check, { url = fileUrl, device = desktop, seconds, init }) {
  const page = await Page.open(browser, url, seconds, device, { init });
  try {
    await check(page);
  } finally {
    await page.close();
  }
}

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
// first answer. It records the requests that the engine reports (requests
// while loading, afterload after; null where the engine reports none),
// errors, the requests refused (null where the engine does not name them)
// and every breach of its security policy that it sees. Told ready:
// false, it returns as soon as the page's response has begun, without
// waiting for the drill; init, a function, runs in the page before its
// own script (where engine.can.init); javaScript: false turns the page's
// script off (where engine.can.noScript).
export class Page {
  static async open(browser, url, seconds, device = desktop, { ready = true, init, javaScript = true } = {}) {
    const opened = new Page(url);
    opened.driver = await browser.open(opened, url, seconds, device, { ready, init, javaScript });
    opened.loaded = true;
    if (ready) {
      try {
        await opened.waiting();
      } catch (error) {
        await opened.close();
        throw error;
      }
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
      // The page may still be on its way: nothing to wait for yet.
      await this.driver.waitFor((count) =>
        document.getElementById('transcript')?.getAttribute('aria-busy') === 'false' &&
        document.querySelectorAll('#transcript .echo').length >= count, echoes);
    } catch (error) {
      const errors = await this.allErrors().catch(() => []);
      throw new Error(`the drill did not wait for a line with the echoes of all ${echoes} lines sent` +
        ` (${error.message}); errors on the page: ${JSON.stringify(errors)}`);
    }
  }

  // Waits for action, which sends count lines, and then for the drill;
  // returns what action gave.
  async sends(action, count = 1) {
    this.sent += count;
    const done = await action;
    await this.waiting();
    return done;
  }

  // Types text into the focused field, as a child at a keyboard would,
  // and sends nothing.
  keyboard(text) {
    return this.driver.keys(text);
  }

  // Types line into the field and presses Enter; the field is tapped (or
  // clicked) first where it does not have the focus, as a child would.
  type(line) {
    return this.sends((async () => {
      await this.focusField();
      await this.driver.keys(line);
      await this.driver.press('Enter');
    })());
  }

  async focusField() {
    if (await this.evaluate(() => document.activeElement?.id !== 'answer')) {
      await this.driver.tapSelector('#answer');
    }
  }

  // Puts line into the field at once, as a paste would, and presses Enter.
  paste(line) {
    return this.sends((async () => {
      await this.focusField();
      await this.driver.fill(line);
      await this.driver.press('Enter');
    })());
  }

  // Sends line with a tap (a click where the engine has no touch) on the
  // key that sends it among the keys offered at this read: "1" or "0" at
  // a true/false question, a slot's number at a multiple-choice one, ""
  // (go on) at a pause. The key is tapped once it is on: a pause's comes
  // on a moment after it is shown.
  async tap(line) {
    const selector = keySelector(line);
    const shown = await this.evaluate((css) => document.querySelectorAll(css).length, selector);
    if (shown !== 1) {
      throw new Error(`no key sends ${JSON.stringify(line)} here: ${JSON.stringify(await this.keys())}`);
    }
    await this.keysOn();
    await this.sends(this.driver.tapSelector(selector));
  }

  // Waits until the keys of the read at hand are on: a moment after the
  // read is on screen.
  keysOn() {
    return this.waitFor(() => [...document.querySelectorAll('.keys > div:not([hidden]) button')]
      .every((b) => b.getAttribute('aria-disabled') === 'false'));
  }

  // Sends line with a click on the Send button, the field holding it,
  // once the read's keys and Send are on.
  async clickSend(line) {
    await this.keysOn();
    await this.sends((async () => {
      await this.driver.fill(line);
      await this.driver.clickSelector('#send');
    })());
  }

  // Sends lines at once from the page's form, as fast as Enter could.
  sendAll(lines) {
    return this.sends(this.evaluate((all) => {
      const form = document.getElementById('answer-form');
      const field = document.getElementById('answer');
      for (const line of all) {
        field.value = line;
        form.requestSubmit();
      }
    }, lines), lines.length);
  }

  // Presses key (Enter, Space, Tab or Shift+Tab) where the focus is; waits
  // for nothing.
  press(key) {
    return this.driver.press(key);
  }

  // A tap (a click where the engine has no touch) at x, y of the window.
  tapAt(x, y) {
    return this.driver.tapAt(x, y);
  }

  // The box of the first element that css selects, in the window's
  // pixels; null where none is shown.
  box(css) {
    return this.evaluate((selector) => {
      const element = document.querySelector(selector);
      if (!element || element.getClientRects().length === 0) {
        return null;
      }
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    }, css);
  }

  // Waits until a page opened not ready has loaded.
  loadedFully() {
    return this.driver.loaded();
  }

  // Turns the wheel by dy pixels with the pointer at x, y.
  wheel(x, y, dy) {
    return this.driver.wheel(x, y, dy);
  }

  // The address the page shows.
  url() {
    return this.driver.url();
  }

  // The kinds of the browser's own questions asked so far, each
  // answered "stay" (where engine.can.asks).
  asked() {
    return this.able('asked').asked();
  }

  // Closes the page as a child would, answering "stay" to every question
  // the browser asks, and returns their kinds (where engine.can.asks).
  leave() {
    return this.able('leave').leave();
  }

  // Opens address in this page, and waits for nothing.
  visit(address) {
    return this.driver.goto(address);
  }

  // Clicks the first element that css selects, with a mouse even on a
  // phone; waits for nothing.
  click(css) {
    return this.driver.clickSelector(css);
  }

  // A session of Chromium's DevTools protocol on this page, for the checks
  // that only it can make (where engine.can.devtools): send(method,
  // params) resolves to the answer.
  devtools() {
    return this.able('devtools').devtools();
  }

  // The driver, where it has method, which the contract lets an engine
  // declare missing; else an error that says so, for a test that did not
  // look at engine.can first.
  able(method) {
    const flag = methods[method];
    if (!engine.can[flag]) {
      throw new Error(`${engine.name} has no ${method}(): engine.can.${flag} is false`);
    }
    return this.driver;
  }

  // Opens url in this page, or the page again, and waits for the drill
  // and the echoes of echoes lines: none for a new game, every line sent
  // so far for the game the tab keeps.
  async goto(url, echoes = 0) {
    this.sent = echoes;
    await this.driver.goto(url);
    await this.waiting();
  }

  // Reloads the page, or goes back to it from another address, and waits
  // for the drill to wait again with the echoes of every line sent so far
  // (or of echoes lines, where the run was not kept).
  async reload(echoes = this.sent) {
    this.sent = echoes;
    await this.driver.reload();
    await this.waiting();
  }

  async back(echoes = this.sent) {
    this.sent = echoes;
    await this.driver.back();
    await this.waiting();
  }

  // Gives the window another size, as a turned phone or a resized window
  // does.
  resize(viewport) {
    return this.driver.resize(viewport);
  }

  // Slows the page's main thread rate times (where engine.can.throttle).
  throttle(rate) {
    return this.able('throttle').throttle(rate);
  }

  // What the page keeps in its tab's storage, and in any other.
  stored() {
    return this.evaluate(() => ({
      session: Object.fromEntries(Object.entries(sessionStorage)),
      local: localStorage.length,
      cookies: document.cookie,
    }));
  }

  // The keys offered at this read, each as the line it sends, with
  // whether it is on; the read's prompt, the end of the transcript; and
  // what the loading word or a "cannot start" message says.
  keys() {
    return this.evaluate(() => {
      const shown = [...document.querySelectorAll('.keys > div:not([hidden]) button')];
      const status = document.getElementById('status');
      const problems = [...document.querySelectorAll('.problem')]
        .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden')
        .map((e) => e.textContent.replace(/\s+/g, ' ').trim());
      return {
        offered: shown.map((b) => b.getAttribute('data-line')),
        on: shown.map((b) => b.getAttribute('aria-disabled') === 'false'),
        labels: shown.map((b) => b.textContent.trim()),
        field: !document.getElementById('answer').disabled,
        send: !document.getElementById('send').disabled,
        prompt: document.getElementById('transcript').textContent.slice(-12),
        status: status.hidden ? '' : status.textContent.replace(/\s+/g, ' ').trim(),
        problems,
      };
    });
  }

  // Cuts the network, or restores it; false where the engine cannot.
  async setOffline(offline) {
    return engine.can.offline ? this.driver.setOffline(offline) : false;
  }

  screenshot(file) {
    return this.driver.screenshot(file);
  }

  // What the transcript shows, read from its sections of blocks of lines
  // (the text of anything else would be missing from text): output, the
  // text the drill printed; echoes, the lines echoed, in order; text,
  // everything shown; elements, the tags met; marks, each marked line's
  // class and text; and textContent, all its text.
  transcript() {
    return this.evaluate(() => {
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

  // The breaches of the security policy seen so far.
  violations() {
    return this.evaluate(() => window.brillowenViolations);
  }

  // The errors seen so far.
  async allErrors() {
    await this.driver.errorsSeen();
    return this.errors;
  }

  close() {
    return this.driver.close();
  }
}

function run(command, args, input, environment = {}) {
  const ran = spawnSync(command, args, {
    input,
    env: { ...process.env, TZ: 'UTC', ...environment },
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
  const ran = run(setting('BRILLOWEN_NATIVE'), [], bytes(lines),
    fakedtime(setting('BRILLOWEN_LIBFAKETIME'), stamp));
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
// read that takes its first byte. A read takes at most textWidth bytes
// of a line, its line break counting as one, as the program reads it.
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
    left -= Math.min(textWidth, left);
    if (left === 0) {
      next += 1;
      left = sizes[next];
    }
  }
  return text + output.slice(at);
}

// Where the game stands at each read of a session that printed output,
// as the rules give it from the text alone: the read's kind, the level,
// the question of the block, the tally (right and asked since the block
// began or the restart key was last used) and the wins.
export function standings(output) {
  const reads = [];
  const at = { level: 1, question: 0, right: 0, asked: 0, wins: 0 };
  // Questions asked since the level began.
  let questions = 0;
  const prompts = { '(1/0)>> ': 'truefalse', '(0,1,2,3)>> ': 'choice', '(OK?) ': 'pause' };
  for (const line of output.split(/(?<=\n|>> |\(OK\?\) )/)) {
    if (line.startsWith('Level 1:')) {
      Object.assign(at, { level: 1, question: 0 });
      questions = 0;
    } else if (line.startsWith('Congratulations: LEVEL UP')) {
      Object.assign(at, { level: 2, question: 0 });
      questions = 0;
    } else if (line.startsWith("'")) {
      questions += 1;
      at.question = (questions - 1) % 20 + 1;
      at.asked += 1;
    } else if (line.startsWith('CORRECT (')) {
      at.right += 1;
    } else if (line.startsWith('***** FINAL SCORE')) {
      Object.assign(at, { right: 0, asked: 0 });
    } else if (line.includes('Win Count of')) {
      at.wins += 1;
    }
    const kind = Object.entries(prompts).find(([prompt]) => line.endsWith(prompt));
    if (kind) {
      reads.push({ kind: kind[1], ...at });
    }
  }
  return reads;
}

// The key that sends line among those offered at the read at hand.
export function keySelector(line) {
  return `.keys > div:not([hidden]) button[data-line="${line}"]`;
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
