// Chromium, driven by playwright-core over the DevTools protocol: a
// browser a test file, a fresh context a page, the page's clock fixed by
// Playwright's, touch and a phone's viewport emulated, every request and
// every error reported, and the network cut on demand.
import { chromium } from 'playwright-core';

export const name = 'chromium';

// What the engine's client can tell and do; see support.mjs.
export const can = {
  phone: true, touch: true, requests: 'all', loadErrors: true, refused: true, offline: true,
  typesTab: true,
};

export async function launch(settings) {
  const browser = await chromium.launch({
    executablePath: settings.browser,
    // Without the background connections it would make on its own.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-gpu', '--no-first-run',
      ...(settings.unpaced ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : [])],
  });
  return { version: `Chromium ${browser.version()}`, open: (page, url, seconds, device) =>
    open(browser, page, url, seconds, device), close: () => browser.close() };
}

const keys = { Space: 'Space', Enter: 'Enter', Tab: 'Tab', 'Shift+Tab': 'Shift+Tab' };

async function open(browser, opened, url, seconds, device) {
  const context = await browser.newContext(device.phone
    ? { viewport: device.viewport, deviceScaleFactor: device.scale, isMobile: true, hasTouch: true }
    : { viewport: device.viewport });
  const page = await context.newPage();
  page.on('request', (request) => {
    (opened.loaded ? opened.afterload : opened.requests).push(request.url());
  });
  page.on('requestfailed', (request) => {
    opened.refused.push(`${request.url()} ${request.failure().errorText}`);
  });
  page.on('pageerror', (error) => opened.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      opened.errors.push(message.text());
    }
  });
  // Playwright's clock runs the page's frames and timers on its own;
  // without a second, the page has the real ones.
  if (seconds !== null) {
    await page.clock.setFixedTime(seconds * 1000);
  }
  await page.addInitScript(opened.preload);
  await page.goto(url);
  return {
    page,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    inject: (source) => page.evaluate(source),
    waitFor: (fn, arg) => page.waitForFunction(fn, arg, { timeout: 10000 }),
    type: async (line) => {
      await page.keyboard.type(line);
      await page.keyboard.press('Enter');
    },
    paste: async (line) => {
      await page.locator('#answer').fill(line);
      await page.keyboard.press('Enter');
    },
    press: (key) => page.keyboard.press(keys[key]),
    tap: (button) => page.getByRole('button', { name: button, exact: true }).tap(),
    click: (button) => page.getByRole('button', { name: button, exact: true }).click(),
    setOffline: async (offline) => {
      await context.setOffline(offline);
      return true;
    },
    screenshot: (file) => page.screenshot({ path: file }),
    close: () => context.close(),
  };
}
