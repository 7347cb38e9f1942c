// The drivers' contract (engines/contract.mjs), on drivers of this test's
// own and on the three real ones: what a driver lacks without declaring
// it missing refuses the driver, with a message that names it. Needs no
// browser: no real driver is launched.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { checked, flags, load, methods } from './engines/contract.mjs';

// Every flag true, but those in off.
const can = (off = {}) => ({
  ...Object.fromEntries(Object.keys(flags).map((flag) => [flag, true])), requests: 'all', ...off,
});

// A driver module whose opened pages have every method of the contract
// but those in without; closed counts the pages it closed.
function fake(declared, without = []) {
  const counts = { closed: 0 };
  const page = Object.fromEntries(Object.keys(methods).filter((m) => !without.includes(m))
    .map((m) => [m, async () => m]));
  page.close = async () => {
    counts.closed += 1;
  };
  const module = {
    name: 'fake',
    can: declared,
    launch: async () => ({ version: 'Fake 1', open: async () => ({ ...page }), close: async () => {} }),
  };
  return { module, counts };
}

test('a driver with every method, or without those its flags declare missing, is taken', async () => {
  for (const [off, without] of [
    [{}, []],
    [{ asks: false }, ['asked', 'leave']],
    [{ throttle: false, devtools: false, offline: false, requests: 'none' }, ['throttle', 'devtools', 'setOffline']],
  ]) {
    const { module } = fake(can(off), without);
    const engine = checked(module, 'fake.mjs');
    assert.deepEqual(engine.can, module.can);
    const browser = await engine.launch({});
    assert.equal(browser.version, 'Fake 1');
    const page = await browser.open({}, 'file:///', null, {});
    assert.equal(await page.evaluate(), 'evaluate', JSON.stringify(off));
  }
});

test('an opened page that lacks a method it does not declare missing refuses the driver, naming the'
  + ' method, and is closed', async () => {
  for (const [off, without, named] of [
    [{}, ['wheel'], /an opened page has no wheel$/],
    [{}, ['errorsSeen', 'back'], /no back, errorsSeen$/],
    [{ asks: false }, ['throttle'], /no throttle \(can\.throttle is true\)$/],
    [{ throttle: false }, ['leave'], /no leave \(can\.asks is true\)$/],
  ]) {
    const { module, counts } = fake(can(off), without);
    const browser = await checked(module, 'fake.mjs').launch({});
    await assert.rejects(browser.open({}, 'file:///', null, {}),
      (error) => /^the driver fake\.mjs is refused: /.test(error.message) && named.test(error.message),
      `without ${without}`);
    assert.equal(counts.closed, without.includes('close') ? 0 : 1, `without ${without}: the page left open`);
  }
});

test('a driver whose flags or exports are not the contract\'s is refused as it is loaded, naming each',
  () => {
    const { module } = fake(can());
    const undeclared = can();
    delete undeclared.devtools;
    for (const [broken, named] of [
      [{ ...module, can: undeclared }, /can\.devtools is not declared/],
      [{ ...module, can: { ...can(), wings: true } }, /can\.wings is no flag of the contract/],
      [{ ...module, can: can({ requests: 'some' }) }, /can\.requests is "some"/],
      [{ ...module, can: can({ phone: 'yes' }) }, /can\.phone is "yes"/],
      [{ ...module, launch: undefined }, /no launch\(\)/],
      [{ ...module, name: '' }, /no name/],
      [{ ...module, can: undefined }, /no can.*can\.phone is not declared/],
    ]) {
      assert.throws(() => checked(broken, 'fake.mjs'), (error) =>
        /^the driver fake\.mjs is refused: /.test(error.message) && named.test(error.message), String(named));
    }
  });

test('each engine\'s driver is taken as it is loaded, its flags the contract\'s', async () => {
  for (const name of ['chromium', 'firefox', 'webkit']) {
    const engine = await load(name);
    assert.equal(engine.name, name);
    assert.deepEqual(Object.keys(engine.can).sort(), Object.keys(flags).sort(), name);
  }
  // Chromium alone speaks its DevTools protocol.
  assert.deepEqual((await Promise.all(['chromium', 'firefox', 'webkit'].map(load)))
    .map((engine) => engine.can.devtools), [true, false, false]);
});
