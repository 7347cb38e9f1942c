// Firefox, driven by puppeteer-core over WebDriver BiDi: a browser a test
// file, a fresh browser context a page, the page's clock fixed by a
// script that runs before the page's own, a phone's width and touch
// emulated. BiDi reports no request of a page opened from disk, and does
// not name the requests refused. Started for a secure host, it is a
// browser of a profile of its own, each page a new tab of it: the host's
// certificate authority trusted in the profile's certificate database,
// which certutil makes before the browser starts, the host's name sent
// past the proxy and resolved to its address, in that run alone. Started
// to speak, it speaks through speech-dispatcher with the variables it is
// given; else its speech is off.
import { spawnSync } from 'node:child_process';

import puppeteer from 'puppeteer-core';

import { wire } from './contract.mjs';

export const name = 'firefox';

export const can = {
  phone: true, touch: true, requests: 'served', loadErrors: true, refused: false, offline: true,
  typesTab: true, init: true, noScript: false, asks: true, held: true, throttle: false, coarse: false,
  devtools: false, secureHost: true, speech: true,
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
  const { host } = settings;
  if (host) {
    trust(settings.certutil, host);
  }
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: settings.browser,
    headless: true,
    ...(host ? { userDataDir: host.profile } : {}),
    extraPrefsFirefox: {
      ...prefs,
      // A frame rate of 0 paints as soon as a frame is ready; times to the
      // microsecond.
      ...(settings.unpaced ? { 'layout.frame_rate': 0, 'privacy.reduceTimerPrecision': false } : {}),
      ...(host ? { 'network.proxy.no_proxies_on': host.name, 'network.dns.forceResolve': host.address } : {}),
      // Firefox speaks through speech-dispatcher, which it would start
      // with the test runner's own HOME: it speaks only where told to, in
      // the HOME it is told.
      'media.webspeech.synth.enabled': Boolean(settings.speech),
    },
    env: { ...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1', ...settings.speech?.environment },
  });
  // A fresh browser context a page, closed with it; or a new tab of the
  // profile.
  const tab = async () => {
    const context = host ? browser.defaultBrowserContext() : await browser.createBrowserContext();
    const page = await context.newPage();
    return { page, close: () => (host ? page.close() : context.close()) };
  };
  return { version: `Firefox ${(await browser.version()).replace(/^firefox\//, '')}`,
    open: (page, url, seconds, device, options) => open(tab, page, url, seconds, device, options),
    close: () => browser.close() };
}

// Makes the certificate database of host.profile, an empty folder, with
// host.authority, which signed the host's certificate, trusted to name
// hosts.
function trust(certutil, host) {
  const database = `sql:${host.profile}`;
  for (const args of [['-N', '--empty-password'],
    ['-A', '-n', 'Brillowen test authority', '-t', 'C,,', '-i', host.authority]]) {
    const ran = spawnSync(certutil, [...args, '-d', database]);
    if (ran.error || ran.status !== 0) {
      throw new Error(`certutil ${args.join(' ')} -d ${database} failed: ${ran.error?.message ?? ran.stderr}`);
    }
  }
}

const keys = { Space: [' '], Enter: ['Enter'], Tab: ['Tab'], 'Shift+Tab': ['Shift', 'Tab'] };

// The page in a tab that tab() gives: { page, close }.
async function open(tab, opened, url, seconds, device, { ready = true, init, javaScript = true } = {}) {
  const { page, close } = await tab();
  // A data: address, such as the page's icon, asks nothing of anyone.
  page.on('request', (request) => {
    if (opened.requests && !request.url().startsWith('data:')) {
      (opened.loaded ? opened.afterload : opened.requests).push(request.url());
    }
  });
  const wired = wire(page, opened);
  await page.setViewport(device.phone
    ? { ...device.viewport, deviceScaleFactor: device.scale, isMobile: true, hasTouch: true }
    : device.viewport);
  if (seconds !== null) {
    await page.evaluateOnNewDocument((ms) => {
      Date.now = () => ms;
    }, seconds * 1000);
  }
  await page.evaluateOnNewDocument(opened.preload);
  if (init) {
    await page.evaluateOnNewDocument(init);
  }
  if (!javaScript) {
    throw new Error('Firefox\'s WebDriver BiDi here cannot turn a page\'s script off');
  }
  // Not ready: back once the page's response has begun, the rest of its
  // load left to go on; loaded() waits for it, and names the error that
  // ended it, if one did.
  let failure = null;
  try {
    if (ready) {
      await page.goto(url);
    } else {
      const going = page.goto(url);
      await committed(page, going);
      going.catch((error) => {
        failure = error;
      });
    }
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
    waitFor: (fn, arg) => page.waitForFunction(fn, { timeout: 10000, polling: 'raf' }, arg),
    keys: (text) => page.keyboard.type(text),
    fill: (line) => page.$eval('#answer', (field, value) => {
      field.value = value;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }, line),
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
    tapSelector: async (css) => {
      const element = await page.$(css);
      await (device.phone ? element.tap() : element.click());
    },
    clickSelector: async (css) => (await page.$(css)).click(),
    tapAt: (x, y) => (device.phone ? page.touchscreen.tap(x, y) : page.mouse.click(x, y)),
    wheel: async (x, y, dy) => {
      await page.mouse.move(x, y);
      await page.mouse.wheel({ deltaY: dy });
    },
    loaded: async () => {
      try {
        await page.waitForFunction(() => document.readyState === 'complete', { timeout: 10000 });
      } catch (error) {
        throw failure ?? error;
      }
    },
    goto: (address) => page.goto(address),
    reload: () => page.reload(),
    // Back, done when the browser has gone back: a page that it brings
    // from its cache fires no load, which puppeteer's goBack waits for.
    back: () => {
      const context = page.mainFrame().browsingContext;
      return context.userContext.browser.session.send('browsingContext.traverseHistory',
        { context: context.id, delta: -1 });
    },
    resize: (viewport) => page.setViewport(device.phone
      ? { ...viewport, deviceScaleFactor: device.scale, isMobile: true, hasTouch: true } : viewport),
    url: () => page.evaluate(() => location.href),
    setOffline: async (offline) => {
      await page.setOfflineMode(offline);
      return true;
    },
    screenshot: (file) => page.screenshot({ path: file }),
    close,
  };
}

// Waits until the navigation that going makes is committed: its response
// has begun, and its document is the one the page shows from then on. The
// browser's own event tells (seen through puppeteer's objects beneath the
// page, which has no event for it), not a script in the page: while a
// navigation is under way, the document that a script runs in is replaced
// (about:blank, a passing one, then the page's own), and Firefox answers a
// script caught in one being discarded with an error ("TypeError:
// right-hand side of 'in' should be an object, got null") that puppeteer's
// waits do not take for a navigation, so that such a wait ended at once
// with "Waiting failed". A navigation that fails first rejects with its
// own error.
async function committed(page, going) {
  const context = page.mainFrame().browsingContext;
  const session = context.userContext.browser.session;
  let seen;
  const commit = new Promise((resolve) => {
    seen = (info) => {
      if (info.context === context.id && info.url !== 'about:blank') {
        resolve();
      }
    };
    session.on('browsingContext.navigationCommitted', seen);
  });
  try {
    await Promise.race([commit, going]);
  } finally {
    session.off('browsingContext.navigationCommitted', seen);
  }
}
