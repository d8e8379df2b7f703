// The page in the three browser engines players use, driven alike: Blink (Debian's Chromium)
// and Gecko (Debian's Firefox ESR) through puppeteer-core, the second over WebDriver BiDi, and
// WebKit (WebKitGTK's MiniBrowser, Debian's webkit2gtk-driver) through selenium-webdriver and
// WebKitWebDriver, on an X server of its own (MiniBrowser has no headless mode). Each gives the
// same small set of steps (a page's script run, the mouse, keys, a screenshot), enough for the
// helpers of browser.mjs, which take any object with puppeteer's `evaluate`.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { Builder, Key } from 'selenium-webdriver';

import * as web from './browser.mjs';

export const firefoxPath = process.env.HEXAVARION_FIREFOX || '/usr/bin/firefox-esr';
export const webkitDriverPath = process.env.HEXAVARION_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const miniBrowserPath = process.env.HEXAVARION_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Which engines this machine has, and why one is missing.
export function missingEngine(name) {
  const needed = { chromium: [web.chromiumPath], firefox: [firefoxPath], webkit: [webkitDriverPath, miniBrowserPath] }[name];
  const missing = needed.filter((file) => !existsSync(file));
  return missing.length ? `no ${missing.join(' or ')}` : null;
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/manifest+json', '.png': 'image/png',
};

// Serves `folder` on a free port of 127.0.0.1 as a static host does (with each file's time, and
// "not modified" to a request that has the file already), gzip'd at level 9 where `gzip` is
// asked for and the browser takes it; counts each file's requests and the bytes sent on the
// wire (headers included), and notes every answer of 400 and over.
export async function countingServer(folder, { gzip = false } = {}) {
  const requests = new Map();
  const refused = [];
  const sockets = new Set();
  let bytesBefore = 0;  // of sockets closed since the last reset
  const packed = new Map();
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1) || 'index.html';
    requests.set(name, (requests.get(name) || 0) + 1);
    const file = path.join(folder, name);
    if (name.includes('..') || !existsSync(file) || !statSync(file).isFile()) {
      refused.push(`404: ${name}`);
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const modified = new Date(Math.floor(statSync(file).mtimeMs / 1000) * 1000);
    const since = Date.parse(request.headers['if-modified-since'] || '');
    if (!Number.isNaN(since) && since >= modified.getTime()) {
      response.writeHead(304, { 'Last-Modified': modified.toUTCString() });
      response.end();
      return;
    }
    let body = readFileSync(file);
    const headers = {
      'Content-Type': types[path.extname(name)] || 'application/octet-stream', 'Last-Modified': modified.toUTCString(),
    };
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      if (!packed.has(name)) packed.set(name, gzipSync(body, { level: 9 }));
      body = packed.get(name);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      bytesBefore += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    refused,
    bytes: () => bytesBefore + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0),
    reset() {
      requests.clear();
      refused.length = 0;
      bytesBefore = -[...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
    },
    stop: () => new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      server.close(() => resolve());
    }),
  };
}

// Waits until `fn` (run in the page with `arg`) gives a true value; gives it, or fails with
// `what` after `timeoutMs`.
async function waitInPage(page, fn, arg, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > until) throw new Error(`${page.engine}: waited ${timeoutMs} ms for ${what || fn.toString()}`);
    await web.sleep(50);
  }
}

