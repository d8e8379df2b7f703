// The browser version on a simulated mid-range phone, and beside it, in the same Chromium, a
// DOS emulator made for the browser (js-dos from npm) running benchmarks/dos/poll.asm as
// compare_dosbox.sh runs it in DOSBox. Run by compare_jsdos.sh, which builds the page and
// makes the js-dos site (JSDOS_SITE: its page, poll.jsdos, js-dos's files from npm).
//
// The phone: Debian's headless Chromium emulating a 390 x 844 touch screen, its CPU slowed 4x
// and its network 1.6 Mbit/s down with 150 ms round trips (the DevTools protocol), both pages
// served from 127.0.0.1 by one static server that compresses (gzip -9, as a web host would),
// nothing fetched from elsewhere. For each page, in a fresh browser:
// - the transfer: every file the page fetched, as gzip -9 sends it;
// - Hexavarion: a first visit to the title menu drawn (navigation to the page ready for its
//   tap, the tap at once, to the first canvas frame that shows the title), then a second
//   visit, the files from the service worker's cache; js-dos: navigation to the first frame
//   of the program's screen (the blue of entry 1);
// - the CPU over 10 s while nothing changes and while the picture changes (our title's
//   highlight pulsing; the program's palette steps): under the slowdown, the share of the
//   time the page's main thread was busy, as the slowed phone sees it (DevTools' task time);
//   without it (the same phone, its CPU at full speed), the renderer's CPU here, its processes
//   and their workers. Chromium slows a page by making its main thread spin: under the
//   slowdown the renderer's own CPU is most of a core even for a bare page (measured too);
// - the peak resident memory of the tab's renderer process (VmHWM).
// Usage: node bench_phone.mjs [RUNS]
import path from 'node:path';

import * as web from '../../tests/web/browser.mjs';
import { cpuOver, peakRendererMb, serveCompressed, titlePoints, transfer, watchTitle } from './measure.mjs';

const runs = Number(process.argv[2] || 3);
const cpuSeconds = Number(process.env.HEXAVARION_CPU_SECONDS || 10);
const ours = path.join(web.root, 'build/web');
const jsdos = process.env.JSDOS_SITE;
if (!jsdos) throw new Error('JSDOS_SITE names no js-dos site (compare_jsdos.sh makes one)');
const phone = { width: 390, height: 844 };

// A fresh browser as the phone: its screen, its CPU and its network. Every request is noted
// (by its path under the server's address), one for anywhere else apart (this machine reaches
// nowhere else: it would fail). Nothing is intercepted, which would turn off the HTTP cache.
async function phoneBrowser(server, { slowCpu = true } = {}) {
  const browser = await web.launch(phone);
  // The service worker's network is the phone's too.
  const slowNetwork = async (session) => {
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions',
                       { offline: false, latency: 150, downloadThroughput: 200_000, uploadThroughput: 93_750 });
  };
  browser.on('targetcreated', async (target) => {
    if (target.type() === 'service_worker') await slowNetwork(await target.createCDPSession());
  });
  const page = await browser.newPage();
  for (const other of await browser.pages()) if (other !== page) await other.close();
  await web.emulatePhone(page, phone);
  const pageSession = await page.createCDPSession();
  await slowNetwork(pageSession);
  await pageSession.send('Emulation.setCPUThrottlingRate', { rate: slowCpu ? 4 : 1 });
  await pageSession.send('Performance.enable');
  const fetched = new Set();
  const outside = [];
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(server.url) && !url.startsWith('data:') && !url.startsWith('blob:')) outside.push(url);
  });
  page.on('requestfinished', (request) => {
    if (request.url().startsWith(server.url)) fetched.add(decodeURIComponent(new URL(request.url()).pathname).replace(/\/$/, '/index.html'));
  });
  return { browser, page, pageSession, session: await browser.target().createCDPSession(), fetched, outside };
}

// A bare page on the same phone: what the slowdown costs by itself.
async function measureBare(server) {
  const { browser, page, pageSession, session } = await phoneBrowser(server);
  try {
    await page.setContent('<body style="margin:0;background:#000"></body>');
    await web.sleep(1000);
    return await cpuOver(session, cpuSeconds, pageSession);
  } finally {
    await browser.close();
  }
}

