// The browser version on a phone, as a player meets it with taps only: Debian's Chromium
// emulating a touch phone (puppeteer's device emulation and touchscreen), the page served from
// 127.0.0.1 by `scripts/web.sh serve`, the canvas compared with the native build's frames.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import * as web from './browser.mjs';

const haveChromium = existsSync(web.chromiumPath);
if (!haveChromium) console.log(`SKIP: no Chromium at ${web.chromiumPath}; the phone checks did not run`);

// Driver units of a point inside each title menu line.
const menu = { START: [300, 138], PLAYERS: [300, 146], CREDITS: [300, 162] };

let server;
let browser;

before(async () => {
  if (!haveChromium) return;
  server = await web.serve();
  browser = await web.launch({ width: 390, height: 844 });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// In the page, before its scripts: every scroll of the page, every zoom (the visual
// viewport's scale), every long press's menu the page let through, and every key the page's
// keys sent, as the browser's handlers (SDL's) see them.
function watchGestures() {
  window.__gestures = { scrolls: 0, zooms: 0, menus: 0, keys: [] };
  window.addEventListener('scroll', () => { window.__gestures.scrolls += 1; }, true);
  window.visualViewport?.addEventListener('resize', () => {
    if (window.visualViewport.scale !== 1) window.__gestures.zooms += 1;
  });
  window.addEventListener('contextmenu', (event) => {
    setTimeout(() => { if (!event.defaultPrevented) window.__gestures.menus += 1; }, 0);
  }, true);
  for (const type of ['keydown', 'keypress', 'keyup']) {
    window.addEventListener(type, (event) => {
      window.__gestures.keys.push(`${type} ${event.code} ${event.keyCode} ${event.charCode}`);
    }, true);
  }
}

// Where the page puts things, in CSS pixels: the viewport, the header and its parts, the
// game area, the picture (the dimmed title before the start, then the game's 4:3 box in the
// canvas), the keys with their names.
async function layout(page) {
  const shape = await page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
    return {
      width: innerWidth,
      height: innerHeight,
      scrollWidth: document.documentElement.scrollWidth,
      scrollHeight: document.documentElement.scrollHeight,
      header: box(document.querySelector('header')),
      headerParts: [...document.querySelector('header').querySelectorAll('.name, #help-link, button')]
        .filter(shown).map((element) => ({ text: element.textContent, ...box(element) })),
      screen: box(document.getElementById('screen')),
      picture: box(document.getElementById('title')),
      keys: [...document.querySelectorAll('#keys button')].filter(shown).map((element) => ({
        name: element.getAttribute('aria-label'), label: element.textContent, ...box(element),
      })),
      hint: [...document.querySelectorAll('#turn-hint p')].filter(shown).map(box)[0] ?? null,
      prompt: document.getElementById('prompt').textContent,
      covered: getComputedStyle(document.getElementById('cover')).display !== 'none',
    };
  });
  if (!shape.covered) {
    const canvas = await web.canvasPlace(page);
    const v = web.viewport(canvas.width, canvas.height);
    const scale = canvas.rect.width / canvas.width;
    const left = canvas.rect.left + v.x * scale;
    const top = canvas.rect.top + v.y * scale;
    shape.picture = { left, top, right: left + v.w * scale, bottom: top + v.h * scale, width: v.w * scale, height: v.h * scale };
  }
  return shape;
}

