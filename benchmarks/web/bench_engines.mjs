// The page in the three engines players use (Chromium, Firefox ESR, WebKitGTK; drivers of
// tests/web/engines.mjs), one after the other, each on a fresh profile, the site served gzip'd
// at level 9 as a web host would: the first visit's bytes on the wire (the service worker's
// included), the time from the start click to the title menu drawn, and the audio's underruns
// during 60 s with busy loops beside it in the page.
//   node benchmarks/web/bench_engines.mjs [--no-load] [SECONDS] [ENGINE]...
// Underruns: the samples whose time to be played had come before the audio callback delivered
// them (a callback that ran after its buffer's playback time), counted in the page. The host
// lets the audio context rest after 2 s of silence; for the measurement it is kept running,
// so the callback runs throughout (the title music is heard first, silence after).
import path from 'node:path';

import * as engines from '../../tests/web/engines.mjs';
import * as web from '../../tests/web/browser.mjs';
import { titlePoints } from './measure.mjs';

const args = process.argv.slice(2);
const loaded = args[0] !== '--no-load';
if (!loaded) args.shift();
const seconds = Number(args[0] || 60);
const chosen = args.slice(1).length ? args.slice(1) : ['chromium', 'firefox', 'webkit'];
const site = path.join(web.root, 'build/web');

// In the page before the start: when the title is first drawn after the click, and the audio
// callback's deliveries (the ScriptProcessorNode's, or the page's AudioWorklet's own count).
function watchStart(points) {
  const cover = document.getElementById('cover');
  window.__bench = { clickAt: null, titleAt: null, callbacks: 0, late: 0, lateSamples: 0, longestGapMs: 0, lastAt: 0, path: 'none' };
  cover.addEventListener('click', () => {
    window.__bench.clickAt = performance.now();
    const canvas = document.getElementById('canvas');
    const look = () => {
      const c = canvas.getContext('2d');
      const w = canvas.width;
      const h = canvas.height;
      let vw = w;
      let vh = Math.floor(w * 3 / 4);
      if (w * 3 > h * 4) {
        vh = h;
        vw = Math.floor(h * 4 / 3);
      }
      const shown = points.every(([x, y, r, g, b]) => {
        const px = Math.floor((w - vw) / 2 + (x + 0.5) * vw / 320);
        const py = Math.floor((h - vh) / 2 + (y + 0.5) * vh / 200);
        const d = c.getImageData(px, py, 1, 1).data;
        return Math.abs(d[0] - r) <= 2 && Math.abs(d[1] - g) <= 2 && Math.abs(d[2] - b) <= 2;
      });
      if (shown) window.__bench.titleAt = performance.now();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, { capture: true });
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    const context = this;
    window.__bench.path = 'ScriptProcessorNode';
    // The rest after silence kept off: the callback runs all through the measurement.
    context.suspend = () => new Promise(() => {});
    let handler = null;
    const watched = (event) => {
      const late = context.currentTime - event.playbackTime;
      const now = performance.now();
      if (window.__bench.lastAt) window.__bench.longestGapMs = Math.max(window.__bench.longestGapMs, now - window.__bench.lastAt);
      window.__bench.lastAt = now;
      window.__bench.callbacks += 1;
      if (late > 0) {
        window.__bench.late += 1;
        window.__bench.lateSamples += Math.min(event.outputBuffer.length, Math.round(late * context.sampleRate));
      }
    };
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (value) => {
        handler = value;
        node.addEventListener('audioprocess', (event) => {
          watched(event);
          value(event);
        });
      },
    });
    return node;
  };
}

// Busy loops in the page beside the game: 40 ms of work every 100 ms.
function loadThePage() {
  window.__busy = setInterval(() => {
    const until = performance.now() + 40;
    while (performance.now() < until);
  }, 100);
}

const results = [];
for (const name of chosen) {
  const missing = engines.missingEngine(name);
  if (missing) {
    console.log(`${name}: skipped (${missing})`);
    continue;
  }
  const server = await engines.countingServer(site, { gzip: true });
  const browser = await engines.launchEngine(name);
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitFor(() => window.hexavarion.state === 'ready', null, 60_000, 'the page to be ready');
    await page.evaluate(watchStart, titlePoints());
    const area = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.click(area.x, area.y);
    await page.waitFor(() => window.__bench.titleAt !== null, null, 30_000, 'the title menu');
    await page.waitFor(async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated', null, 60_000,
                       'the worker to keep the site');
    const bytes = server.bytes();
    const requests = Object.fromEntries([...server.requests].filter(([file]) => file.startsWith('hexavarion.')));
    const start = await page.evaluate(() => ({ ms: window.__bench.titleAt - window.__bench.clickAt, path: window.__bench.path }));
    await page.evaluate(() => Object.assign(window.__bench, { callbacks: 0, late: 0, lateSamples: 0, longestGapMs: 0, lastAt: 0 }));
    if (loaded) await page.evaluate(loadThePage);
    const began = Date.now();
    await web.sleep(seconds * 1000);
    const audio = await page.evaluate(() => {
      if (window.__busy) clearInterval(window.__busy);
      const context = window.Module.SDL2.audioContext;
      return { ...window.__bench, state: context.state, rate: context.sampleRate };
    });
    const result = {
      engine: `${name} (${browser.version})`,
      firstVisitKB: Math.round(bytes / 1024),
      requests,
      startToTitleMs: Math.round(start.ms),
      audioPath: audio.path,
      seconds: Math.round((Date.now() - began) / 1000),
      callbacks: audio.callbacks,
      lateCallbacks: audio.late,
      underrunSamples: audio.lateSamples,
      underrunMs: Math.round(audio.lateSamples / audio.rate * 1000),
      longestGapMs: Math.round(audio.longestGapMs),
      bufferMs: Math.round(audio.callbacks ? seconds * 1000 / audio.callbacks * 10 : 0) / 10,
      context: audio.state,
    };
    results.push(result);
    console.log(JSON.stringify(result));
  } finally {
    await browser.close();
    await server.stop();
  }
}
console.log(`\n| engine | first visit (gzip -9) | start click to title menu | underruns in ${seconds} s${loaded ? ' under load' : ''} | longest wait between callbacks |`);
console.log('|---|---|---|---|---|');
for (const r of results) {
  console.log(`| ${r.engine} | ${r.firstVisitKB} KB | ${r.startToTitleMs} ms | ${r.underrunSamples} samples (${r.underrunMs} ms) in ${r.lateCallbacks} of ${r.callbacks} callbacks | ${r.longestGapMs} ms (a callback every ${r.bufferMs} ms on average) |`);
}
