// What the browser checks and the benchmark share: the page served by `scripts/web.sh serve`
// on 127.0.0.1, Debian's Chromium driven by puppeteer-core, and the canvas read back.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const chromiumPath = process.env.HEXAVARION_CHROMIUM || '/usr/bin/chromium';
// Where scripts/web.sh's native build leaves the frames the page is checked against.
export const framesDir = path.join(root, 'build/release/web/frames');

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A function that ends a server's process and waits for its end.
const stopper = (server) => () => new Promise((resolve) => {
  if (server.exitCode !== null) return resolve();
  server.once('exit', resolve);
  server.kill('SIGTERM');
});

// Starts `scripts/web.sh serve` on a free port and waits until it answers; gives its address
// and a function that stops it.
export async function serve() {
  const port = await freePort();
  const server = spawn('bash', [path.join(root, 'scripts/web.sh'), 'serve', String(port)], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let said = '';
  server.stdout.on('data', (chunk) => { said += chunk; });
  server.stderr.on('data', (chunk) => { said += chunk; });
  const url = `http://127.0.0.1:${port}/`;
  const stop = stopper(server);
  for (let waited = 0; waited < 600_000; waited += 200) {
    if (server.exitCode !== null) throw new Error(`web.sh serve ended (${server.exitCode}):\n${said}`);
    if (said.includes(`http://127.0.0.1:${port}/`)) {
      try {
        const response = await fetch(url);
        if (response.ok) return { url, stop, said: () => said };
      } catch {
        // not listening yet
      }
    }
    await sleep(200);
  }
  await stop();
  throw new Error(`web.sh serve did not answer:\n${said}`);
}

// Serves a folder on a free port of 127.0.0.1 with the server `scripts/web.sh serve` uses, and
// waits until it answers; gives its address and a function that stops it.
export async function serveFolder(folder) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)], {
    stdio: 'ignore',
  });
  const url = `http://127.0.0.1:${port}/`;
  const stop = stopper(server);
  for (let waited = 0; waited < 10_000; waited += 100) {
    if (server.exitCode !== null) throw new Error(`the server of ${folder} ended (${server.exitCode})`);
    try {
      if ((await fetch(url)).ok) return { url, stop };
    } catch {
      // not listening yet
    }
    await sleep(100);
  }
  await stop();
  throw new Error(`the server of ${folder} did not answer`);
}

export async function launch({ width = 1024, height = 800 } = {}) {
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    // As root there is no sandbox for Chromium to start.
    args: ['--no-sandbox', `--window-size=${width},${height}`],
    defaultViewport: { width, height },
  });
}

