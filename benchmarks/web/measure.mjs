// What the browser benchmarks share: the native title frame's points and the page hook that
// times the first canvas frame showing them, the CPU and peak memory of Chromium's renderer
// processes, the transfer of what a page fetched, and a static server that compresses.
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import * as web from '../../tests/web/browser.mjs';

// A few points of the native title frame, to know the title is drawn: uniform 3 x 3 areas.
export function titlePoints() {
  const frame = web.nativeFrame('title');
  const points = [];
  for (let y = 12; y < 190 && points.length < 40; y += 9) {
    for (let x = 12; x < 310 && points.length < 40; x += 23) {
      const i = 3 * (y * 320 + x);
      if (web.uniformAt(frame, x, y) && (x < 150 || x > 175 || y < 95 || y > 120)) points.push([x, y, frame[i], frame[i + 1], frame[i + 2]]);
    }
  }
  return points;
}

// In the page, before its scripts: the time of the first frame put on the canvas that
// shows the title at every given point.
export function watchTitle(points) {
  window.__titleDrawnAt = null;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (window.__titleDrawnAt !== null) return;
    const { width, height } = this.canvas;
    let w = width;
    let h = Math.floor(width * 3 / 4);
    if (width * 3 > height * 4) {
      h = height;
      w = Math.floor(height * 4 / 3);
    }
    const vx = Math.floor((width - w) / 2);
    const vy = Math.floor((height - h) / 2);
    const { data } = this.getImageData(0, 0, width, height);
    const shown = points.every(([x, y, r, g, b]) => {
      const k = 4 * (Math.floor(vy + (y + 0.5) * h / 200) * width + Math.floor(vx + (x + 0.5) * w / 320));
      return Math.abs(data[k] - r) <= 2 && Math.abs(data[k + 1] - g) <= 2 && Math.abs(data[k + 2] - b) <= 2;
    });
    if (shown) window.__titleDrawnAt = performance.now();
  };
}

async function processes(session) {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  return processInfo;
}

async function cpuSeconds(session) {
  const all = await processes(session);
  const sum = (type) => all.filter((p) => p.type === type).reduce((total, p) => total + p.cpuTime, 0);
  return { renderer: sum('renderer'), gpu: sum('GPU'), browser: sum('browser') };
}

// The time the page's main thread spent in tasks, in seconds (DevTools' own count: under a
// CPU slowdown, the time the slowed tasks took).
async function taskSeconds(pageSession) {
  const { metrics } = await pageSession.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

// The CPU of the browser's renderer processes (the tab's, its workers included), its GPU
// process and the browser process over `seconds`, as percentages of one core; given the
// page's own session (with Performance enabled), also the share of the time its main thread
// was busy.
export async function cpuOver(session, seconds, pageSession = null) {
  const before = await cpuSeconds(session);
  const tasksBefore = pageSession ? await taskSeconds(pageSession) : 0;
  const started = performance.now();
  await web.sleep(seconds * 1000);
  const after = await cpuSeconds(session);
  const tasksAfter = pageSession ? await taskSeconds(pageSession) : 0;
  const elapsed = (performance.now() - started) / 1000;
  const share = (key) => (100 * (after[key] - before[key])) / elapsed;
  return { renderer: share('renderer'), gpu: share('gpu'), browser: share('browser'), main: (100 * (tasksAfter - tasksBefore)) / elapsed };
}

// The largest peak resident memory (VmHWM) of the browser's renderer processes, in MB: the
// tab's own (Chromium may keep a spare one, much smaller).
export async function peakRendererMb(session) {
  let peak = 0;
  for (const p of (await processes(session)).filter((info) => info.type === 'renderer')) {
    const status = readFileSync(`/proc/${p.id}/status`, 'utf8');
    const kb = Number((status.match(/^VmHWM:\s+(\d+) kB/m) || [0, 0])[1]);
    peak = Math.max(peak, kb / 1024);
  }
  return peak;
}

// The files a page fetched (their paths under `folder`), as on disk and as gzip -9 sends them.
export function transfer(folder, names) {
  let sent = 0;
  let gzipped = 0;
  const lines = [];
  for (const name of names) {
    const bytes = readFileSync(path.join(folder, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    sent += bytes.length;
    gzipped += packed;
    lines.push(`  ${name.padEnd(34)} ${(bytes.length / 1024).toFixed(1).padStart(8)} KB, gzip -9 ${(packed / 1024).toFixed(1).padStart(7)} KB`);
  }
  return { sent, gzipped, lines };
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.woff': 'font/woff',
};

// A static server of `folder` on a free port of 127.0.0.1 that sends every file gzip -9
// compressed where the browser accepts it, as a web host does, with its modification time
// for revalidation. Gives its address and a function that stops it.
export async function serveCompressed(folder) {
  const packed = new Map();
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/\/$/, '/index.html');
    const file = path.join(folder, path.normalize(name));
    let stat;
    try {
      stat = statSync(file);
    } catch {
      stat = null;
    }
    if (!file.startsWith(folder) || !stat?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const since = request.headers['if-modified-since'];
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Last-Modified': modified.toUTCString() };
    if (since && new Date(since) >= modified) {
      response.writeHead(304, headers).end();
      return;
    }
    if (!/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      response.writeHead(200, { ...headers, 'Content-Length': stat.size });
      createReadStream(file).pipe(response);
      return;
    }
    if (!packed.has(file)) packed.set(file, gzipSync(readFileSync(file), { level: 9 }));
    const body = packed.get(file);
    response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length, Vary: 'Accept-Encoding' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, stop: () => new Promise((resolve) => server.close(resolve)) };
}
