// The page for those who use it through a screen reader or the keyboard alone: axe-core (from
// the lock file) run in the page on a phone and on the desktop, before the start, at the
// title menu and in a match; and the narrowest phone's header keeps the game's name whole.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

const haveChromium = existsSync(web.chromiumPath);
if (!haveChromium) console.log(`SKIP: no Chromium at ${web.chromiumPath}; the accessibility checks did not run`);
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// Driver units of a point inside each title menu line.
const menu = { START: [300, 138], PLAYERS: [300, 146] };

let server;
let browser;

before(async () => {
  if (!haveChromium) return;
  server = await web.serve();
  browser = await web.launch({ width: 1200, height: 700 });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// What axe finds on the page as it is, each rule with the elements it found at fault.
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axePath });
  return page.evaluate(async () => (await window.axe.run()).violations.map((v) => ({
    id: v.id, nodes: v.nodes.map((n) => n.target.join(' ')),
  })));
}

for (const where of [{ name: 'a phone', phone: { width: 390, height: 844 } }, { name: 'the desktop' }]) {
  test(`axe finds nothing on ${where.name}: before the start, at the title menu, in a match`, { skip: !haveChromium }, async () => {
    const page = await browser.newPage();
    try {
      if (where.phone) await web.emulatePhone(page, where.phone);
      await page.goto(server.url);
      await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
      assert.deepEqual(await violations(page), [], 'before the start');
      if (where.phone) {
        await page.tap('#cover');
      } else {
        await page.click('#cover');
      }
      assert.ok((await web.waitForFrame(page, web.nativeFrame('title'), 5000)).matches, 'the title menu shows');
      assert.deepEqual(await violations(page), [], 'at the title menu');
      // Two players (the board the build has a frame of), then START.
      const point = where.phone ? web.tapAt : web.clickAt;
      await point(page, menu.PLAYERS);
      assert.ok((await web.waitForFrame(page, web.nativeFrame('players'), 15_000)).matches, 'two players');
      await point(page, menu.START);
      assert.ok((await web.waitForFrame(page, web.nativeFrame('board'), 15_000)).matches, 'the board shows');
      assert.deepEqual(await violations(page), [], 'in a match');
    } finally {
      await page.close();
    }
  });
}

test('a folded phone\'s 280 CSS pixels: the header shows the whole name', { skip: !haveChromium }, async () => {
  const page = await browser.newPage();
  try {
    await web.emulatePhone(page, { width: 280, height: 653 });
    await page.goto(server.url);
    const name = await page.$eval('header .name', (element) => ({
      text: element.innerText.trim(), whole: element.scrollWidth <= element.clientWidth,
    }));
    assert.deepEqual(name, { text: 'Hexavarion', whole: true });
    // And the rest of the header beside it, inside the screen.
    const parts = await page.$$eval('header .name, #help-link, header button', (elements) => elements
      .filter((element) => element.getClientRects().length > 0)
      .map((element) => ({ text: element.innerText, right: element.getBoundingClientRect().right })));
    assert.ok(parts.length === 4 && parts.every((part) => part.right <= 280), JSON.stringify(parts));
  } finally {
    await page.close();
  }
});
