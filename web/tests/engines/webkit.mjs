// WebKit: WebKitWebDriver and its MiniBrowser, driven by selenium-webdriver
// over classic WebDriver, in the X display that the test runs under
// (xvfb-run). Classic WebDriver has no script that runs before the
// page's, so the page's clock is fixed by starting the driver, and with it
// the browser, under libfaketime at the page's second with the monotonic
// clock left real, its condition variables' timed waits taken over from
// libfaketime by the tests' own library (testing/faked_waits.cc): one
// driver a page. It reports no request, no error and
// no breach of the security policy while the page loads (the listeners
// start once it has loaded), has no touch (a tap is a click), cannot cut
// the network, and cannot make a window as narrow as a phone's. Nor is it
// started for a secure host: MiniBrowser trusts no certificate authority
// but the system's (it can only ignore every TLS error, which is no
// secure host's trust), finds a name only through the system's resolver
// or a proxy, and a driver a page shares no profile between its pages.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import webdriver from 'selenium-webdriver';

import { fakedtime } from '../fakedtime.mjs';

const { Builder, By, Key } = webdriver;

export const name = 'webkit';

export const can = {
  phone: false, touch: false, requests: 'none', loadErrors: false, refused: false, offline: false,
  typesTab: false, init: false, noScript: false, asks: false, held: false, throttle: false, coarse: false,
  devtools: false, secureHost: false, speech: false,
};

export async function launch(settings) {
  // Selenium's own manager, which would look drivers up and download
  // them, is never wanted: the driver is started here and reached at its
  // address. Should anything call the manager, it fails at once.
  process.env.SE_MANAGER_PATH = '/nonexistent/selenium-manager';
  process.env.SE_OFFLINE = 'true';
  const browser = settings.minibrowser ?? path.join(path.dirname(settings.browser), '..',
    'lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser');
  let version = 'WebKit';
  return {
    get version() { return version; },
    open: async (page, url, seconds, device, options) => {
      const opened = await open(settings, browser, page, url, seconds, device, options);
      version = `WebKit ${opened.version}`;
      return opened;
    },
    close: async () => {},
  };
}

// The drivers running, each ended with the tests at the latest.
const running = new Set();
process.on('exit', () => {
  for (const stop of running) {
    stop();
  }
});

const keys = { Space: [Key.SPACE], Enter: [Key.ENTER], Tab: [Key.TAB], 'Shift+Tab': [Key.SHIFT, Key.TAB] };

// The port at which process pid listens on 127.0.0.1, from Linux's table
// of TCP sockets and the process's open files; null while it does not.
function listening(pid) {
  const files = new Set();
  try {
    for (const fd of fs.readdirSync(`/proc/${pid}/fd`)) {
      files.add(fs.readlinkSync(`/proc/${pid}/fd/${fd}`));
    }
  } catch {
    // Ended, or a file closed while they were read: looked at again.
    return null;
  }
  for (const line of fs.readFileSync('/proc/net/tcp', 'utf8').split('\n')) {
    const fields = line.trim().split(/\s+/);
    const [address, port] = fields[1]?.split(':') ?? [];
    if (address === '0100007F' && fields[3] === '0A' && files.has(`socket:[${fields[9]}]`)) {
      return parseInt(port, 16);
    }
  }
  return null;
}

