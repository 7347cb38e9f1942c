// Chromium, driven by playwright-core over the DevTools protocol: a
// browser a test file, a fresh context a page, the page's clock fixed by
// Playwright's, touch and a phone's viewport emulated, every request and
// every error reported, and the network cut on demand.
import { chromium } from 'playwright-core';

import { wire } from './contract.mjs';

export const name = 'chromium';

// What the engine's client can tell and do; see contract.mjs.
export const can = {
  phone: true, touch: true, requests: 'all', loadErrors: true, refused: true, offline: true,
  typesTab: true, init: true, noScript: true, asks: true, held: true, throttle: true, coarse: true,
  devtools: true,
};

export async function launch(settings) {
  const browser = await chromium.launch({
    executablePath: settings.browser,
    // Without the background connections it would make on its own.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-gpu', '--no-first-run',
      ...(settings.unpaced ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : [])],
  });
  return { version: `Chromium ${browser.version()}`, open: (page, url, seconds, device, options) =>
    open(browser, page, url, seconds, device, options), close: () => browser.close() };
}

const keys = { Space: 'Space', Enter: 'Enter', Tab: 'Tab', 'Shift+Tab': 'Shift+Tab' };

async function open(browser, opened, url, seconds, device, { ready = true, init, javaScript = true } = {}) {
  const context = await browser.newContext({
    ...(device.phone
      ? { viewport: device.viewport, deviceScaleFactor: device.scale, isMobile: true, hasTouch: true }
      : { viewport: device.viewport }),
    javaScriptEnabled: javaScript,
  });
  const page = await context.newPage();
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
  await page.goto(url, { waitUntil: ready ? 'load' : 'commit' });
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
    close: () => context.close(),
  };
}
