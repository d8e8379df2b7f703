// Fingers on the board, in Debian's Chromium emulating a touch phone: taps in the gaps of the
// colour bar (between two pegs, above the bar, below it) place the nearest pegs, no arrow is
// drawn while a finger plays, and the mouse's first motion brings it back.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

const haveChromium = existsSync(web.chromiumPath);
if (!haveChromium) console.log(`SKIP: no Chromium at ${web.chromiumPath}; the touch checks did not run`);

// The board's colour bar: peg c's 12 x 13 cell from (169 + 17 (c - 1), 23); the guesses' first
// row of slots at x 22, 48, 74, 102, y 19 (src/match/board_geometry.h).
const bar = { x: 169, pitch: 17, width: 12, top: 23, bottom: 35 };
const pegLeft = (colour) => bar.x + bar.pitch * (colour - 1);
const slots = [22, 48, 74, 102].map((x) => ({ x, y: 19 }));
const START = [300, 138];
// The points of a peg's ball whose colours make its tint: its middle and around it.
const ball = [[4, 5], [5, 6], [6, 6], [7, 7], [5, 8], [6, 8], [4, 7], [7, 5]];
// The arrow's body: the cell 3 right of and 6 below its tip is white.
const arrowBody = [3, 6];
const mouseRest = [100, 100];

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

// The mean colour of the ball of a peg cell whose corner is (x, y).
async function tint(page, x, y) {
  const got = await web.readGamePixels(page, ball.map(([dx, dy]) => [x + dx, y + dy]));
  return [0, 1, 2].map((c) => got.reduce((sum, colour) => sum + colour[c], 0) / got.length);
}
const distance = (a, b) => Math.max(...[0, 1, 2].map((c) => Math.abs(a[c] - b[c])));

// The bar's peg whose tint a slot shows, or 0 when none is near it.
async function pegIn(page, slot, bar) {
  const shown = await tint(page, slot.x, slot.y);
  let best = 0;
  for (let colour = 1; colour <= 8; ++colour) {
    if (distance(shown, bar[colour]) < 24 && (best === 0 || distance(shown, bar[colour]) < distance(shown, bar[best]))) best = colour;
  }
  return best;
}

const white = (colour) => colour.every((c) => c === 255);
async function arrowAt(page, [x, y]) {
  const [colour] = await web.readGamePixels(page, [[Math.floor(x / 2) + arrowBody[0], y + arrowBody[1]]]);
  return colour;
}

async function waitFor(what, timeoutMs, check) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > until) assert.fail(`${what}: not within ${timeoutMs} ms`);
    await web.sleep(100);
  }
}

test('taps in four gaps of the colour bar place four pegs; no arrow while a finger plays, the mouse brings it back',
  { skip: !haveChromium }, async () => {
    const page = await browser.newPage();
    const watched = web.watchProblems(page, server.url);
    try {
      await web.emulatePhone(page, { width: 390, height: 844 });
      await page.goto(server.url);
      await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
      await page.tap('#cover');
      const title = web.nativeFrame('title');
      assert.ok((await web.waitForFrame(page, title, 5000)).matches, 'the title menu');
      // The tap that started the game was the page's: no arrow either where the driver's reset
      // put the pointer (the middle of the screen), the title there as the native frame has it.
      const underArrow = [];
      for (let dy = 0; dy < 14; ++dy) for (let dx = 0; dx < 10; ++dx) underArrow.push([160 + dx, 100 + dy]);
      const titleAt = ([x, y]) => [...title.subarray(3 * (y * 320 + x), 3 * (y * 320 + x) + 3)];
      assert.deepEqual(await web.readGamePixels(page, underArrow), underArrow.map(titleAt), 'no arrow on the title menu after the start tap');
      await web.tapAt(page, START);
      await waitFor('the title gone', 5000, async () => !(await web.waitForFrame(page, title, 0)).matches);
      assert.ok(await web.waitUntilStill(page, 400, 10_000), 'the board stands still, waiting for a pick');

      const tints = [null];
      for (let colour = 1; colour <= 8; ++colour) tints.push(await tint(page, pegLeft(colour), bar.top));
      for (const slot of slots) assert.equal(await pegIn(page, slot, tints), 0, 'the slots are empty');
      // Where the last pick parks the pointer (one pixel right of peg 6, row 35) and where the
      // mouse will rest, as the board shows them with no arrow.
      const parked = [2 * (pegLeft(6) + bar.width - 1), 35];
      const [boardAtPark] = await web.readGamePixels(page, [[parked[0] / 2 + arrowBody[0], parked[1] + arrowBody[1]]]);
      const [boardAtRest] = await web.readGamePixels(page, [[mouseRest[0] / 2 + arrowBody[0], mouseRest[1] + arrowBody[1]]]);
      assert.ok(!white(boardAtPark) && !white(boardAtRest), 'the board is not white where the arrow is looked for');

      // Gaps: the 2nd column after a peg is nearer that peg, the 4th nearer the next one.
      const gap = (after, column, y) => [2 * (pegLeft(after) + bar.width - 1 + column), y];
      const middle = (bar.top + bar.bottom) >> 1;
      const taps = [[gap(1, 2, middle), 1], [gap(2, 4, bar.top - 2), 3], [gap(3, 4, bar.bottom + 2), 4], [gap(5, 4, middle), 6]];
      for (const [k, [point, colour]] of taps.entries()) {
        await web.tapAt(page, point);
        await waitFor(`peg ${colour} in slot ${k + 1} after a tap at ${point}`, 5000,
          async () => (await pegIn(page, slots[k], tints)) === colour);
      }
      assert.deepEqual(await arrowAt(page, parked), boardAtPark, 'no arrow where the last pick parked the pointer');

      await web.moveTo(page, mouseRest);
      await waitFor('the arrow where the mouse is', 5000, async () => white(await arrowAt(page, mouseRest)));
      assert.deepEqual(watched.problems, []);
    } catch (error) {
      const shot = path.join(web.framesDir, 'touch_board.png');
      await page.screenshot({ path: shot });
      error.message += ` (the page is in ${shot})`;
      throw error;
    } finally {
      await page.close();
    }
  });