// Notes what goes wrong on a page served from `url`: console errors, page errors, failed
// requests, answers of 400 and over, and anything fetched from elsewhere. Gives the list of
// problems and of every address requested.
export function watchProblems(page, url) {
  const problems = [];
  const requests = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
  page.on('request', (request) => {
    requests.push(request.url());
    if (!request.url().startsWith(url) && !request.url().startsWith('data:')) {
      problems.push(`fetched from outside the page's folder: ${request.url()}`);
    }
  });
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${response.status()}: ${response.url()}`);
  });
  return { problems, requests };
}

// Before the page's own scripts: notes each buffer the page's audio hands to Web Audio
// (SDL's ScriptProcessorNode): how many, how many with sound, the loudest sample, and each
// onset (the first sound, or sound after 50 ms of silence) with when it is heard at the
// output, on the page's clock (through the context's output timestamp).
export function watchAudio() {
  window.__audio = { buffers: 0, sounding: 0, peak: 0, onsets: [], context: null };
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    const context = this;
    window.__audio.context = context;
    let handler = null;
    let silentSince = 0;  // context time
    const watched = (event) => {
      handler(event);
      const samples = event.outputBuffer.getChannelData(0);
      let peak = 0;
      let first = -1;
      let last = -1;
      for (let i = 0; i < samples.length; ++i) {
        const level = Math.abs(samples[i]);
        if (level > peak) peak = level;
        if (level > 0.02) {  // above the dither of the 8-bit sounds
          if (first < 0) first = i;
          last = i;
        }
      }
      const audio = window.__audio;
      audio.buffers += 1;
      audio.peak = Math.max(audio.peak, peak);
      if (first < 0) return;
      audio.sounding += 1;
      const at = event.playbackTime + first / context.sampleRate;
      if (audio.onsets.length === 0 || at - silentSince >= 0.05) {
        const stamp = context.getOutputTimestamp();
        audio.onsets.push({ heardAt: stamp.performanceTime + (at - stamp.contextTime) * 1000, handledAt: performance.now() });
      }
      silentSince = event.playbackTime + (last + 1) / context.sampleRate;
    };
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (value) => { handler = value; node.addEventListener('audioprocess', watched); },
    });
    return node;
  };
}

// Where the game draws its 4:3 picture in the canvas (as the host's viewport: the largest
// 4:3 box in the middle), in canvas pixels.
export function viewport(width, height) {
  let w = width;
  let h = Math.floor(width * 3 / 4);
  if (width * 3 > height * 4) {
    h = height;
    w = Math.floor(height * 4 / 3);
  }
  return { x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), w, h };
}

// The canvas's size in pixels and its place on the page.
export async function canvasPlace(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    return {
      width: canvas.width, height: canvas.height,
      rect: { left: rect.left, top: rect.top, width: rect.width, height: rect.height },
    };
  });
}

// The colours of the canvas at the given canvas pixels, read in the page (a whole canvas
// carried over the wire each time would hold up the page, and the game with it).
export async function readPoints(page, points) {
  return page.evaluate((points) => {
    const canvas = document.getElementById('canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return points.map(([x, y]) => {
      const k = 4 * (y * canvas.width + x);
      return [data[k], data[k + 1], data[k + 2]];
    });
  }, points);
}

// The canvas's colours at game pixels (x 0..319, y 0..199), each read at the middle of the
// pixel's place in the game's 4:3 box.
export async function readGamePixels(page, pixels) {
  const place = await canvasPlace(page);
  const v = viewport(place.width, place.height);
  return readPoints(page, pixels.map(([x, y]) => [Math.floor(v.x + (x + 0.5) * v.w / 320), Math.floor(v.y + (y + 0.5) * v.h / 200)]));
}

// A checksum of the canvas's pixels, to tell whether the picture changed.
async function canvasChecksum(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const words = new Uint32Array(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    let sum = 0;
    for (let i = 0; i < words.length; ++i) sum = (Math.imul(sum, 31) + words[i]) | 0;
    return sum;
  });
}

// Compares the canvas with a native frame at the middle of every 4th pixel whose
// neighbours all have its colour (there sharp scaling gives the colour itself). Gives the
// points compared and those missed.
export async function compareWithFrame(page, frame) {
  const at = (x, y) => 3 * (y * 320 + x);
  const sources = [];
  for (let y = 1; y < 199; y += 4) {
    for (let x = 1; x < 319; x += 4) {
      if (uniformAt(frame, x, y)) sources.push([x, y]);
    }
  }
  const telling = frame.telling ?? [];
  const colours = await readGamePixels(page, [...sources, ...telling.map(({ x, y }) => [x, y])]);
  const missed = [];
  sources.forEach(([x, y], n) => {
    const i = at(x, y);
    const got = colours[n];
    const off = Math.max(...[0, 1, 2].map((c) => Math.abs(got[c] - frame[i + c])));
    if (off > 2) missed.push({ x, y, want: [frame[i], frame[i + 1], frame[i + 2]], got });
  });
  // The step not yet drawn: a telling pixel as near the step before as the step itself.
  const distance = (a, b) => Math.max(...[0, 1, 2].map((c) => Math.abs(a[c] - b[c])));
  const untold = telling.filter(({ was, is }, n) => {
    const got = colours[sources.length + n];
    return distance(got, is) >= distance(got, was);
  }).map(({ x, y, is }) => ({ x, y, want: is }));
  return { compared: sources.length, missed, untold };
}

// Whether the points a comparison missed all lie where the pointer may be: within one box of
// the arrow's size (10 x 14 pixels), which the host draws over the frame and the native
// frames leave out.
export function onlyThePointerMissed(missed) {
  if (missed.length === 0) return true;
  const xs = missed.map((m) => m.x);
  const ys = missed.map((m) => m.y);
  return Math.max(...xs) - Math.min(...xs) < 10 && Math.max(...ys) - Math.min(...ys) < 14;
}

// Reads the canvas until it shows the native frame or `timeoutMs` has passed; gives the last
// comparison. Where the game shows its pointer (`pointer`), the points under it are let go.
export async function waitForFrame(page, frame, timeoutMs, { pointer = true } = {}) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const result = await compareWithFrame(page, frame);
    result.matches = result.compared > 500 && result.untold.length === 0 &&
      (pointer ? onlyThePointerMissed(result.missed) : result.missed.length === 0);
    if (result.matches || Date.now() > until) return result;
    await sleep(100);
  }
}

// What a comparison that did not match found, for a check's message.
export function describeMiss(result) {
  return `${result.missed.length} of ${result.compared} points differ, first ${JSON.stringify(result.missed.slice(0, 3))}, ` +
         `${result.untold?.length ?? 0} of the step's own pixels not drawn`;
}