// Notes, in the page, what the engine's driver cannot report itself: errors and unhandled
// rejections of the page's scripts, and console errors.
function noteProblemsInPage() {
  if (window.__problems) return;
  window.__problems = [];
  const error = console.error.bind(console);
  console.error = (...args) => {
    window.__problems.push(`console: ${args.join(' ')}`);
    error(...args);
  };
  window.addEventListener('error', (event) => window.__problems.push(`page error: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => window.__problems.push(`page error: ${event.reason}`));
}

// A tab of Chromium or Firefox, through puppeteer.
function puppeteerPage(engine, page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  return {
    engine,
    raw: page,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    waitFor: (fn, arg, timeoutMs = 10_000, what = '') => waitInPage(page, fn, arg, timeoutMs, what),
    async click(x, y) {
      await page.mouse.move(x, y, { steps: 4 });
      await page.mouse.down();
      await page.mouse.up();
    },
    move: (x, y) => page.mouse.move(x, y, { steps: 4 }),
    tap: (x, y) => page.touchscreen.tap(x, y),
    press: (key) => page.keyboard.press(key),
    async altEnter() {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    },
    screenshot: (file) => page.screenshot({ path: file }),
    problems: async () => problems,
    close: () => page.close(),
  };
}

// A browser of the engine, with a fresh profile; `newPage()` opens a tab in it. The page's
// area is `width` x `height` CSS pixels (WebKit's window is sized to give about that).
export async function launchEngine(name, { width = 1200, height = 700 } = {}) {
  if (name === 'chromium' || name === 'firefox') {
    const browser = name === 'chromium'
      ? await web.launch({ width, height })
      : await puppeteer.launch({
        browser: 'firefox',
        executablePath: firefoxPath,
        headless: true,
        defaultViewport: { width, height },
        // No sound device on a build machine: a stand-in one, so the audio context runs.
        extraPrefsFirefox: { 'media.cubeb.force_mock_context': true },
      });
    return {
      name,
      version: await browser.version(),
      newPage: async () => puppeteerPage(name, await browser.newPage()),
      close: () => browser.close(),
    };
  }
  if (name === 'webkit') return launchWebKit({ width, height });
  throw new Error(`no such engine: ${name}`);
}

// Keys as WebDriver names them.
const webdriverKeys = { Enter: Key.ENTER, Escape: Key.ESCAPE, ' ': Key.SPACE };

async function launchWebKit({ width, height }) {
  const port = await web.freePort();
  // WebKitWebDriver and the browsers it starts on an X server of their own, in a process group
  // of their own, ended together.
  const driverProcess = spawn('bash', [path.join(web.root, 'scripts/x_display.sh'), webkitDriverPath, `--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'], detached: true,
  });
  let said = '';
  driverProcess.stderr.on('data', (chunk) => { said += chunk; });
  const stopDriver = () => new Promise((resolve) => {
    if (driverProcess.exitCode !== null || driverProcess.signalCode !== null) return resolve();
    driverProcess.once('exit', () => resolve());
    try {
      process.kill(-driverProcess.pid, 'SIGTERM');
    } catch {
      resolve();
    }
  });
  for (let waited = 0; ; waited += 100) {
    if (driverProcess.exitCode !== null) throw new Error(`WebKitWebDriver ended (${driverProcess.exitCode}): ${said}`);
    try {
      if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) break;
    } catch {
      // not listening yet
    }
    if (waited > 20_000) {
      await stopDriver();
      throw new Error(`WebKitWebDriver did not answer: ${said}`);
    }
    await web.sleep(100);
  }
  const drivers = [];
  // MiniBrowser tells its version only on a display; the package tells it anywhere.
  let version = 'WebKitGTK';
  try {
    version += ` ${execFileSync('dpkg-query', ['-W', '-f', '${Version}', 'webkit2gtk-driver'], { encoding: 'utf8' })}`;
  } catch {
    // not a Debian package here
  }
  return {
    name: 'webkit',
    version,
    async newPage() {
      // Each page a browser of its own (MiniBrowser's sessions share nothing).
      const driver = await new Builder().usingServer(`http://127.0.0.1:${port}/`).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] },
      }).build();
      drivers.push(driver);
      // The window a little taller than the page's area: MiniBrowser's own bar takes the rest.
      await driver.manage().window().setRect({ x: 0, y: 0, width, height: height + 40 });
      const run = (fn, ...args) => driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
      const page = {
        engine: 'webkit',
        raw: driver,
        async goto(url) {
          await driver.get(url);
          await run(noteProblemsInPage);
        },
        async reload() {
          await driver.navigate().refresh();
          await run(noteProblemsInPage);
        },
        evaluate: run,
        waitFor: (fn, arg, timeoutMs = 10_000, what = '') => waitInPage(page, fn, arg, timeoutMs, what),
        async click(x, y) {
          await driver.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y) }).press().release().perform();
        },
        move: (x, y) => driver.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y), duration: 60 }).perform(),
        tap: () => { throw new Error('WebKitGTK\'s WebDriver has no touch: a touch action arrives as mouse events'); },
        press: (key) => driver.actions({ async: true }).sendKeys(webdriverKeys[key] ?? key).perform(),
        altEnter: () => driver.actions({ async: true }).keyDown(Key.ALT).sendKeys(Key.ENTER).keyUp(Key.ALT).perform(),
        async screenshot(file) {
          writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
        },
        problems: () => run(() => window.__problems || []),
        async close() {
          await driver.quit();
          drivers.splice(drivers.indexOf(driver), 1);
        },
      };
      return page;
    },
    async close() {
      for (const driver of drivers.splice(0)) await driver.quit().catch(() => {});
      await stopDriver();
    },
  };
}