// What every phone's page must be: nothing wider than the screen, everything inside it, the
// header on one line (portrait) or in the column beside the picture (landscape), the picture
// 4:3 across the whole width (portrait) or the whole height (landscape), and the three keys,
// labelled, named and at least 44 CSS pixels a side, beside it (landscape) or below it at the
// bottom of the screen (portrait, where the thumbs are), larger there, and above the picture
// the line that says it is larger turned sideways.
function assertFits(shape, phone) {
  const where = `${phone.width} x ${phone.height}: ${JSON.stringify(shape)}`;
  const inside = (b) => b.left >= -0.5 && b.top >= -0.5 && b.right <= shape.width + 0.5 && b.bottom <= shape.height + 0.5;
  assert.ok(shape.scrollWidth <= shape.width && shape.scrollHeight <= shape.height, `no scrolling: ${where}`);
  for (const part of [shape.header, ...shape.headerParts, shape.picture, ...shape.keys]) assert.ok(inside(part), `inside the screen: ${where}`);
  assert.ok(Math.abs(shape.picture.width * 3 - shape.picture.height * 4) <= 4, `the picture is 4:3: ${where}`);
  assert.deepEqual(shape.keys.map((k) => [k.label, k.name]), [['Esc', 'Esc key'], ['Space', 'Space key'], ['Enter', 'Enter key']]);
  for (const key of shape.keys) assert.ok(key.width >= 44 && key.height >= 44, `a key of 44 CSS pixels at least: ${where}`);
  const parts = [...shape.headerParts, ...shape.keys];
  const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  assert.ok(parts.every((a, i) => parts.slice(i + 1).every((b) => !overlap(a, b))), `nothing over anything else: ${where}`);
  if (phone.width < phone.height) {
    const lineTop = shape.headerParts[0].top;
    assert.ok(shape.headerParts.every((p) => Math.abs(p.top + p.height / 2 - (lineTop + shape.headerParts[0].height / 2)) <= 2),
              `the header on one line: ${where}`);
    assert.ok(shape.picture.left <= 0.5 && shape.picture.width >= shape.width - 1, `the picture spans the width: ${where}`);
    assert.ok(shape.keys.every((k) => k.top >= shape.picture.bottom - 0.5), `the keys below the picture: ${where}`);
    assert.ok(shape.keys.every((k) => k.bottom >= shape.height - 16 && k.height >= 60), `the keys large, at the bottom: ${where}`);
    assert.ok(shape.hint && shape.hint.top >= shape.header.bottom && shape.hint.bottom <= shape.picture.top,
              `the hint to turn it, above the picture: ${where}`);
  } else {
    assert.ok(shape.picture.top <= 0.5 && shape.picture.height >= shape.height - 1, `the picture as tall as the screen: ${where}`);
    assert.ok([shape.header, ...shape.keys].every((b) => b.left >= shape.picture.right - 0.5), `the header and keys beside it: ${where}`);
    assert.equal(shape.hint, null, `no hint to turn it: ${where}`);
  }
}

test('the page fits every phone, a fold\'s 280 CSS pixels too, in portrait and in landscape; turned sideways the picture is larger, as the hint says', { skip: !haveChromium }, async () => {
  const page = await browser.newPage();
  try {
    for (const phone of [{ width: 280, height: 653 }, { width: 360, height: 640 }, { width: 390, height: 844 }, { width: 412, height: 915 },
                         { width: 653, height: 280 }, { width: 640, height: 360 }, { width: 844, height: 390 }, { width: 915, height: 412 }]) {
      await web.emulatePhone(page, phone);
      await page.goto(server.url);
      const shape = await layout(page);
      assertFits(shape, phone);
    }
    // The hint is there where it is true: turned sideways, the picture a fifth larger at least.
    for (const [width, height] of [[280, 653], [360, 640], [390, 844], [412, 915], [768, 1024], [820, 1180], [1024, 1366]]) {
      const sizes = [];
      for (const phone of [{ width, height }, { width: height, height: width }]) {
        await web.emulatePhone(page, phone);
        await page.goto(server.url);
        const shape = await layout(page);
        sizes.push({ picture: shape.picture.width, hint: shape.hint !== null });
      }
      const [portrait, turned] = sizes;
      assert.equal(turned.hint, false, `no hint turned: ${width} x ${height}`);
      assert.equal(portrait.hint, turned.picture >= 1.2 * portrait.picture,
                   `the hint where turned is a fifth larger: ${width} x ${height}: ${JSON.stringify(sizes)}`);
    }
  } finally {
    await page.close();
  }
});