// Waits until the picture stops changing: two reads of the canvas `ms` apart the same (a
// fade steps every 37.5 ms), or `timeoutMs` has passed; true when it stood still.
export async function waitUntilStill(page, ms, timeoutMs) {
  const until = Date.now() + timeoutMs;
  let before = await canvasChecksum(page);
  while (Date.now() < until) {
    await sleep(ms);
    const now = await canvasChecksum(page);
    if (now === before) return true;
    before = now;
  }
  return false;
}

// A frame of the native build: 320 x 200 pixels of red, green and blue.
export function nativeFrame(name) {
  const frame = readFileSync(path.join(framesDir, `${name}.rgb`));
  if (stepBefore[name]) frame.telling = tellingPoints(frame, readFileSync(path.join(framesDir, `${stepBefore[name]}.rgb`)));
  return frame;
}

// The match's steps the build has frames of (a two-player match: the board, the first player's
// code peg by peg, the second player's guess peg by peg, the win), each the step before and
// one more peg (or, at the win, the pins, the code shown and the message). A peg's some hundred pixels are shaded: none of them is among the
// uniform points the comparison's grid reads, so a step would match the picture of the step
// before it. A step's frame carries the pixels that tell it from the one before (a channel off
// by more than 24), and the picture shows the step only where each of them is nearer the
// step's colour than the one before's.
export const matchSteps = ['code1', 'code2', 'code3', 'code4', 'guess1', 'guess2', 'guess3'];
const stepOrder = ['board', ...matchSteps, 'won'];
const stepBefore = Object.fromEntries(stepOrder.slice(1).map((name, n) => [name, stepOrder[n]]));
function tellingPoints(frame, before) {
  const points = [];
  for (let i = 0; i < frame.length; i += 3) {
    const was = [before[i], before[i + 1], before[i + 2]];
    const is = [frame[i], frame[i + 1], frame[i + 2]];
    if (Math.max(...[0, 1, 2].map((c) => Math.abs(is[c] - was[c]))) > 24) points.push({ x: (i / 3) % 320, y: Math.floor(i / 960), was, is });
  }
  return points;
}

// The page position (CSS pixels) of a point in the mouse driver's units (x 0..639, y 0..199).
export function pagePoint(canvas, x, y) {
  const v = viewport(canvas.width, canvas.height);
  const cx = v.x + (x / 2 + 0.5) * v.w / 320;
  const cy = v.y + (y + 0.5) * v.h / 200;
  return {
    x: canvas.rect.left + cx * canvas.rect.width / canvas.width,
    y: canvas.rect.top + cy * canvas.rect.height / canvas.height,
  };
}

// The middle of colour c's peg on the palette bar, in driver units.
export const pegPoint = (colour) => [2 * (169 + 17 * (colour - 1) + 7), 30];

// Moves the mouse, as a hand does in a few steps, to a point in driver units.
export async function moveTo(page, [x, y]) {
  const point = pagePoint(await canvasPlace(page), x, y);
  await page.mouse.move(point.x, point.y, { steps: 4 });
}

// Points at a point in driver units and clicks, then pauses as a player does before the next
// step (a check waits for the picture of what it asserts; the pause is a player's pace).
export async function clickAt(page, point) {
  await moveTo(page, point);
  await page.mouse.down();
  await sleep(80);
  await page.mouse.up();
  await sleep(350);
}

