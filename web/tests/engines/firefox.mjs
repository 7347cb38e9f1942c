// Firefox, driven by puppeteer-core over WebDriver BiDi: a browser a test
// file, a fresh browser context a page, the page's clock fixed by a
// script that runs before the page's own, a phone's width and touch
// emulated. BiDi reports no request of a page opened from disk, and does
// not name the requests refused.
import puppeteer from 'puppeteer-core';

export const name = 'firefox';

export const can = {
  phone: true, touch: true, requests: 'served', loadErrors: true, refused: false, offline: true,
  typesTab: true,
};

// Nowhere to reach but loopback: the remote settings, and every other
// host through a proxy, at a closed loopback port; no update, report,
// safe-browsing, captive-portal or connectivity check.
const closed = '127.0.0.1:9';
const prefs = {
  'services.settings.server': `http://${closed}/v1`,
  'network.proxy.type': 1,
  'network.proxy.http': '127.0.0.1',
  'network.proxy.http_port': 9,
  'network.proxy.ssl': '127.0.0.1',
  'network.proxy.ssl_port': 9,
  'network.proxy.share_proxy_settings': true,
  'network.proxy.allow_hijacking_localhost': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.prefetch-next': false,
  'app.update.auto': false,
  'app.update.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'browser.safebrowsing.downloads.enabled': false,
  'browser.search.update': false,
  'datareporting.healthreport.uploadEnabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.enabled': false,
  'extensions.update.enabled': false,
  'extensions.getAddons.cache.enabled': false,
  'media.gmp-manager.updateEnabled': false,
  'messaging-system.rsexperimentloader.enabled': false,
  'app.normandy.enabled': false,
  'browser.ping-centre.telemetry': false,
};

export async function launch(settings) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: settings.browser,
    headless: true,
    // A frame rate of 0 paints as soon as a frame is ready; times to the
    // microsecond.
    extraPrefsFirefox: settings.unpaced
      ? { ...prefs, 'layout.frame_rate': 0, 'privacy.reduceTimerPrecision': false } : prefs,
    env: { ...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1' },
  });
  return { version: `Firefox ${(await browser.version()).replace(/^firefox\//, '')}`,
    open: (page, url, seconds, device) => open(browser, page, url, seconds, device),
    close: () => browser.close() };
}

const keys = { Space: [' '], Enter: ['Enter'], Tab: ['Tab'], 'Shift+Tab': ['Shift', 'Tab'] };

async function open(browser, opened, url, seconds, device) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // A data: address, such as the page's icon, asks nothing of anyone.
  page.on('request', (request) => {
    if (opened.requests && !request.url().startsWith('data:')) {
      (opened.loaded ? opened.afterload : opened.requests).push(request.url());
    }
  });
  page.on('pageerror', (error) => opened.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      opened.errors.push(message.text());
    }
  });
  await page.setViewport(device.phone
    ? { ...device.viewport, deviceScaleFactor: device.scale, isMobile: true, hasTouch: true }
    : device.viewport);
  if (seconds !== null) {
    await page.evaluateOnNewDocument((ms) => {
      Date.now = () => ms;
    }, seconds * 1000);
  }
  await page.evaluateOnNewDocument(opened.preload);
  await page.goto(url);
  const button = async (text) => {
    for (const handle of await page.$$('form button')) {
      if (await handle.evaluate((b, t) => (b.getAttribute('aria-label') ?? b.textContent.trim()) === t, text)) {
        return handle;
      }
    }
    throw new Error(`no button ${text}`);
  };
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    inject: (source) => page.evaluate(source),
    waitFor: (fn, arg) => page.waitForFunction(fn, { timeout: 10000, polling: 'raf' }, arg),
    type: async (line) => {
      await page.keyboard.type(line);
      await page.keyboard.press('Enter');
    },
    paste: async (line) => {
      await page.$eval('#answer', (field, value) => {
        field.value = value;
        field.dispatchEvent(new Event('input', { bubbles: true }));
      }, line);
      await page.keyboard.press('Enter');
    },
    press: async (key) => {
      const [first, ...rest] = keys[key];
      if (rest.length === 0) {
        await page.keyboard.press(first);
        return;
      }
      await page.keyboard.down(first);
      await page.keyboard.press(rest[0]);
      await page.keyboard.up(first);
    },
    tap: async (text) => (await button(text)).tap(),
    click: async (text) => (await button(text)).click(),
    setOffline: async (offline) => {
      await page.setOfflineMode(offline);
      return true;
    },
    screenshot: (file) => page.screenshot({ path: file }),
    close: () => context.close(),
  };
}
