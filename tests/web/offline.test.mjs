// The page installable and kept for offline play, in Debian's Chromium on 127.0.0.1 (where
// service workers run, as on https): the manifest and its icons, a visit with no network after
// one with, and a new build taking the old one's place whole.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, existsSync, mkdtempSync, readFileSync, rmSync, utimesSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';

const haveChromium = existsSync(web.chromiumPath);
if (!haveChromium) console.log(`SKIP: no Chromium at ${web.chromiumPath}; the offline checks did not run`);

const site = path.join(web.root, 'build/web');
let server;
let browser;

before(async () => {
  if (!haveChromium) return;
  server = await web.serve();
  browser = await web.launch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// A fresh profile's page (no worker, no cache yet), on the phone of the other checks.
async function freshPhonePage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await web.emulatePhone(page, { width: 390, height: 844 });
  return page;
}

// Once the page's worker has kept the whole site and serves the page.
async function waitForWorker(page) {
  await page.waitForFunction(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  }, { timeout: 30_000 });
}

// The width and height a PNG file's header gives.
function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.toString('latin1', 12, 16), 'IHDR', `${file} is a PNG`);
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test('the manifest: the game\'s name, a start, a display without the browser\'s bars, icons of 192 and 512 px that exist in those sizes, one maskable; Chromium finds the page installable', { skip: !haveChromium }, async () => {
  const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.json'), 'utf8'));
  assert.equal(manifest.name, 'Hexavarion');
  assert.ok(manifest.short_name && manifest.start_url && manifest.theme_color && manifest.background_color, JSON.stringify(manifest));
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
  const sizes = manifest.icons.map((icon) => {
    assert.equal(pngSize(path.join(site, icon.src)), icon.sizes, `${icon.src} is as large as the manifest says`);
    return `${icon.sizes} ${icon.purpose}`;
  });
  for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(sizes.includes(wanted), sizes.join(', '));

  // The default profile: Chromium installs nothing from a private one.
  const page = await browser.newPage();
  try {
    await web.emulatePhone(page, { width: 390, height: 844 });
    await page.goto(server.url);
    await waitForWorker(page);
    const session = await page.createCDPSession();
    const { errors } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await page.close();
  }
});

test('after one visit the game starts with no network: the page from its worker, the title menu drawn', { skip: !haveChromium }, async () => {
  const page = await freshPhonePage();
  try {
    const { problems } = web.watchProblems(page, server.url);
    await page.goto(server.url);
    await waitForWorker(page);
    await page.setOfflineMode(true);
    const fromNetwork = [];
    page.on('response', (response) => {
      if (!response.fromServiceWorker()) fromNetwork.push(response.url());
    });
    await page.reload();
    await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 30_000 });
    const picture = await page.$eval('#title', (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.touchscreen.tap(picture.x, picture.y);
    const title = await web.waitForFrame(page, web.nativeFrame('title'), 5000);
    assert.ok(title.matches, `the title menu is drawn offline: ${JSON.stringify(title.missed.slice(0, 3))}`);
    assert.deepEqual(fromNetwork, []);
    assert.deepEqual(problems, []);
  } finally {
    await page.browserContext().close();
  }
});

test('a new build replaces the old files whole: a half-copied one is refused, a whole one takes over before the game starts', { skip: !haveChromium }, async () => {
  // The site copied and served by the same kind of server; the next build made beside it
  // (its script and its page changed, its worker made again by the build's own step) and
  // copied over it in two steps, as a deployment does file by file.
  const folder = mkdtempSync(path.join(os.tmpdir(), 'hexavarion-site-'));
  const live = path.join(folder, 'live');
  const next = path.join(folder, 'next');
  cpSync(site, live, { recursive: true });
  cpSync(site, next, { recursive: true });
  for (const name of ['hexavarion.js', 'page.js']) appendFileSync(path.join(next, name), '\n// the next build\n');
  execFileSync('cmake', [`-DSITE=${next}`, `-DTEMPLATE=${path.join(web.root, 'web/service-worker.js.in')}`,
                         '-P', path.join(web.root, 'web/service_worker.cmake')]);
  // The server's timestamps are whole seconds: a file replaced in the second it was fetched
  // in would be answered "not modified".
  const deploy = (name) => {
    cpSync(path.join(next, name), path.join(live, name));
    const later = Date.now() / 1000 + 5;
    utimesSync(path.join(live, name), later, later);
  };
  const digest = (bytes) => createHash('sha256').update(bytes).digest('hex');
  const build = (where) => new Map(['index.html', 'page.js', 'hexavarion.js', 'hexavarion.wasm', 'hexavarion.data']
    .map((name) => [name, digest(readFileSync(path.join(where, name)))]));
  const [first, second] = [build(live), build(next)];

  const liveServer = await web.serveFolder(live);
  const page = await freshPhonePage();
  try {
    // Each file the latest load of the page got, by name, as its bytes' hash.
    let loaded = new Map();
    page.on('request', (request) => {
      if (request.isNavigationRequest() && request.frame() === page.mainFrame()) loaded = new Map();
    });
    page.on('response', async (response) => {
      const files = loaded;
      const name = new URL(response.url()).pathname.slice(1) || 'index.html';
      if (response.status() === 200) files.set(name, digest(await response.buffer()));
    });
    const loadedAll = (wanted) => [...wanted].every(([name, hash]) => loaded.get(name) === hash);
    // The answers' bytes are read after they came (the page may be ready before the last is
    // read here): the load is waited for until each file of a build is in.
    const waitForLoad = async (wanted, what) => {
      for (const until = Date.now() + 30_000; !loadedAll(wanted); await web.sleep(100)) assert.ok(Date.now() < until, what);
    };
    const cacheNames = () => page.evaluate(async () => (await caches.keys()).sort());
    const ready = () => page.waitForFunction(() => window.hexavarion?.state === 'ready', { timeout: 30_000 });

    await page.goto(liveServer.url);
    await waitForWorker(page);
    const firstCaches = await cacheNames();
    assert.equal(firstCaches.length, 1);
    await page.reload();
    await ready();
    await waitForLoad(first, 'the first build, from its worker');

    deploy('hexavarion.js');
    deploy('service-worker.js');
    await page.reload();
    await ready();
    const taken = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      // The new build's worker, if still installing, until it is dropped or installed.
      const worker = registration.installing;
      if (worker) await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state !== 'installing' && resolve()));
      return registration.waiting !== null || registration.active.scriptURL !== navigator.serviceWorker.controller.scriptURL;
    });
    assert.ok(!taken, 'the half-copied build is not taken');
    await waitForLoad(first, 'the page is still the first build\'s, whole');
    assert.deepEqual(await cacheNames(), firstCaches);

    deploy('page.js');
    await page.reload();
    await waitForLoad(second, 'the new build takes over and the page loads anew from it');
    await ready();
    assert.ok(loadedAll(second), 'the page is the new build\'s, whole');
    const caches = await cacheNames();
    assert.equal(caches.length, 1);
    assert.notDeepEqual(caches, firstCaches);
  } finally {
    await page.browserContext().close();
    await liveServer.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});
