// The browser version's kept settings and F12, in Debian's Chromium: the colour marks switched
// on at the page are kept in its local storage, and the game started has them (the title as
// the native build draws it with marks); F12 offers the picture as a PNG download of 1600 x
// 1200, the native frame in whole multiples; the full screen left on is asked for again at the
// next visit's first click.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';

import * as web from './browser.mjs';

const haveChromium = existsSync(web.chromiumPath);

let server;
let browser;
let page;
let downloads;
const problems = [];

// The middle of the game area, on the title's stars: no menu line there.
async function clickTheArea() {
  const area = await page.$eval('#screen', (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 4 };
  });
  await page.mouse.click(area.x, area.y);
}

async function open() {
  await page.goto(server.url);
  await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
}

// Waits until the page has kept the setting NAME as VALUE ('yes' or 'no') in its local storage.
async function keptAs(name, value) {
  await page.waitForFunction((key, wanted) => localStorage.getItem(key) === wanted, { timeout: 5000 },
    `hexavarion.${name}`, value);
}

// The pixels of a PNG file as RGB, whatever filters its writer chose.
function decodePng(png) {
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    if (type === 'IHDR') {
      width = png.readUInt32BE(at + 8);
      height = png.readUInt32BE(at + 12);
      assert.equal(png[at + 16], 8, 'eight bits a channel');
      channels = { 2: 3, 6: 4 }[png[at + 17]];
      assert.ok(channels, `colour type ${png[at + 17]}`);
    } else if (type === 'IDAT') {
      data.push(png.subarray(at + 8, at + 8 + length));
    }
    at += length + 12;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const row = width * channels;
  const pixels = Buffer.alloc(height * row);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (row + 1)];
    for (let i = 0; i < row; ++i) {
      const a = i >= channels ? pixels[y * row + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * row + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * row + i - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * row + i] = (raw[y * (row + 1) + 1 + i] + predictor) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let k = 0; k < width * height; ++k) pixels.copy(rgb, 3 * k, channels * k, channels * k + 3);
  return { width, height, rgb };
}

before(async () => {
  if (!haveChromium) return;
  server = await web.serve();
  browser = await web.launch({ width: 1200, height: 700 });
  downloads = mkdtempSync(path.join(os.tmpdir(), 'hexavarion-downloads-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  page = await browser.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
});

after(async () => {
  await browser?.close();
  await server?.stop();
  if (downloads) rmSync(downloads, { recursive: true, force: true });
});

test('the colour marks: switched on at the page, kept for the next visit, and the game has them', { skip: !haveChromium }, async () => {
  await open();
  assert.equal(await page.$eval('#colour-marks', (b) => b.getAttribute('aria-pressed')), 'false', 'off to begin with');
  await page.click('#colour-marks');
  await open();
  const shown = await page.evaluate(() => ({
    pressed: document.getElementById('colour-marks').getAttribute('aria-pressed'),
    kept: localStorage.getItem('hexavarion.colour-marks'),
    title: getComputedStyle(document.getElementById('title')).backgroundImage.replace(/^url\("?|"?\)$/g, ''),
  }));
  assert.deepEqual({ ...shown, title: path.basename(shown.title) }, { pressed: 'true', kept: 'yes', title: 'title-marks.png' });
  await clickTheArea();
  const result = await web.waitForFrame(page, web.nativeFrame('title_marks'), 5000);
  assert.ok(result.matches, `the title with colour marks: ${result.missed.length} of ${result.compared} points differ`);
});

test('F12 offers the picture shown as a PNG of 1600 x 1200, each pixel 5 wide and 6 tall', { skip: !haveChromium }, async () => {
  await page.keyboard.press('F12');
  let files = [];
  for (let waited = 0; waited < 5000 && files.length === 0; waited += 100) {
    await web.sleep(100);
    files = readdirSync(downloads).filter((name) => name.endsWith('.png'));
  }
  assert.equal(files.length, 1, `one download: ${readdirSync(downloads)}`);
  assert.match(files[0], /^hexavarion-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.png$/);
  const png = decodePng(readFileSync(path.join(downloads, files[0])));
  assert.deepEqual([png.width, png.height], [1600, 1200]);
  const frame = web.nativeFrame('title_marks');
  let wrong = 0;
  for (let y = 0; y < 1200; ++y) {
    for (let x = 0; x < 1600; ++x) {
      const from = 3 * (Math.floor(y / 6) * 320 + Math.floor(x / 5));
      for (let c = 0; c < 3; ++c) if (png.rgb[3 * (y * 1600 + x) + c] !== frame[from + c]) ++wrong;
    }
  }
  assert.equal(wrong, 0, 'the screenshot is the frame, the pointer left out');
  // The key never reached the game: the title is as it was.
  assert.ok((await web.waitForFrame(page, frame, 1000)).matches);
});

test('the full screen left on is asked for again at the next visit\'s first click', { skip: !haveChromium }, async () => {
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'screen', { timeout: 5000 });
  // The page keeps the setting in its fullscreenchange handler, a task after the element is set.
  await keptAs('fullscreen', 'yes');
  await open();
  assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'no full screen before the click');
  await clickTheArea();
  await page.waitForFunction(() => document.fullscreenElement?.id === 'screen', { timeout: 5000 });
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
  await keptAs('fullscreen', 'no');
});

test('no console error, no page error, no failed request', { skip: !haveChromium }, async () => {
  assert.deepEqual(problems, []);
});
