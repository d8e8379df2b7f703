// The page in the three engines players use, side by side (each in a browser of its own, at
// the same time): Blink (Chromium), Gecko (Firefox) and WebKit (WebKitGTK). Chromium's own
// checks (page, settings, phone, offline) cover its play; here every engine is checked for
// what differs between engines: a first visit downloads the script, the module and the data
// once each, and the picture comes back whole whenever the canvas is cleared. Firefox and
// WebKit also play the desktop's match, full screen in and out, and start offline after one
// visit; Firefox plays with taps too (WebKitGTK's WebDriver has no touch). Each click is given
// once the page shows the step before it, as the native build draws that step.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, describe, test } from 'node:test';

import * as engines from './engines.mjs';
import * as web from './browser.mjs';

const site = path.join(web.root, 'build/web');
const names = ['chromium', 'firefox', 'webkit'];
const missing = Object.fromEntries(names.map((name) => [name, engines.missingEngine(name)]));
for (const name of names) {
  if (missing[name]) console.log(`SKIP: ${name} cannot run here (${missing[name]}); its checks did not run`);
}

// Driver units of a point inside each title menu line.
const menu = { START: [300, 138], PLAYERS: [300, 146] };
// What each engine's first visit asked the server for, by file.
const firstVisits = {};
const cleanups = [];
after(async () => {
  for (const cleanup of cleanups.reverse()) await cleanup().catch(() => {});
});

// Waits until the canvas shows the native frame `name`; when it does not, the page as it was
// goes beside the native frames, to look at.
async function waitForStep(page, name, { pointer = true, timeoutMs = 15_000 } = {}) {
  const result = await web.waitForFrame(page, web.nativeFrame(name), timeoutMs, { pointer });
  if (result.matches) return;
  const shot = path.join(web.framesDir, `${page.engine}_${name}.png`);
  await page.screenshot(shot).catch(() => {});
  assert.fail(`${page.engine}: the canvas is not the native ${name} frame: ${web.describeMiss(result)}; the page is in ${shot}`);
}

// Clicks (or taps) once at a point in driver units.
async function clickAt(page, [x, y], { tap = false } = {}) {
  const point = web.pagePoint(await web.canvasPlace(page), x, y);
  await (tap ? page.tap(point.x, point.y) : page.click(point.x, point.y));
}

// The middle of an element of the page, in CSS pixels.
const middleOf = (page, selector) => page.evaluate((selector) => {
  const r = document.querySelector(selector).getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}, selector);

const audioRunning = () => window.Module.SDL2?.audioContext?.state === 'running';

// The first visit of a fresh profile: the page ready, started, and its worker keeping the site.
async function firstVisit(page, server) {
  await page.goto(server.url);
  await page.waitFor(() => window.hexavarion.state === 'ready', null, 30_000, 'the page to be ready');
  const cover = await middleOf(page, '#screen');
  await page.click(cover.x, cover.y);
  await page.waitFor(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated';
  }, null, 30_000, 'the service worker to keep the site');
}

// Each way of clearing the canvas at its size, then the picture as it should be, whole.
async function clearedCanvasComesBack(page) {
  for (const clear of ['resize', 'width', 'height']) {
    const lit = await page.evaluate((clear) => {
      const canvas = document.getElementById('canvas');
      if (clear === 'resize') window.dispatchEvent(new Event('resize'));
      if (clear === 'width') canvas.width = canvas.width;  // eslint-disable-line no-self-assign
      if (clear === 'height') canvas.height = canvas.height;  // eslint-disable-line no-self-assign
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) count += data[i] + data[i + 1] + data[i + 2] > 0 ? 1 : 0;
      return count;
    }, clear);
    assert.equal(lit, 0, `${page.engine}: ${clear} at the same size clears the canvas`);
    await waitForStep(page, 'title');
  }
}

// The desktop's match: two players, the code and its guess with the mouse, the win, Enter
// back to the title; then a match abandoned with Escape.
async function playTheMatch(page) {
  await clickAt(page, menu.PLAYERS);
  await waitForStep(page, 'players');
  await clickAt(page, menu.START);
  await waitForStep(page, 'board');
  for (let peg = 0; peg < 8; ++peg) {
    await clickAt(page, web.pegPoint((peg % 4) + 1));
    // The game hides its pointer for the end of a match: every point counts.
    if (peg < web.matchSteps.length) await waitForStep(page, web.matchSteps[peg]);
  }
  await waitForStep(page, 'won', { pointer: false, timeoutMs: 30_000 });
  assert.ok(await web.waitUntilStill(page, 400, 10_000), `${page.engine}: the message fades in and stays`);
  await page.press('Enter');
  await waitForStep(page, 'title_again');
  await clickAt(page, menu.START);
  await waitForStep(page, 'board');
  await page.press('Escape');
  await waitForStep(page, 'title_again');
}

