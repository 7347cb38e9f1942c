// Chromium, driven by playwright-core over the DevTools protocol: a
// browser a test file, a fresh context a page, the page's clock fixed by
// Playwright's, touch and a phone's viewport emulated, every request and
// every error reported, and the network cut on demand. Started for a
// secure host, it is a browser of a profile of its own instead, each page
// a new tab of it: the host's name resolved to its address by the
// browser's own rules, and the host's certificate trusted by its key,
// which the browser then takes for a valid certificate, in that run alone.
// Started to speak, it speaks through speech-dispatcher with the
// variables it is given; else it has no voices.
import crypto from 'node:crypto';
import fs from 'node:fs';

import { chromium } from 'playwright-core';

import { wire } from './contract.mjs';

export const name = 'chromium';

// What the engine's client can tell and do; see contract.mjs.
export const can = {
  phone: true, touch: true, requests: 'all', loadErrors: true, refused: true, offline: true,
  typesTab: true, init: true, noScript: true, asks: true, held: true, throttle: true, coarse: true,
  devtools: true, secureHost: true, speech: true,
};

export async function launch(settings) {
  // Without the background connections it would make on its own.
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-gpu', '--no-first-run',
    ...(settings.unpaced ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []),
    ...(settings.speech ? ['--enable-speech-dispatcher'] : [])];
  if (settings.host) {
    return launchProfile(settings, args);
  }
  const browser = await chromium.launch({ executablePath: settings.browser, args,
    ...(settings.speech ? { env: { ...process.env, ...settings.speech.environment } } : {}) });
  // A fresh context a page, closed with it.
  const tab = async (device, javaScript) => {
    const context = await browser.newContext({ ...emulated(device), javaScriptEnabled: javaScript });
    return { context, page: await context.newPage(), close: () => context.close() };
  };
  return { version: `Chromium ${browser.version()}`, open: (page, url, seconds, device, options) =>
    open(tab, page, url, seconds, device, options), close: () => browser.close() };
}

// The options of a context that emulate device.
function emulated(device) {
  return device.phone
    ? { viewport: device.viewport, deviceScaleFactor: device.scale, isMobile: true, hasTouch: true }
    : { viewport: device.viewport };
}

// The browser of settings.host.profile, started as its first page is
// opened: a device is the profile's, set as it starts, so that every tab
// of it is on the first one's device. Its clock and its network, fixed and
// cut through a page, are every tab's.
function launchProfile(settings, args) {
  const { name: host, address, certificate, profile } = settings.host;
  // The host's key, as the flag that trusts it takes it: the SHA-256 of
  // its SubjectPublicKeyInfo, in base64.
  const key = new crypto.X509Certificate(fs.readFileSync(certificate)).publicKey;
  const trusted = crypto.createHash('sha256').update(key.export({ type: 'spki', format: 'der' })).digest('base64');
  let started = null;
  let version = 'Chromium';
  const tab = async (device, javaScript) => {
    started ??= chromium.launchPersistentContext(profile, {
      executablePath: settings.browser,
      args: [...args, `--host-resolver-rules=MAP ${host} ${address}`,
        `--ignore-certificate-errors-spki-list=${trusted}`],
      ...emulated(device),
      javaScriptEnabled: javaScript,
    }).then((context) => ({ context, first: JSON.stringify({ device, javaScript }) }));
    const { context, first } = await started;
    version = `Chromium ${context.browser().version()}`;
    if (JSON.stringify({ device, javaScript }) !== first) {
      throw new Error(`a tab of a profile is on its first tab's device, with script as that has: ${first}`);
    }
    const page = await context.newPage();
    return { context, page, close: () => page.close() };
  };
  return {
    get version() { return version; },
    open: (page, url, seconds, device, options) => open(tab, page, url, seconds, device, options),
    close: async () => (await started)?.context.close(),
  };
}

const keys = { Space: 'Space', Enter: 'Enter', Tab: 'Tab', 'Shift+Tab': 'Shift+Tab' };

// The page in a tab that tab(device, javaScript) gives: { context, page,
// close }.
async function open(tab, opened, url, seconds, device, { ready = true, init, javaScript = true } = {}) {
  const { context, page, close } = await tab(device, javaScript);
  page.on('request', (request) => {
    (opened.loaded ? opened.afterload : opened.requests).push(request.url());
  });
  page.on('requestfailed', (request) => {
    opened.refused.push(`${request.url()} ${request.failure().errorText}`);
  });
  const wired = wire(page, opened);
  // Playwright's clock runs the page's frames and timers on its own;
  // without a second, the page has the real ones.
  if (seconds !== null) {
    await page.clock.setFixedTime(seconds * 1000);
  }
  await page.addInitScript(opened.preload);
  if (init) {
    await page.addInitScript(init);
  }
  try {
    await page.goto(url, { waitUntil: ready ? 'load' : 'commit' });
  } catch (error) {
    // Not opened, such as a host whose certificate is refused: no tab is
    // left behind.
    await close().catch(() => {});
    throw error;
  }
  return {
    ...wired,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    inject: (source) => page.evaluate(source),
    waitFor: (fn, arg) => page.waitForFunction(fn, arg, { timeout: 10000 }),
    keys: (text) => page.keyboard.type(text),
    fill: (line) => page.locator('#answer').fill(line),
    press: (key) => page.keyboard.press(keys[key]),
    tapSelector: (css) => (device.phone ? page.locator(css).tap() : page.locator(css).click()),
    clickSelector: (css) => page.locator(css).click(),
    tapAt: (x, y) => (device.phone ? page.touchscreen.tap(x, y) : page.mouse.click(x, y)),
    wheel: async (x, y, dy) => {
      await page.mouse.move(x, y);
      await page.mouse.wheel(0, dy);
    },
    loaded: () => page.waitForLoadState('load'),
    goto: (address) => page.goto(address),
    reload: () => page.reload(),
    back: () => page.goBack(),
    resize: (viewport) => page.setViewportSize(viewport),
    // Runs the page's main thread rate times slower, or at its own speed
    // again with 1.
    throttle: async (rate) => {
      const devtools = await context.newCDPSession(page);
      await devtools.send('Emulation.setCPUThrottlingRate', { rate });
    },
    // For the checks that only its DevTools protocol can make.
    devtools: () => context.newCDPSession(page),
    url: () => page.url(),
    setOffline: async (offline) => {
      await context.setOffline(offline);
      return true;
    },
    screenshot: (file) => page.screenshot({ path: file }),
    close,
  };
}