// Our page: navigation to the title menu drawn, the tap coming as soon as the page is ready.
async function visit(page, server) {
  await page.goto(server.url);
  await page.waitForFunction(() => window.hexavarion.state === 'ready', { polling: 'raf', timeout: 60_000 });
  const picture = await page.$eval('#title', (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.touchscreen.tap(picture.x, picture.y);
  await page.waitForFunction(() => window.__titleDrawnAt !== null, { polling: 100, timeout: 30_000 });
  const load = await page.evaluate(() => ({
    ready: window.hexavarion.readyAt, started: window.hexavarion.startedAt, drawn: window.__titleDrawnAt,
  }));
  return { ...load, total: load.ready + (load.drawn - load.started) };
}

async function measureOurs(server, points) {
  const { browser, page, pageSession, session, fetched, outside } = await phoneBrowser(server);
  try {
    await page.evaluateOnNewDocument(watchTitle, points);
    const first = await visit(page, server);
    const files = [...fetched];
    // The service worker keeps the site once the page is ready; the second visit is served
    // from its cache.
    await page.waitForFunction(async () => {
      await navigator.serviceWorker.ready;
      return navigator.serviceWorker.controller !== null;
    }, { timeout: 60_000 });
    const second = await visit(page, server);
    await web.moveTo(page, [560, 100]);  // a mouse on the phone, right of the menu: nothing highlighted
    await web.sleep(5000);  // the title music over, the audio context resting
    const quiet = await cpuOver(session, cpuSeconds, pageSession);
    await web.moveTo(page, [300, 139]);  // on START: its line pulses
    await web.sleep(1000);
    const changing = await cpuOver(session, cpuSeconds, pageSession);
    // The same at full speed.
    await pageSession.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await web.moveTo(page, [560, 100]);
    await web.sleep(1000);
    const quietFast = await cpuOver(session, cpuSeconds, pageSession);
    await web.moveTo(page, [300, 139]);
    await web.sleep(1000);
    const changingFast = await cpuOver(session, cpuSeconds, pageSession);
    return { first, second, files, outside, quiet, changing, quietFast, changingFast, peak: await peakRendererMb(session) };
  } finally {
    await browser.close();
  }
}

// In js-dos's page: the first frame of the program's screen, and whether it changes, read
// from the emulator's canvas every 250 ms.
function watchScreen() {
  window.__screen = { firstAt: null, colours: [] };
  const look = () => {
    const canvas = document.querySelector('#dos canvas');
    if (canvas && canvas.width > 0) {
      const [r, g, b] = canvas.getContext('2d').getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
      const screen = window.__screen;
      if (screen.firstAt === null && b > 128 && r < 64 && g < 64) screen.firstAt = performance.now();
      if (screen.firstAt !== null) screen.colours.push([performance.now(), r, g, b]);
    }
  };
  const early = setInterval(() => {
    look();
    if (window.__screen.firstAt !== null) {
      clearInterval(early);
      setInterval(look, 250);
    }
  }, 16);
}

// js-dos's page, once with the phone's slowed CPU, once at full speed (poll.asm's phases are
// too short for both in one visit).
async function measureJsdos(server, slowCpu) {
  const { browser, page, pageSession, session, fetched, outside } = await phoneBrowser(server, { slowCpu });
  try {
    await page.evaluateOnNewDocument(watchScreen);
    await page.goto(server.url);
    await page.waitForFunction(() => window.__screen.firstAt !== null, { polling: 100, timeout: 120_000 });
    const firstAt = await page.evaluate(() => window.__screen.firstAt);
    const since = async () => (await page.evaluate(() => performance.now())) - firstAt;
    // poll.asm's phases run from its start: 14 s (of its own time) unchanged, then 14 s pulsing.
    await web.sleep(Math.max(0, 2000 - await since()));
    const quiet = await cpuOver(session, cpuSeconds, pageSession);
    const quietColours = await page.evaluate(() => new Set(window.__screen.colours.map(([, r, g, b]) => `${r},${g},${b}`)).size);
    await page.waitForFunction(() => new Set(window.__screen.colours.map(([, r]) => r)).size > 1, { polling: 250, timeout: 60_000 });
    const pulseFrom = await since();
    const changingStart = await page.evaluate(() => window.__screen.colours.length);
    const changing = await cpuOver(session, cpuSeconds, pageSession);
    const changingColours = await page.evaluate((from) => new Set(window.__screen.colours.slice(from).map(([, r]) => r)).size, changingStart);
    return {
      firstAt, files: [...fetched], outside, quiet, changing, quietColours, changingColours, pulseFrom,
      peak: await peakRendererMb(session),
    };
  } finally {
    await browser.close();
  }
}

const range = (values, digits, unit = '') => {
  const low = Math.min(...values).toFixed(digits);
  const high = Math.max(...values).toFixed(digits);
  return `${low === high ? low : `${low} to ${high}`}${unit}`;
};
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

const oursServer = await serveCompressed(ours);
const jsdosServer = await serveCompressed(jsdos);
try {
  const points = titlePoints();
  const bare = [];
  const hexavarion = [];
  const peer = [];
  const peerFast = [];
  for (let n = 0; n < runs; ++n) {
    bare.push(await measureBare(oursServer));
    hexavarion.push(await measureOurs(oursServer, points));
    peer.push(await measureJsdos(jsdosServer, true));
    peerFast.push(await measureJsdos(jsdosServer, false));
    const [b, h, j, f] = [bare[n], hexavarion[n], peer[n], peerFast[n]];
    const cpu = (c) => `main thread ${c.main.toFixed(1)} %, renderer ${c.renderer.toFixed(1)} % (GPU process ${c.gpu.toFixed(1)} %)`;
    const screen = (r) => `${r.quietColours} colour quiet, ${r.changingColours} shades changing from ${(r.pulseFrom / 1000).toFixed(1)} s`;
    console.log(`run ${n + 1}: a bare page, slowed: ${cpu(b)}\n` +
                `  Hexavarion: first visit ${h.first.total.toFixed(0)} ms (ready ${h.first.ready.toFixed(0)} ms, ` +
                `tap to title ${(h.first.drawn - h.first.started).toFixed(0)} ms), second ${h.second.total.toFixed(0)} ms, peak ${h.peak.toFixed(0)} MB\n` +
                `    slowed: quiet ${cpu(h.quiet)}; pulsing ${cpu(h.changing)}\n` +
                `    full speed: quiet ${cpu(h.quietFast)}; pulsing ${cpu(h.changingFast)}\n` +
                `  js-dos: first frame ${j.firstAt.toFixed(0)} ms (${f.firstAt.toFixed(0)} ms at full speed), peak ${j.peak.toFixed(0)} MB\n` +
                `    slowed: quiet ${cpu(j.quiet)}; changing ${cpu(j.changing)} (${screen(j)})\n` +
                `    full speed: quiet ${cpu(f.quiet)}; changing ${cpu(f.changing)} (${screen(f)})`);
  }
  const oursFiles = transfer(ours, hexavarion[0].files);
  const peerFiles = transfer(jsdos, peer[0].files);
  console.log(`\nfiles Hexavarion's page fetched (${hexavarion[0].files.length}):\n${oursFiles.lines.join('\n')}`);
  console.log(`files js-dos's page fetched (${peer[0].files.length}):\n${peerFiles.lines.join('\n')}`);
  const outside = [...hexavarion, ...peer, ...peerFast].flatMap((r) => r.outside);
  console.log(`fetched from outside 127.0.0.1: ${outside.length === 0 ? 'nothing' : outside.join(', ')}`);

  const main = (results, key) => range(results.map((r) => r[key].main), 1, ' %');
  const renderer = (results, key) => range(results.map((r) => r[key].renderer), 1, ' %');
  const rows = [
    ['transfer, gzip -9', `${kb(oursFiles.gzipped)} (${kb(oursFiles.sent)} as files)`, `${kb(peerFiles.gzipped)} (${kb(peerFiles.sent)} as files)`, ''],
    ['first visit: to the first frame (ours: the title menu, tapped as soon as ready)',
     `${range(hexavarion.map((r) => r.first.total), 0, ' ms')} (ready ${range(hexavarion.map((r) => r.first.ready), 0, ' ms')})`,
     range(peer.map((r) => r.firstAt), 0, ' ms'), 'under 3 s'],
    ['second visit, from the cache', range(hexavarion.map((r) => r.second.total), 0, ' ms'), '', 'under 1 s'],
    ['CPU slowed 4x, nothing changing: the main thread busy', main(hexavarion, 'quiet'), main(peer, 'quiet'), ''],
    ['CPU slowed 4x, the picture changing (ours: the highlight pulsing): the main thread busy', main(hexavarion, 'changing'), main(peer, 'changing'), ''],
    ['CPU at full speed, nothing changing: the renderer', renderer(hexavarion, 'quietFast'), renderer(peerFast, 'quiet'), ''],
    ['CPU at full speed, the picture changing: the renderer', renderer(hexavarion, 'changingFast'), renderer(peerFast, 'changing'), ''],
    ['peak resident, the tab\'s renderer', range(hexavarion.map((r) => r.peak), 0, ' MB'), range(peer.map((r) => r.peak), 0, ' MB'), ''],
  ];
  console.log(`\nA phone: ${phone.width} x ${phone.height}, CPU 4x slower, 1.6 Mbit/s down, 150 ms round trips; ${runs} runs. ` +
              `Under the slowdown a bare page keeps its main thread ${range(bare.map((b) => b.main), 1, ' %')} busy, ` +
              `and its renderer spends ${range(bare.map((b) => b.renderer), 1, ' %')} of a core here (the slowdown's own spinning).\n`);
  console.log('| figure | Hexavarion | js-dos 8.4.1, poll.com, 3000 cycles | goal |\n|---|---|---|---|');
  for (const row of rows) console.log(`| ${row.join(' | ')} |`);
} finally {
  await oursServer.stop();
  await jsdosServer.stop();
}
