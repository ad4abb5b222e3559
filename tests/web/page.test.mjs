// The web build in a phone-sized headless chromium: the first frame, a touch drag, progress
// kept across a reload, a start with the server stopped, and the portrait view on a wide
// window. Needs the page built (tools/web.sh --no-serve): MINE_SITE or build/web/site.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, waitForFrames, state, readPng } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.MINE_SITE || path.join(here, '../../build/web/site'));

let server;
let browser;
let profile;
const logs = [];

function watch(page) {
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('pageerror: ' + e.message));
  return page;
}

function failWithLogs(message) {
  return message + '\n--- page log ---\n' + logs.slice(-60).join('\n');
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'mine.wasm')), 'no built page in ' + site);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mine-web-'));
  server = await serve(site);
  browser = await launch(profile);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

test('the first frame shows the game on the whole portrait canvas', async () => {
  const page = watch(await browser.newPage());
  await page.goto(server.url, { waitUntil: 'load' });
  await waitForFrames(page, 2).catch((e) => assert.fail(failWithLogs(String(e))));
  const box = await page.$eval('#canvas', (c) => ({
    cssW: c.clientWidth, cssH: c.clientHeight, w: c.width, h: c.height,
  }));
  // A 390×844 phone at pixel ratio 2: the canvas fills the screen, drawn at full resolution.
  assert.deepEqual(box, { cssW: 390, cssH: 844, w: 780, h: 1688 });

  const shot = readPng(await page.screenshot({ type: 'png' }));
  const colours = new Set();
  for (let y = 0; y < shot.height; y += 16) {
    for (let x = 0; x < shot.width; x += 16) colours.add(shot.pixel(x, y).join(','));
  }
  assert.ok(colours.size > 40, failWithLogs(`only ${colours.size} colours: the canvas is not drawn`));
  const s = await state(page);
  assert.ok(s.hud && Object.keys(s.hud).length > 0, 'no HUD');
  assert.ok(!logs.some((l) => /no font|cannot open/i.test(l)), failWithLogs('font or canvas failed'));
  await page.close();
});

test('a touch drag moves the miner and starts the sound', async () => {
  const page = watch(await browser.newPage());
  await page.goto(server.url, { waitUntil: 'load' });
  const start = await waitForFrames(page, 30, 300000);
  const [x0, , z0] = start.player.position;
  // Headless chromium lets pages play without a gesture; a phone's browser does not. Put
  // the game's sound where a phone keeps it until the first touch: suspended.
  const soundBefore = await page.evaluate(async () => {
    for (const c of window.mineAudioContexts) await c.suspend();
    return window.mineAudioContexts.map((c) => c.state);
  });
  assert.ok(soundBefore.length > 0 && soundBefore.every((s) => s === 'suspended'),
    'sound before any touch: ' + soundBefore);
  await page.touchscreen.touchStart(195, 600);
  for (let i = 1; i <= 10; ++i) {
    await page.touchscreen.touchMove(195, 600 - i * 10);
    await new Promise((r) => setTimeout(r, 50));
  }
  await new Promise((r) => setTimeout(r, 1500));
  const held = await state(page);
  await page.touchscreen.touchEnd();
  const [x1, , z1] = held.player.position;
  const moved = Math.hypot(x1 - x0, z1 - z0);
  assert.ok(moved > 0.5, failWithLogs(`the miner moved ${moved} m`));
  const soundAfter = await page.evaluate(() => window.mineAudioContexts.map((c) => c.state));
  assert.ok(soundAfter.includes('running'), 'sound after the first touch: ' + soundAfter);
  await page.close();
});

test('progress survives a reload', async () => {
  const page = watch(await browser.newPage());
  // A small phone: drawn in software, it plays through the tutorial sooner.
  await page.setViewport({ width: 180, height: 320, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.goto(server.url + '?autoplay&seed=7', { waitUntil: 'load' });
  // Until the tutorial is done every start is a fresh one: play past it, and earn.
  await page.waitForFunction(
    () => {
      if (document.body.dataset.ready !== '1') return false;
      const s = JSON.parse(Module.UTF8ToString(Module._mine_state()));
      return s && s.prefs && s.prefs.Guide === 1 && s.gold > 0 && s.dia > 0;
    },
    { timeout: 600000, polling: 500 }).catch((e) => assert.fail(failWithLogs(String(e))));
  // The page being left saves (a phone kills background tabs): wait for the write to land.
  await page.evaluate(() => new Promise((resolve) => {
    const s = Module.mineStorage;
    const before = s.done;
    window.dispatchEvent(new Event('pagehide'));
    const check = () => (s.done > before && !s.busy ? resolve() : setTimeout(check, 50));
    check();
  }));
  const saved = await state(page);
  await page.goto(server.url, { waitUntil: 'load' });
  const back = await waitForFrames(page, 5);
  assert.equal(back.dia, saved.dia, failWithLogs('diamonds not kept'));
  assert.ok(Math.abs(back.gold - saved.gold) < 1e-6, failWithLogs(`gold ${back.gold} != ${saved.gold}`));
  assert.ok(saved.gold > 0);
  await page.close();
});

test('a second visit starts with the server stopped', async () => {
  const page = watch(await browser.newPage());
  await page.goto(server.url, { waitUntil: 'load' });
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const store = await caches.open((await caches.keys()).find((n) => n.startsWith('mine-')));
    for (;;) {
      const have = await store.keys();
      if (have.length >= 9) return;
      await new Promise((r) => setTimeout(r, 200));
    }
  });
  await waitForFrames(page, 2);
  await server.close();
  await page.reload({ waitUntil: 'load' });
  const s = await waitForFrames(page, 10).catch((e) => assert.fail(failWithLogs(String(e))));
  assert.ok(s.frame >= 10);
  await page.close();
  server = await serve(site, server.port);
});

test('a wide window keeps the portrait view whole, between bars', async () => {
  const page = watch(await browser.newPage());
  await page.setViewport({ width: 800, height: 400, deviceScaleFactor: 1 });
  await page.goto(server.url, { waitUntil: 'load' });
  await waitForFrames(page, 2);
  let box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, w: r.width, h: r.height, bw: c.width, bh: c.height };
  });
  assert.deepEqual(box, { left: 287.5, w: 225, h: 400, bw: 225, bh: 400 });
  const s = await state(page);
  const shot = readPng(await page.screenshot({ type: 'png' }));
  assert.deepEqual(shot.pixel(20, 200), [0, 0, 0]);   // the bars
  assert.deepEqual(shot.pixel(780, 200), [0, 0, 0]);
  assert.ok(s.frame > 0);

  // Turned to portrait: the canvas follows.
  await page.setViewport({ width: 400, height: 800, deviceScaleFactor: 1 });
  await new Promise((r) => setTimeout(r, 500));
  box = await page.$eval('#canvas', (c) => ({ w: c.clientWidth, h: c.clientHeight, bw: c.width, bh: c.height }));
  assert.deepEqual(box, { w: 400, h: 800, bw: 400, bh: 800 });
  await page.close();
});
