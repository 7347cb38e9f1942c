// What a driver of an engine (chromium.mjs, firefox.mjs, webkit.mjs) is:
// the one statement of it, checked when a driver is loaded, and the
// wiring that drivers over Playwright's and Puppeteer's pages share.
//
// A driver module exports
//   name      the engine's name, as BRILLOWEN_ENGINE gives it;
//   can       what its client can tell and do: each flag of `flags` below,
//             and no other;
//   launch(settings)
//             starts the browser; resolves to { version, open, close },
//             open(page, url, seconds, device, options) resolving to the
//             driver's side of one opened page: every method of `methods`
//             below, but those that a flag of `can` set to false declares
//             missing, or rejecting, with no page of it left open, where
//             the page cannot be opened. Where can.secureHost,
//             settings.host (see the flag) starts a browser for a secure
//             host instead.
// load() refuses, with a message that names it, a driver that lacks any
// of that, and checks each page it opens in the same way.

// Each flag of `can`: what it tells, and the values it may take.
export const flags = {
  phone: 'a phone\'s width and touch can be emulated',
  touch: 'a tap is a touch (else a click)',
  requests: 'which requests it reports: \'all\', \'served\' (none of a page opened from disk) or \'none\'',
  loadErrors: 'errors and breaches of the security policy are seen while the page loads',
  refused: 'it names the requests it refused',
  offline: 'it can cut the network',
  typesTab: 'a tab can be typed into the field with the keyboard',
  init: 'a script can run in the page before its own',
  noScript: 'the page\'s script can be turned off',
  asks: 'the browser\'s own "leave this page?" question can be seen',
  held: 'a page whose script is held back can be driven before it has loaded',
  throttle: 'the page\'s main thread can be slowed',
  coarse: 'an emulated phone\'s pointer is coarse, as a touch screen\'s is',
  devtools: 'Chromium\'s DevTools protocol can be spoken to the page',
  secureHost: 'it can be started with settings.host, { name, address, authority, certificate, profile }: name'
    + ' resolved to address, the host\'s certificate (a file), signed by authority (a file), trusted for that run'
    + ' alone, and each page opened a new tab of one profile, not a private one, kept in profile (an empty folder)',
  speech: 'it can be started with settings.speech, { environment }: the page\'s speech synthesis spoken through'
    + ' speech-dispatcher, the browser run with those variables (a HOME of the test\'s own and its folders)',
};
const requestKinds = ['all', 'served', 'none'];

// Each method of an opened page's driver, and the flag whose false
// declares it missing (null: every driver has it).
export const methods = {
  evaluate: null, // (fn, arg): fn(arg) run in the page, its result awaited
  inject: null, // (source): a script's source run in the page
  waitFor: null, // (fn, arg): until fn(arg) in the page is true
  keys: null, // (text): typed where the focus is
  fill: null, // (line): put into the answer field at once
  press: null, // (key): Enter, Space, Tab or Shift+Tab
  tapSelector: null, // (css): a tap, a click where there is no touch
  clickSelector: null, // (css): a click
  tapAt: null, // (x, y): a tap, a click where there is no touch
  wheel: null, // (x, y, dy): the wheel turned with the pointer at x, y
  loaded: null, // (): until a page opened not ready has loaded
  goto: null, // (address): opened in this page
  reload: null, // (): the page loaded again
  back: null, // (): Back
  resize: null, // (viewport): the window's new size
  url: null, // (): the address shown
  screenshot: null, // (file): a PNG of the window
  errorsSeen: null, // (): the errors seen in the page so far added to page.errors
  close: null, // (): the page closed, its context with it
  setOffline: 'offline', // (offline): the network cut or restored
  asked: 'asks', // (): the kinds of the browser's questions so far
  leave: 'asks', // (): closed as a child would, each question answered "stay"
  throttle: 'throttle', // (rate): the main thread rate times slower
  devtools: 'devtools', // (): a DevTools protocol session of the page, { send(method, params) }
};

// What module, a driver's, lacks or gets wrong; [] when nothing.
export function faults(module) {
  const found = [];
  if (typeof module.name !== 'string' || module.name === '') {
    found.push('no name');
  }
  if (typeof module.launch !== 'function') {
    found.push('no launch()');
  }
  const can = module.can ?? {};
  if (typeof module.can !== 'object' || module.can === null) {
    found.push('no can');
  }
  for (const flag of Object.keys(flags)) {
    const value = can[flag];
    const fits = flag === 'requests' ? requestKinds.includes(value) : typeof value === 'boolean';
    if (!fits) {
      found.push(`can.${flag} ${value === undefined ? 'is not declared' : `is ${JSON.stringify(value)}`}`);
    }
  }
  for (const flag of Object.keys(can)) {
    if (!(flag in flags)) {
      found.push(`can.${flag} is no flag of the contract`);
    }
  }
  return found;
}

// The methods that driver, the side of one opened page of an engine that
// can what can says, lacks without declaring them missing.
export function lacking(driver, can) {
  return Object.entries(methods)
    .filter(([method, flag]) => (flag === null || can[flag]) && typeof driver?.[method] !== 'function')
    .map(([method, flag]) => (flag === null ? method : `${method} (can.${flag} is true)`));
}

// The driver module as loaded from where, checked; its launch checks every
// page it opens. Throws, naming what is missing, where it breaks the
// contract.
export function checked(module, where) {
  const found = faults(module);
  if (found.length > 0) {
    throw new Error(`the driver ${where} is refused: ${found.join('; ')}`);
  }
  const launch = async (settings) => {
    const browser = await module.launch(settings);
    const open = browser.open.bind(browser);
    return Object.defineProperty(Object.create(browser), 'open', {
      value: async (...args) => {
        const driver = await open(...args);
        const missing = lacking(driver, module.can);
        if (missing.length > 0) {
          await driver?.close?.().catch(() => {});
          throw new Error(`the driver ${where} is refused: an opened page has no ${missing.join(', ')}`);
        }
        return driver;
      },
    });
  };
  return Object.freeze({ name: module.name, can: Object.freeze({ ...module.can }), launch });
}

// The driver of the engine called name, loaded from this folder and
// checked.
export async function load(name) {
  const where = new URL(`./${name}.mjs`, import.meta.url);
  return checked(await import(where.href), `${name}.mjs`);
}

// The wiring of a page of Playwright or Puppeteer, whose events are alike:
// each error thrown in the page or logged to its console as one is added
// to opened.errors; each of the browser's own questions is kept and
// answered "leave", but "stay" while the page is being left by the
// returned leave(). Returns { asked, leave, errorsSeen } for the driver.
export function wire(page, opened) {
  const asked = [];
  let staying = false;
  page.on('dialog', (dialog) => {
    asked.push(dialog.type());
    (staying ? dialog.dismiss() : dialog.accept()).catch(() => {});
  });
  page.on('pageerror', (error) => opened.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      opened.errors.push(message.text());
    }
  });
  return {
    asked: () => asked,
    // Closes the page as a child would, the page's "leave?" handlers run,
    // and answers "stay"; the questions asked so far, once one is asked
    // or the page has closed without one.
    leave: async () => {
      staying = true;
      const asking = new Promise((resolve) => {
        page.once('dialog', resolve);
        page.once('close', resolve);
      });
      await page.close({ runBeforeUnload: true }).catch(() => {});
      await asking;
      if (page.isClosed()) {
        throw new Error('the page closed without a question');
      }
      return asked;
    },
    // Every error is added as it is seen.
    errorsSeen: async () => {},
  };
}
