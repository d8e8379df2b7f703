// The browser version in Debian's Chromium, as a player meets it: the page served from
// 127.0.0.1 by `scripts/web.sh serve`, real mouse and key events, the canvas compared with
// the frames the native build draws (build/release/web/frames), the audio context watched.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

const haveChromium = existsSync(web.chromiumPath);
if (!haveChromium) console.log(`SKIP: no Chromium at ${web.chromiumPath}; the browser checks did not run`);

let server;
let browser;
let page;
let problems = [];  // console errors, page errors, failed or foreign requests
let requests = [];

const version = readFileSync(path.join(web.root, 'CMakeLists.txt'), 'utf8').match(/project\([^)]*VERSION\s+([0-9.]+)/)[1];

// Driver units of a point inside each title menu line, and of the middle of colour c's peg.
const menu = { START: [300, 138], PLAYERS: [300, 146], EXIT: [300, 170] };
const peg = web.pegPoint;

// A click as a hand makes it: move there, press, hold a moment, let go, wait for the game.
const clickAt = (point) => web.clickAt(page, point);

// Asserts that the canvas came to show the native frame; when it did not, the page as it
// was goes beside the native frames, to look at.
async function assertShows(result, name) {
  if (result.matches) return;
  const shot = path.join(web.framesDir, `browser_${name}.png`);
  await page.screenshot({ path: shot });
  assert.fail(`the canvas is not the native ${name} frame: ${web.describeMiss(result)}; the page is in ${shot}`);
}

// Waits until the canvas shows the native frame of a step of the match (the build's frames:
// players, board, code1 .. code4, guess1 .. guess3): the next click is given only once the
// game shows it took the one before, never after a time alone.
const { matchSteps } = web;
const showsStep = async (name) => assertShows(await web.waitForFrame(page, web.nativeFrame(name), 15_000), name);

before(async () => {
  if (!haveChromium) return;
  server = await web.serve();
  // A page wider than 4:3, so the picture is letterboxed and the mouse goes through the
  // viewport's offset and scale.
  browser = await web.launch({ width: 1200, height: 700 });
  page = await browser.newPage();
  ({ problems, requests } = web.watchProblems(page, server.url));
  await page.evaluateOnNewDocument(web.watchAudio);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test('before the first click: the name, version, icon and how to play, over the dimmed title', { skip: !haveChromium }, async () => {
  assert.match(server.said(), /http:\/\/127\.0\.0\.1:\d+\//, 'serve prints the address');
  await page.goto(server.url);
  await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
  const shown = await page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    };
    return {
      title: document.title,
      icon: document.querySelector('link[rel=icon]').href,
      name: document.querySelector('header .name').textContent,
      prompt: document.getElementById('prompt').textContent,
      covered: getComputedStyle(document.getElementById('cover')).display !== 'none',
      picture: box('title'),
      area: box('screen'),
      dimmed: Number(getComputedStyle(document.getElementById('title')).opacity),
      keys: document.getElementById('keys').getClientRects().length,
      howToPlay: [...document.querySelectorAll('#how-to-play li')].map((li) => li.textContent),
    };
  });
  assert.equal(shown.title, 'Hexavarion');
  assert.equal(shown.name, `Hexavarion ${version}`);
  assert.ok(requests.includes(shown.icon), 'the icon was fetched');
  assert.equal(shown.prompt, 'click to play');
  assert.ok(shown.covered && shown.dimmed < 1);
  assert.equal(shown.keys, 0, 'the keys of a touch screen are not shown beside a mouse');
  // The title stands in the game's own 4:3 box, in the middle of the area.
  const v = web.viewport(Math.round(shown.area.width), Math.round(shown.area.height));
  assert.ok(Math.abs(shown.picture.width - v.w) <= 1 && Math.abs(shown.picture.height - v.h) <= 1, JSON.stringify(shown));
  assert.ok(Math.abs(shown.picture.left - shown.area.left - v.x) <= 1);
  assert.ok(shown.howToPlay.some((line) => line.includes('Escape')), 'the README\'s how to play is on the page');
  await page.click('#help-link');
  assert.ok(await page.$eval('#how-to-play', (aside) => aside.getBoundingClientRect().height > 0), 'How to play opens');
  await page.click('#help-close');
  assert.ok(await page.$eval('#how-to-play', (aside) => aside.getBoundingClientRect().height === 0));
  assert.equal(await page.evaluate(() => window.hexavarion.state), 'ready', 'nothing starts before the click on the picture');
});