// A phone as Chromium emulates one: its screen in CSS pixels, twice as many device pixels,
// the mobile viewport and a touch screen (the page's main pointer a finger).
export async function emulatePhone(page, { width, height, scale = 2 }) {
  await page.emulate({
    viewport: { width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true, isLandscape: width > height },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36',
  });
}

// In the page, before its scripts: every layout shift, with what moved (each source's element
// by its id, else its tag and its parent's id), and every largest paint (the element by its id
// and the picture's address), as Chromium reports them to the page.
export function watchPaints() {
  window.__shifts = [];
  window.__largest = [];
  const named = (node) => {
    const element = node?.nodeType === 1 ? node : node?.parentElement;
    if (!element) return '?';
    const parent = element.parentElement;
    return element.id || `${element.tagName.toLowerCase()} in ${parent?.id ? `#${parent.id}` : parent?.tagName.toLowerCase()}`;
  };
  new PerformanceObserver((list) => {
    for (const shift of list.getEntries()) {
      window.__shifts.push({ value: shift.value, afterInput: shift.hadRecentInput, at: Math.round(shift.startTime),
                             moved: shift.sources.map((source) => named(source.node)) });
    }
  }).observe({ type: 'layout-shift', buffered: true });
  new PerformanceObserver((list) => {
    for (const paint of list.getEntries()) {
      window.__largest.push({ id: paint.element?.id ?? '', url: paint.url, size: paint.size, at: Math.round(paint.startTime) });
    }
  }).observe({ type: 'largest-contentful-paint', buffered: true });
}

// Waits until the dimmed title (the picture behind "click to play") is painted: the largest
// paint the page reports.
export async function waitForTitlePainted(page, timeout = 30_000) {
  await page.waitForFunction(() => window.__largest.some((paint) => paint.id === 'title' && paint.url), { timeout });
}

// Taps a point in driver units, as a finger does, then pauses as a player does.
export async function tapAt(page, [x, y]) {
  const point = pagePoint(await canvasPlace(page), x, y);
  await page.touchscreen.tap(point.x, point.y);
  await sleep(350);
}

// Whether the 3 x 3 pixels around (x, y) of an RGB frame are all of one colour.
export function uniformAt(frame, x, y) {
  const i = 3 * (y * 320 + x);
  for (let dy = -1; dy <= 1; ++dy) {
    for (let dx = -1; dx <= 1; ++dx) {
      const j = 3 * ((y + dy) * 320 + x + dx);
      if (frame[j] !== frame[i] || frame[j + 1] !== frame[i + 1] || frame[j + 2] !== frame[i + 2]) return false;
    }
  }
  return true;
}

// The share of the screen's own pixels (device pixels) inside `box` (CSS pixels) whose colour
// is none of the frame's colours (each times `dim`, for a picture shown dimmed over black),
// within 3 of each channel: the blends of two pixels that scaling makes. Read from a
// screenshot, as the player sees it, the browser's own scaling included.
export async function blendedShare(page, frame, box, dim = 1) {
  const palette = new Set();
  for (let i = 0; i < frame.length; i += 3) palette.add((frame[i] << 16) | (frame[i + 1] << 8) | frame[i + 2]);
  const colours = [...palette].map((c) => [c >> 16, (c >> 8) & 255, c & 255].map((v) => Math.round(v * dim)));
  const png = await page.screenshot({ clip: box, encoding: 'base64' });
  return page.evaluate(async (png, colours) => {
    const near = new Set();
    for (const [r, g, b] of colours) {
      for (let dr = -3; dr <= 3; ++dr) for (let dg = -3; dg <= 3; ++dg) for (let db = -3; db <= 3; ++db) {
        near.add(((r + dr) << 16) | ((g + dg) << 8) | (b + db));
      }
    }
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
    let blended = 0;
    for (let k = 0; k < data.length; k += 4) {
      if (!near.has((data[k] << 16) | (data[k + 1] << 8) | data[k + 2])) blended += 1;
    }
    return { blended: blended / (data.length / 4), width: canvas.width, height: canvas.height };
  }, png, colours);
}