// Nothing on the page moves once it is painted (the layout-shift entries Chromium reports, the
// ones after an input counted too), from the load through the start to the title menu, on
// phones both ways, the fold, a tablet and the desktop. The touch layout is the first paint's,
// and the dimmed title stands in its box before its picture comes.
test('nothing moves once painted: from the load through the start tap to the title menu', { skip: !haveChromium }, async (t) => {
  for (const screen of [{ width: 390, height: 844 }, { width: 844, height: 390 }, { width: 280, height: 653 },
                        { width: 820, height: 1180 }, { width: 1024, height: 768, desktop: true }]) {
    const page = await browser.newPage();
    try {
      await page.evaluateOnNewDocument(web.watchPaints);
      if (screen.desktop) await page.setViewport({ width: screen.width, height: screen.height });
      else await web.emulatePhone(page, screen);
      await page.goto(server.url);
      await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
      await web.waitForTitlePainted(page);
      const cover = (await layout(page)).picture;
      const [x, y] = [cover.left + cover.width / 2, cover.top + cover.height / 2];
      if (screen.desktop) await page.mouse.click(x, y);
      else await page.touchscreen.tap(x, y);
      const title = await web.waitForFrame(page, web.nativeFrame('title'), 5000);
      assert.ok(title.matches, `the title menu: ${title.missed.length} of ${title.compared} points differ`);
      const { shifts, largest } = await page.evaluate(() => ({ shifts: window.__shifts, largest: window.__largest }));
      t.diagnostic(`${screen.width} x ${screen.height}: largest paint ${JSON.stringify(largest.at(-1))}, ${shifts.length} shifts`);
      assert.deepEqual(shifts, [], `${screen.width} x ${screen.height}`);
    } finally {
      await page.close();
    }
  }
});

// A convertible folded into a tablet: the main pointer becomes a finger during the visit, and
// the whole page follows (the keys, the prompt), not only the stylesheet's media.
test('a main pointer that becomes a finger during the visit lays the page out for touch', { skip: !haveChromium }, async () => {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(server.url);
    await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
    assert.deepEqual(await page.evaluate(() => [window.hexavarion.touch, document.getElementById('prompt').textContent]), [false, 'click to play']);
    const session = await page.createCDPSession();
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    await page.waitForFunction(() => window.hexavarion.touch, { timeout: 5000 });
    assert.deepEqual(await page.evaluate(() => ({
      prompt: document.getElementById('prompt').textContent,
      keys: [...document.querySelectorAll('#keys button')].filter((key) => key.getClientRects().length > 0).length,
    })), { prompt: 'tap to play', keys: 3 });
  } finally {
    await page.close();
  }
});

// Three device pixels a CSS pixel (many a phone's): the dimmed title before the start and the
// game's own picture after it are as sharp as the screen allows, nothing smoothed by the
// browser. The game's scaler (the desktop's) blends only the seams between two of the game's
// pixels of different colours (some 6 % of the title at 3.66 device pixels a game pixel); the
// browser's smoothing of a canvas of CSS pixels blended about a quarter of it.
test('the picture is sharp at three device pixels a CSS pixel, before the start and after it', { skip: !haveChromium }, async (t) => {
  const page = await browser.newPage();
  try {
    const phone = { width: 390, height: 844, scale: 3 };
    await page.evaluateOnNewDocument(web.watchPaints);
    await web.emulatePhone(page, phone);
    await page.goto(server.url);
    await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
    await web.waitForTitlePainted(page);
    const frame = web.nativeFrame('title');
    const inside = (b) => ({ x: b.left + 2, y: b.top + 2, width: b.width - 4, height: b.height - 4 });
    const cover = (await layout(page)).picture;
    // The picture alone, without the words over it.
    await page.$eval('#prompt', (words) => { words.style.visibility = 'hidden'; });
    const before = await web.blendedShare(page, frame, inside(cover), 0.35);
    await page.$eval('#prompt', (words) => { words.style.visibility = ''; });
    await page.touchscreen.tap(cover.left + cover.width / 2, cover.top + cover.height / 2);
    const shown = await web.waitForFrame(page, frame, 5000);
    assert.ok(shown.matches, `the title: ${shown.missed.length} of ${shown.compared} points differ`);
    const canvas = await web.canvasPlace(page);
    // SDL takes the area's size in whole CSS pixels: up to a CSS pixel less.
    assert.ok(Math.abs(canvas.width - canvas.rect.width * 3) <= 3 && Math.abs(canvas.height - canvas.rect.height * 3) <= 3,
              `the canvas has the screen's pixels: ${JSON.stringify(canvas)}`);
    const after = await web.blendedShare(page, frame, inside((await layout(page)).picture), 1);
    t.diagnostic(`blended device pixels: the dimmed title ${(100 * before.blended).toFixed(2)} %, the game's ${(100 * after.blended).toFixed(2)} %`);
    assert.ok(before.blended < 0.01, `the dimmed title: ${JSON.stringify(before)}`);
    assert.ok(after.blended < 0.1, `the game's picture: ${JSON.stringify(after)}`);
  } finally {
    await page.close();
  }
});