// Starts the driver, its clock set by clock; { port, stop }. It listens
// at a port the system gives it, found once it listens: a port found free
// beforehand could be taken by another program (another run's driver
// among them) before the driver had it.
async function start(settings, clock) {
  const driverProcess = spawn(settings.browser, ['--host=127.0.0.1', '--port=0'], {
    // Painted by the CPU, unless settings.ownPainting: WebKit's GPU
    // painting threads, on this machine's software OpenGL, now and then
    // crash the page's process on a busy machine (a segfault in
    // swrast_dri.so). The bench measures the painting a family's browser
    // does.
    env: { ...process.env, TZ: 'UTC', ...(settings.ownPainting ? {} : { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' }),
      ...clock },
    stdio: ['ignore', 'ignore', 'inherit'],
    // A process group of its own, which ends with the page: the
    // driver and the browser it starts.
    detached: true,
  });
  const stop = () => {
    running.delete(stop);
    try {
      process.kill(-driverProcess.pid, 'SIGTERM');
    } catch {
      // Already ended.
    }
    // libfaketime in the driver keeps its clock for the browser in shared
    // memory named by the driver's process ID, which a driver ended by a
    // signal leaves behind.
    for (const file of [`faketime_shm_${driverProcess.pid}`, `sem.faketime_sem_${driverProcess.pid}`]) {
      fs.rmSync(path.join('/dev/shm', file), { force: true });
    }
  };
  running.add(stop);
  let ended = false;
  driverProcess.on('exit', () => {
    ended = true;
  });
  for (;;) {
    const port = listening(driverProcess.pid);
    if (port !== null) {
      return { port, stop };
    }
    if (ended) {
      stop();
      throw new Error('WebKitWebDriver ended before it listened');
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function open(settings, browser, opened, url, seconds, device, { ready = true } = {}) {
  const stamp = seconds === null ? null : new Date(seconds * 1000).toISOString().replace('T', ' ').slice(0, 19);
  const { port, stop } = await start(settings, stamp === null ? {} : fakedtime(settings.libfaketime, stamp, settings.fakedWaits ?? null));
  let driver;
  try {
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      // Not ready: back once the page's document is parsed. A script sent
      // to the page sooner may go to the document being left, and be lost
      // with it ("Callback was not called before the unload event").
      pageLoadStrategy: ready ? 'normal' : 'eager',
      'webkitgtk:browserOptions': { binary: browser, args: ['--automation'] },
    }).build();
    await driver.manage().window().setRect({ width: device.viewport.width, height: device.viewport.height });
    await driver.get(url);
    if (ready) {
      await driver.executeScript(`(${opened.preload})(); (${afterload})(arguments[0]);`, 0);
    }
  } catch (error) {
    await driver?.quit().catch(() => {});
    stop();
    throw error;
  }
  const capabilities = await driver.getCapabilities();
  const evaluate = async (fn, arg) => {
    const result = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0])).then(
        (value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`, arg);
    if (result && 'error' in result) {
      throw new Error(result.error);
    }
    return result?.value;
  };
  // Waits until the page's last change is painted.
  const painted = () => evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const send = (...strokes) => driver.actions().sendKeys(...strokes).perform();
  const errorsSeen = async () => {
    opened.errors.push(...await driver.executeScript('return (window.brillowenErrors ?? []).splice(0)'));
  };
  return {
    version: capabilities.get('browserVersion'),
    evaluate,
    inject: (source) => driver.executeScript(source),
    waitFor: (fn, arg) => driver.wait(() => evaluate(fn, arg), 10000),
    // A tab sent as a key moves the focus, here as in a browser: one in a
    // line is put into the field by script, as a paste would.
    keys: async (text) => {
      const [first, ...rest] = text.split('\t');
      if (first !== '') {
        await send(first);
      }
      for (const piece of rest) {
        await driver.executeScript(`const field = document.activeElement;
          field.setRangeText('\\t', field.selectionStart, field.selectionEnd, 'end');
          field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: '\\t' }));`);
        if (piece !== '') {
          await send(piece);
        }
      }
    },
    fill: (line) => driver.executeScript(`const field = document.getElementById('answer');
        field.value = arguments[0]; field.dispatchEvent(new Event('input', { bubbles: true }));`, line),
    press: async (key) => {
      const [first, ...rest] = keys[key];
      if (rest.length === 0) {
        await send(first);
        return;
      }
      await driver.actions().keyDown(first).sendKeys(rest[0]).keyUp(first).perform();
    },
    tapSelector: async (css) => (await driver.findElement(By.css(css))).click(),
    clickSelector: async (css) => (await driver.findElement(By.css(css))).click(),
    tapAt: (x, y) => driver.actions().move({ x: Math.round(x), y: Math.round(y) }).click().perform(),
    // Once the page's last change is painted: a wheel turned sooner is
    // lost, scrolling nothing.
    wheel: async (x, y, dy) => {
      await painted();
      await driver.actions().scroll(Math.round(x), Math.round(y), 0, dy).perform();
    },
    loaded: async () => {
      await driver.wait(() => driver.executeScript('return document.readyState === "complete"'), 10000);
      await driver.executeScript(`(${opened.preload})(); (${afterload})(arguments[0]);`, 0);
    },
    goto: async (address) => {
      await driver.get(address);
      await driver.executeScript(`(${opened.preload})(); (${afterload})(arguments[0]);`, 0);
    },
    reload: async () => {
      await driver.navigate().refresh();
      await driver.executeScript(`(${opened.preload})(); (${afterload})(arguments[0]);`, 0);
    },
    back: async () => {
      await driver.navigate().back();
      await driver.executeScript(`(${opened.preload})(); (${afterload})(arguments[0]);`, 0);
    },
    resize: (viewport) => driver.manage().window().setRect(viewport),
    url: () => driver.getCurrentUrl(),
    screenshot: async (file) => {
      const { writeFile } = await import('node:fs/promises');
      // What the page last changed is on screen only once it is painted.
      await painted();
      await writeFile(file, await driver.takeScreenshot(), 'base64');
    },
    errorsSeen,
    close: async () => {
      try {
        await errorsSeen().catch(() => {});
        await driver.quit();
      } finally {
        stop();
      }
    },
  };
}

// In the page once it has loaded: keeps its errors from then on.
function afterload() {
  window.brillowenErrors = [];
  window.addEventListener('error', (event) => window.brillowenErrors.push(event.message));
  window.addEventListener('unhandledrejection', (event) => window.brillowenErrors.push(String(event.reason)));
}