// Full screen by the page's button and back by Alt+Enter, the picture whole in both.
async function fullScreenInAndOut(page) {
  const windowed = await web.canvasPlace(page);
  const button = await middleOf(page, '#fullscreen');
  await page.click(button.x, button.y);
  await page.waitFor(() => (document.fullscreenElement || document.webkitFullscreenElement)?.id === 'screen', null,
                     10_000, 'the game area in full screen');
  await page.waitFor((h) => document.getElementById('canvas').height !== h, windowed.height, 10_000, 'the canvas resized');
  await waitForStep(page, 'title_again');
  await page.altEnter();
  await page.waitFor(() => !(document.fullscreenElement || document.webkitFullscreenElement), null, 10_000,
                     'the full screen left');
  await page.waitFor((h) => document.getElementById('canvas').height === h, windowed.height, 10_000, 'the canvas back');
  await waitForStep(page, 'title_again');
}

// Taps only: the game started by a tap, the menu picked by taps, the page's Esc key.
async function playWithTaps(page, server) {
  await page.goto(server.url);
  await page.waitFor(() => window.hexavarion.state === 'ready', null, 30_000, 'the page to be ready');
  const cover = await middleOf(page, '#screen');
  await page.tap(cover.x, cover.y);
  await waitForStep(page, 'title');
  // A desktop's page is laid out for touch from its first touch on, the keys shown.
  await page.waitFor(() => window.hexavarion.touch, null, 5000, 'the page laid out for touch');
  await clickAt(page, menu.PLAYERS, { tap: true });
  await waitForStep(page, 'players');
  await clickAt(page, menu.START, { tap: true });
  await waitForStep(page, 'board');
  const escape = await middleOf(page, '#keys button[data-key="Escape"]');
  await page.tap(escape.x, escape.y);
  await waitForStep(page, 'title_again');
}

// With the server gone, the page again: from its worker, started, the title drawn.
async function offlineAfterOneVisit(page, server) {
  await server.stop();
  await page.reload();
  await page.waitFor(() => window.hexavarion?.state === 'ready', null, 30_000, 'the page to be ready offline');
  const cover = await middleOf(page, '#screen');
  await page.click(cover.x, cover.y);
  await waitForStep(page, 'title');
}

describe('the page in every engine', { concurrency: true }, () => {
  for (const name of names) {
    test(name, { skip: missing[name] ? `${name}: ${missing[name]}` : false }, async (t) => {
      const browser = await engines.launchEngine(name);
      cleanups.push(() => browser.close());
      const server = await engines.countingServer(site);
      cleanups.push(() => server.stop());
      const page = await browser.newPage();
      t.diagnostic(`${name}: ${browser.version}`);

      await t.test('a first visit: the script, the module and the data downloaded once each, the worker keeping them', async () => {
        await firstVisit(page, server);
        firstVisits[name] = Object.fromEntries(['hexavarion.js', 'hexavarion.wasm', 'hexavarion.data']
          .map((file) => [file, server.requests.get(file) || 0]));
        assert.deepEqual(firstVisits[name], { 'hexavarion.js': 1, 'hexavarion.wasm': 1, 'hexavarion.data': 1 },
                         `${name}'s first visit`);
      });
      await t.test('started by a click: the title menu as the native build draws it, the audio context running', async () => {
        await waitForStep(page, 'title');
        await page.waitFor(audioRunning, null, 10_000, 'the audio context to run');
      });
      await t.test('a resize at the same size, and the canvas\'s width or height set to itself: the picture comes back whole', async () => {
        await clearedCanvasComesBack(page);
      });
      if (name === 'chromium') return;  // Chromium's play: page.test.mjs and the others
      await t.test('the desktop\'s match to a win with the mouse, Enter back, one abandoned with Escape', async () => {
        await playTheMatch(page);
      });
      await t.test('full screen by the button and back by Alt+Enter, the picture whole in both', async () => {
        await fullScreenInAndOut(page);
      });
      if (name === 'firefox') {
        await t.test('on a touch screen: started, the menu picked and the page\'s Esc key, by taps', async () => {
          const tapped = await browser.newPage();
          try {
            await playWithTaps(tapped, server);
            assert.deepEqual(await tapped.problems(), []);
          } finally {
            await tapped.close();
          }
        });
      }
      await t.test('no console error, no page error, nothing refused by the server', async () => {
        assert.deepEqual([...await page.problems(), ...server.refused], []);
      });
      await t.test('after one visit the game starts with no network', async () => {
        await offlineAfterOneVisit(page, server);
        assert.deepEqual(await page.problems(), []);
      });
    });
  }
});

test('WebKit\'s first visit downloads the module and the data no more often than Chromium\'s', {
  skip: missing.webkit || missing.chromium ? 'WebKit or Chromium cannot run here' : false,
}, () => {
  for (const file of ['hexavarion.wasm', 'hexavarion.data']) {
    assert.ok(firstVisits.webkit && firstVisits.chromium, 'both first visits were counted');
    assert.ok(firstVisits.webkit[file] <= firstVisits.chromium[file],
              `${file}: WebKit ${firstVisits.webkit[file]}, Chromium ${firstVisits.chromium[file]}`);
  }
});