// A player's whole session, the same in each orientation: taps only, the page's keys for the
// keyboard.
for (const phone of [{ name: 'portrait', width: 390, height: 844 }, { name: 'landscape', width: 844, height: 390 }]) {
  describe(`a phone in ${phone.name} (${phone.width} x ${phone.height}), taps only`, { skip: !haveChromium }, () => {
    let page;
    let watched;
    const tapAt = (point) => web.tapAt(page, point);
    const tapKey = async (key) => {
      await page.tap(`#keys [data-key=${key}]`);
      await web.sleep(350);
    };
    async function assertShows(result, name) {
      if (result.matches) return;
      const shot = path.join(web.framesDir, `phone_${phone.name}_${name}.png`);
      await page.screenshot({ path: shot });
      assert.fail(`the canvas is not the native ${name} frame: ${web.describeMiss(result)}; the page is in ${shot}`);
    }

    before(async () => {
      page = await browser.newPage();
      watched = web.watchProblems(page, server.url);
      await page.evaluateOnNewDocument(web.watchAudio);
      await page.evaluateOnNewDocument(watchGestures);
      await web.emulatePhone(page, phone);
      await page.goto(server.url);
      await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
      // From here on, as the player sees it (the emulation's own first layout zooms).
      await page.evaluate(() => Object.assign(window.__gestures, { scrolls: 0, zooms: 0, menus: 0 }));
    });
    after(() => page?.close());

    test('a tap on the picture starts the game: the title menu, its music, the screen kept awake', async () => {
      const shape = await layout(page);
      assert.equal(shape.prompt, 'tap to play');
      await page.touchscreen.tap(shape.picture.left + shape.picture.width / 2, shape.picture.top + shape.picture.height / 2);
      await assertShows(await web.waitForFrame(page, web.nativeFrame('title'), 5000), 'title');
      // The canvas is the game area, in the screen's own pixels, and the game's picture fills
      // it: the area is 4:3 or letterboxes it.
      const canvas = await web.canvasPlace(page);
      const ratio = await page.evaluate(() => devicePixelRatio);
      assert.ok(Math.abs(canvas.width - canvas.rect.width * ratio) <= ratio && Math.abs(canvas.height - canvas.rect.height * ratio) <= ratio,
                JSON.stringify({ canvas, ratio }));
      // The audio context was resumed in the tap's own handler, and the music plays.
      await page.waitForFunction(() => window.__audio.sounding > 20, { timeout: 5000 });
      assert.equal(await page.evaluate(() => window.__audio.context.state), 'running');
      assert.equal(await page.evaluate(() => window.hexavarion.awake), true, 'the screen is kept awake');
    });

    test('the full-screen button puts the whole page, keys and all, on the full screen, and takes it back', async () => {
      await page.tap('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === document.documentElement, { timeout: 5000 });
      assertFits(await layout(page), phone);
      await page.tap('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
      await assertShows(await web.waitForFrame(page, web.nativeFrame('title'), 3000), 'title');
    });

    test('PLAYERS, then a two-player match to a win; the page\'s Enter key brings back the title', async () => {
      // Each tap once the canvas shows the game took the one before (the build's frames of
      // each step), never after a time alone.
      const showsStep = async (name) => assertShows(await web.waitForFrame(page, web.nativeFrame(name), 15_000), name);
      await tapAt(menu.PLAYERS);
      await showsStep('players');
      await tapAt(menu.START);
      await showsStep('board');
      // The first player's code, then the second player finds it.
      for (const [step, colour] of [1, 2, 3, 4, 1, 2, 3, 4].entries()) {
        await tapAt(web.pegPoint(colour));
        if (step < web.matchSteps.length) await showsStep(web.matchSteps[step]);
      }
      await assertShows(await web.waitForFrame(page, web.nativeFrame('won'), 20_000, { pointer: false }), 'won');
      assert.ok(await web.waitUntilStill(page, 400, 10_000), 'the message fades in and stays');
      await page.evaluate(() => { window.__gestures.keys = []; });
      await tapKey('Enter');
      await assertShows(await web.waitForFrame(page, web.nativeFrame('title_again'), 5000), 'title_again');
      // What a keyboard's Enter sends in Chromium: the press, the character, the release.
      assert.deepEqual(await page.evaluate(() => window.__gestures.keys), ['keydown Enter 13 0', 'keypress Enter 13 13', 'keyup Enter 13 0']);
    });

    test('the page\'s Esc key abandons a match', async () => {
      await tapAt(menu.START);
      assert.ok(!(await web.waitForFrame(page, web.nativeFrame('title_again'), 0)).matches, 'START leaves the title');
      await tapKey('Escape');
      await assertShows(await web.waitForFrame(page, web.nativeFrame('title_again'), 5000), 'title_again');
    });

    test('the credits through to their end, each screen moved on by the page\'s Space key', async () => {
      await tapAt(menu.CREDITS);
      for (let screen = 1; screen <= 4; ++screen) {
        // A screen takes a key once its fades are over; one key moves on one screen.
        assert.ok(await web.waitUntilStill(page, 400, 10_000), `credits screen ${screen} stands still, waiting for a key`);
        assert.ok(!(await web.waitForFrame(page, web.nativeFrame('title_again'), 0)).matches, `credits screen ${screen} is not the title`);
        await tapKey('Space');
      }
      await assertShows(await web.waitForFrame(page, web.nativeFrame('title_again'), 5000), 'title_again');
    });

    test('gestures do nothing of the browser\'s own: no zoom, no scroll, no menu, no selection; the picture stays inside the screen', async () => {
      const shape = await layout(page);
      // On the title's logo, where a press picks nothing: a double tap, a pinch, a long press;
      // on the header's name a long press and a drag down the screen (a pull to refresh).
      const x = shape.picture.left + shape.picture.width * 0.3;
      const y = shape.picture.top + shape.picture.height * 0.15;
      const name = shape.headerParts[0];
      const [nx, ny] = [name.left + name.width / 2, name.top + name.height / 2];
      await page.touchscreen.tap(x, y);
      await page.touchscreen.tap(x, y);
      const one = await page.touchscreen.touchStart(x, y);
      const two = await page.touchscreen.touchStart(x + 20, y + 20);
      for (let step = 1; step <= 5; ++step) {
        await one.move(x - 10 * step, y - 10 * step);
        await two.move(x + 20 + 10 * step, y + 20 + 10 * step);
      }
      await one.end();
      await two.end();
      const press = await page.touchscreen.touchStart(x, y);
      await web.sleep(1000);
      await press.end();
      const hold = await page.touchscreen.touchStart(nx, ny);
      await web.sleep(1000);
      await hold.end();
      const drag = await page.touchscreen.touchStart(nx, ny);
      for (let step = 1; step <= 8; ++step) await drag.move(nx, ny + 30 * step);
      await drag.end();
      await web.sleep(500);
      const after = await page.evaluate(() => ({
        gestures: window.__gestures,
        scroll: [window.scrollX, window.scrollY, document.scrollingElement.scrollTop],
        scale: window.visualViewport.scale,
        selected: String(getSelection()),
      }));
      assert.deepEqual(after.scroll, [0, 0, 0]);
      assert.equal(after.scale, 1);
      assert.deepEqual([after.gestures.scrolls, after.gestures.zooms, after.gestures.menus], [0, 0, 0], JSON.stringify(after));
      assert.equal(after.selected, '');
      // Headless Chromium makes no zoom, menu or selection of emulated touches even on a page
      // that allows them (it does scroll by a drag): that a phone makes none is up to the
      // page's own rules, which are checked in force where a finger plays, the keys included.
      const key = shape.keys[1];
      const rules = await page.evaluate((points) => points.map(([px, py]) => {
        const chain = [];
        for (let element = document.elementFromPoint(px, py); element; element = element.parentElement) {
          chain.push(getComputedStyle(element).touchAction);
        }
        const style = getComputedStyle(document.elementFromPoint(px, py));
        return { none: chain.includes('none'), select: style.userSelect, overscroll: getComputedStyle(document.body).overscrollBehaviorY };
      }), [[x, y], [nx, ny], [key.left + key.width / 2, key.top + key.height / 2]]);
      assert.deepEqual(rules, Array(3).fill({ none: true, select: 'none', overscroll: 'none' }));
      assertFits(await layout(page), phone);
      assert.deepEqual(watched.problems, []);
    });
  });
}
