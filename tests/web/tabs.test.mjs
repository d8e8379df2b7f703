// Two tabs of the page in one browser (Debian's Chromium), and a new build put on the site
// while one of them plays: the other tab takes the new build at once, and the playing one
// loads it when its game is over and the player plays again.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, existsSync, mkdtempSync, rmSync, utimesSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

const haveChromium = existsSync(web.chromiumPath);
if (!haveChromium) console.log(`SKIP: no Chromium at ${web.chromiumPath}; the two tabs' check did not run`);

const site = path.join(web.root, 'build/web');
let browser;
let folder;

before(async () => {
  if (!haveChromium) return;
  browser = await web.launch();
  folder = mkdtempSync(path.join(os.tmpdir(), 'hexavarion-tabs-'));
});

after(async () => {
  await browser?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

const started = (page) => page.waitForFunction(() => window.hexavarion?.state === 'ready', { timeout: 30_000 });
const ofTheNextBuild = () => window.hexavarionBuild === 'next';

// Clicks the middle of the game area: the start, or after the end a new game.
async function clickTheArea(page) {
  const area = await page.$eval('#screen', (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.mouse.click(area.x, area.y);
}

test('a tab that played while another took a new build loads the new build when it plays again', { skip: !haveChromium }, async () => {
  // The site, and the next build beside it (its page marked), made whole by the build's step.
  const live = path.join(folder, 'live');
  const next = path.join(folder, 'next');
  cpSync(site, live, { recursive: true });
  cpSync(site, next, { recursive: true });
  appendFileSync(path.join(next, 'page.js'), '\nwindow.hexavarionBuild = \'next\';\n');
  execFileSync('cmake', [`-DSITE=${next}`, `-DTEMPLATE=${path.join(web.root, 'web/service-worker.js.in')}`,
                         '-P', path.join(web.root, 'web/service_worker.cmake')]);
  const server = await web.serveFolder(live);
  const context = await browser.createBrowserContext();
  try {
    // The first tab: a visit, its worker keeping the site, the game started and playing.
    const playing = await context.newPage();
    await playing.goto(server.url);
    await playing.waitForFunction(async () => {
      await navigator.serviceWorker.ready;
      return navigator.serviceWorker.controller !== null;
    }, { timeout: 30_000 });
    await started(playing);
    await clickTheArea(playing);
    const title = await web.waitForFrame(playing, web.nativeFrame('title'), 10_000);
    assert.ok(title.matches, 'the first tab plays');

    // The next build on the site (a second later: the server's times are whole seconds).
    cpSync(next, live, { recursive: true });
    const later = Date.now() / 1000 + 5;
    for (const name of ['page.js', 'service-worker.js']) utimesSync(path.join(live, name), later, later);

    // A second tab, not playing: it takes the new build and loads it.
    const other = await context.newPage();
    await other.goto(server.url);
    await other.waitForFunction(ofTheNextBuild, { timeout: 30_000 });
    assert.equal(await playing.evaluate(() => window.hexavarion.state), 'running', 'the first tab plays on, undisturbed');

    // Back to the first tab: its game ends (EXIT on the title menu); a click plays again, of the
    // new build.
    await playing.bringToFront();
    const canvas = await web.canvasPlace(playing);
    const exit = web.pagePoint(canvas, 300, 170);
    await playing.mouse.click(exit.x, exit.y);
    await playing.waitForFunction(() => window.hexavarion.state === 'ended', { timeout: 10_000 });
    await clickTheArea(playing);
    await playing.waitForFunction(ofTheNextBuild, { timeout: 15_000 });
    await started(playing);
  } finally {
    await context.close();
    await server.stop();
  }
});