test('the first click starts the program: the title menu as the native build draws it, and its music', { skip: !haveChromium }, async () => {
  const area = await page.$eval('#screen', (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.mouse.click(area.x, area.y);
  await assertShows(await web.waitForFrame(page, web.nativeFrame('title'), 5000), 'title');
  await page.waitForFunction(() => window.__audio.sounding > 20, { timeout: 5000 });
  const audio = await page.evaluate(() => ({ state: window.__audio.context.state, peak: window.__audio.peak }));
  assert.equal(audio.state, 'running');
  assert.ok(audio.peak > 0.05, `the music reaches the audio context (peak ${audio.peak})`);
});

test('the full-screen button and Alt+Enter: the game area fills the screen and comes back, redrawn', { skip: !haveChromium }, async () => {
  const windowed = await web.canvasPlace(page);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'screen', { timeout: 5000 });
  await page.waitForFunction((h) => document.getElementById('canvas').height !== h, { timeout: 5000 }, windowed.height);
  await assertShows(await web.waitForFrame(page, web.nativeFrame('title'), 3000), 'title');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
  await page.waitForFunction((h) => document.getElementById('canvas').height === h, { timeout: 5000 }, windowed.height);
  await assertShows(await web.waitForFrame(page, web.nativeFrame('title'), 3000), 'title');
});

test('a two-player match played with the mouse to a win; Enter brings back the title', { skip: !haveChromium }, async () => {
  const soundsBefore = await page.evaluate(() => window.__audio.onsets.length);
  await clickAt(menu.PLAYERS);
  await showsStep('players');
  await clickAt(menu.START);
  await showsStep('board');
  // The first player's code, then the second player finds it.
  for (const [step, colour] of [1, 2, 3, 4, 1, 2, 3, 4].entries()) {
    // Each step is told from the one before: before its click the picture is not yet it.
    if (step < matchSteps.length) assert.ok(!(await web.waitForFrame(page, web.nativeFrame(matchSteps[step]), 0)).matches, `${matchSteps[step]} before its click`);
    await clickAt(peg(colour));
    if (step < matchSteps.length) await showsStep(matchSteps[step]);
  }
  // The spoken score, the code revealed, the win's sound, the message faded in.
  // The game hides its pointer for the end of a match: every point counts.
  await assertShows(await web.waitForFrame(page, web.nativeFrame('won'), 20_000, { pointer: false }), 'won');
  // The audio context rested after the title music; the score and the win's sound woke it.
  const heard = await page.evaluate(() => ({ state: window.__audio.context.state, onsets: window.__audio.onsets.length }));
  assert.ok(heard.onsets >= soundsBefore + 4, `the spoken score and the win were heard (${JSON.stringify(heard)})`);
  // Enter once the message has faded in all the way, as a player sees it.
  assert.ok(await web.waitUntilStill(page, 400, 10_000), 'the message fades in and stays');
  await page.keyboard.press('Enter');
  await assertShows(await web.waitForFrame(page, web.nativeFrame('title_again'), 5000), 'title_again');
});

test('Escape in a match abandons it and goes back to the title', { skip: !haveChromium }, async () => {
  await clickAt(menu.START);
  const board = await web.waitForFrame(page, web.nativeFrame('title_again'), 0);
  assert.ok(!board.matches, 'START leaves the title');
  await page.keyboard.press('Escape');
  await assertShows(await web.waitForFrame(page, web.nativeFrame('title_again'), 5000), 'title_again');
});

test('after 2 s without sound the audio context rests, and the next sound wakes it', { skip: !haveChromium }, async () => {
  await page.waitForFunction(() => window.__audio.context.state === 'suspended', { timeout: 15_000 });
  const soundsBefore = await page.evaluate(() => window.__audio.onsets.length);
  await clickAt(menu.START);
  await showsStep('board');
  for (const [step, colour] of [1, 2, 3, 4].entries()) {  // the code
    await clickAt(peg(colour));
    await showsStep(matchSteps[step]);
  }
  for (const colour of [5, 6, 7, 8]) await clickAt(peg(colour));  // a guess with none of it
  // "Zero, wrong place, zero, right place", heard.
  await page.waitForFunction((n) => window.__audio.onsets.length >= n + 4 && window.__audio.context.state === 'running',
                             { timeout: 10_000 }, soundsBefore);
  await page.keyboard.press('Escape');
  await assertShows(await web.waitForFrame(page, web.nativeFrame('title_again'), 5000), 'title_again');
});

test('EXIT ends the program: the page says so and offers to play again', { skip: !haveChromium }, async () => {
  await clickAt(menu.EXIT);
  await page.waitForFunction(() => window.hexavarion.state === 'ended', { timeout: 5000 });
  const end = await page.evaluate(() => ({
    status: window.hexavarion.status,
    prompt: document.getElementById('prompt').textContent,
    covered: getComputedStyle(document.getElementById('cover')).display !== 'none',
  }));
  assert.equal(end.status, 0);
  assert.ok(end.covered && end.prompt.endsWith('click to play again'), JSON.stringify(end));
});

test('a touch on a desktop that has a touch screen too brings out the page\'s keys, and the page says "tap"', { skip: !haveChromium }, async () => {
  // A touch screen beside the mouse, as a laptop's: the main pointer stays the mouse (a touch
  // emulation would make it a finger, which the page lays out for from its first paint), and a
  // touch comes all the same.
  assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), false, 'the main pointer is the mouse');
  assert.equal(await page.$eval('#keys', (keys) => keys.getClientRects().length), 0, 'no keys before the first touch');
  const tagline = await page.$eval('header .tagline', (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.touchscreen.tap(tagline.x, tagline.y);
  await page.waitForFunction(() => window.hexavarion.touch, { timeout: 2000 });
  const shown = await page.evaluate(() => ({
    keys: [...document.querySelectorAll('#keys button')].filter((key) => key.getClientRects().length > 0).map((key) => key.textContent),
    prompt: document.getElementById('prompt').textContent,
  }));
  assert.deepEqual(shown.keys, ['Esc', 'Space', 'Enter']);
  assert.ok(shown.prompt.endsWith('tap to play again'), shown.prompt);
});

test('no console error, no failed request, nothing fetched from outside the page', { skip: !haveChromium }, async () => {
  assert.deepEqual(problems, []);
});
