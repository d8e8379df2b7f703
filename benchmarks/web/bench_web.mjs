// The browser version's figures, measured in Debian's headless Chromium against the page
// served by `scripts/web.sh serve` on 127.0.0.1 (run by compare_native.sh, which measures the
// native build in the same run and hands its figures over in HEXAVARION_NATIVE_FIGURES):
// - the page's transfer: every file it fetched, as sent (the server does not compress) and
//   as gzip -9 would send it;
// - load to the title menu drawn: navigation to the page ready for its click, then the click
//   to the first canvas frame that shows the title (checked at points of the native frame);
// - CPU of the tab's renderer process(es), as a share of one core, over 10 s at the title with
//   nothing changing (pointer right of the menu) and with START's line pulsing;
// - audio: the title music's first samples queued by the host (the DSP's start command comes
//   a few microseconds before, bench_audio measures that natively) to their being heard at
//   the Web Audio output (through the context's output timestamp): the title music on a new
//   audio context, and the four pieces of a spoken score, the first after the context rested.
// Usage: node bench_web.mjs [RUNS]
import path from 'node:path';

import * as web from '../../tests/web/browser.mjs';
import { cpuOver, titlePoints, transfer, watchTitle } from './measure.mjs';

const runs = Number(process.argv[2] || 3);
const cpuSeconds = Number(process.env.HEXAVARION_CPU_SECONDS || 10);
const out = path.join(web.root, 'build/web');

// In the page: the host's queue time of each sound, read every 4 ms while the poll runs
// (stopped while the CPU is measured, as its own timer would be measured with it).
function watchQueue() {
  window.__queued = [];
  window.__pollQueue = (on) => {
    clearInterval(window.__queuePoll);
    if (!on) return;
    window.__queuePoll = setInterval(() => {
      if (typeof Module === 'undefined' || !Module._hexavarion_sounds_queued) return;
      const count = Module._hexavarion_sounds_queued();
      const known = window.__queued;
      if (count > 0 && (known.length === 0 || known[known.length - 1].count !== count)) {
        known.push({ count, at: Module._hexavarion_latest_sound_queued_ms() });
      }
    }, 4);
  };
  window.__pollQueue(true);
}

// For each sound queued from `from` on: its first onset heard before the next sound was
// queued, less its queue time; and the same less the output device's own latency, which is
// when it left the Web Audio graph for the device.
async function latencies(page, from = 0) {
  return page.evaluate((from) => {
    const { onsets, context } = window.__audio;
    const device = 1000 * (context.outputLatency || 0);
    return window.__queued.slice(from).map((q, i, all) => {
      const next = i + 1 < all.length ? all[i + 1].at : Infinity;
      const onset = onsets.find((o) => o.heardAt >= q.at && o.heardAt < next + 100);
      return onset ? { heard: onset.heardAt - q.at, graph: onset.heardAt - device - q.at } : null;
    }).filter((l) => l !== null);
  }, from);
}

async function oneRun(server, points, measureCpu) {
  const browser = await web.launch();
  try {
    const page = await browser.newPage();
    for (const other of await browser.pages()) if (other !== page) await other.close();
    const fetched = new Map();
    page.on('requestfinished', (request) => fetched.set(new URL(request.url()).pathname, true));
    await page.evaluateOnNewDocument(web.watchAudio);
    await page.evaluateOnNewDocument(watchTitle, points);
    await page.evaluateOnNewDocument(watchQueue);
    await page.goto(server.url);
    await page.waitForFunction(() => window.hexavarion.state === 'ready', { polling: 'raf', timeout: 30_000 });
    const place = await web.canvasPlace(page);
    await page.mouse.click(place.rect.left + place.rect.width / 2, place.rect.top + place.rect.height / 2);
    await page.waitForFunction(() => window.__titleDrawnAt !== null, { polling: 100, timeout: 10_000 });
    const load = await page.evaluate(() => ({
      ready: window.hexavarion.readyAt, started: window.hexavarion.startedAt, drawn: window.__titleDrawnAt,
    }));
    // The title music: its first samples queued by the host, and heard.
    await page.waitForFunction(() => window.__audio.onsets.length >= 1 && window.__queued.length >= 1,
                               { polling: 50, timeout: 10_000 });
    const audio = await page.evaluate(() => ({
      state: window.__audio.context.state,
      rate: window.__audio.context.sampleRate,
      baseLatency: window.__audio.context.baseLatency,
      outputLatency: window.__audio.context.outputLatency,
    }));
    audio.music = (await latencies(page))[0];
    const run = { load, audio, fetched: [...fetched.keys()] };
    if (measureCpu) {
      const session = await browser.target().createCDPSession();
      await page.evaluate(() => window.__pollQueue(false));
      await web.moveTo(page, [560, 100]);  // right of the menu: nothing highlighted
      await web.sleep(5000);  // the title music over, the audio context resting
      run.idle = await cpuOver(session, cpuSeconds);
      await web.moveTo(page, [300, 139]);  // on START: its line pulses
      await web.sleep(1000);
      run.pulse = await cpuOver(session, cpuSeconds);
      // A match for one player: four picks, then the spoken score, its first piece on the
      // rested context, the others as the one before ends.
      await page.evaluate(() => window.__pollQueue(true));
      const queuedBefore = await page.evaluate(() => window.__queued.length);
      await web.clickAt(page, [300, 139]);
      await web.sleep(300);
      for (const colour of [1, 2, 3, 4]) await web.clickAt(page, web.pegPoint(colour));
      await page.waitForFunction((n) => window.__queued.length >= n + 4, { polling: 100, timeout: 15_000 }, queuedBefore);
      await web.sleep(1500);
      run.score = await latencies(page, queuedBefore);
    }
    return run;
  } finally {
    await browser.close();
  }
}

// The same Chromium, a bare page of ours: a canvas the size of the game's, 29 of its rows put
// every 14 ms (what the pulsing line changes, at the rate the game presents it). What a
// browser without a GPU spends on a canvas that changes 70 times a second, game or not.
async function bareCanvasCpu(seconds) {
  const browser = await web.launch();
  try {
    const page = (await browser.pages())[0];
    await page.setContent('<body style="margin:0;background:#000"><canvas id="c" style="display:block;width:100vw;height:100vh"></canvas></body>');
    await page.evaluate(() => {
      const canvas = document.getElementById('c');
      canvas.width = canvas.clientWidth;
      canvas.height = canvas.clientHeight;
      const context = canvas.getContext('2d');
      const rows = new ImageData(canvas.width, 29);
      for (let i = 3; i < rows.data.length; i += 4) rows.data[i] = 255;
      let step = 0;
      setInterval(() => {
        rows.data[0] = step++ & 255;
        context.putImageData(rows, 0, 100);
      }, 14);
    });
    await web.sleep(1000);
    return await cpuOver(await browser.target().createCDPSession(), seconds);
  } finally {
    await browser.close();
  }
}

const range = (values, digits, unit) => {
  const low = Math.min(...values).toFixed(digits);
  const high = Math.max(...values).toFixed(digits);
  return `${low === high ? low : `${low} to ${high}`}${unit}`;
};

const server = await web.serve();
try {
  const points = titlePoints();
  const results = [];
  for (let n = 0; n < runs; ++n) results.push(await oneRun(server, points, n === runs - 1));
  const bare = await bareCanvasCpu(cpuSeconds);
  const files = results[0].fetched.map((name) => (name === '/' ? '/index.html' : name));
  const { sent, gzipped, lines } = transfer(out, files);
  console.log(`files the page fetched (${files.length}):\n${lines.join('\n')}`);
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  const toReady = results.map((r) => r.load.ready);
  const clickToTitle = results.map((r) => r.load.drawn - r.load.started);
  const loadToTitle = results.map((r, n) => r.load.ready + clickToTitle[n]);
  const latency = results.map((r) => r.audio.music.heard);
  const latencyGraph = results.map((r) => r.audio.music.graph);
  const last = results[results.length - 1];
  for (const [n, r] of results.entries()) {
    console.log(`run ${n + 1}: ready ${r.load.ready.toFixed(0)} ms, click to title ${clickToTitle[n].toFixed(0)} ms, ` +
                `music queued to heard ${r.audio.music.heard.toFixed(1)} ms (to the graph's output ${r.audio.music.graph.toFixed(1)} ms) ` +
                `(context ${r.audio.state}, ${r.audio.rate} Hz, base latency ${(1000 * r.audio.baseLatency).toFixed(1)} ms, ` +
                `output latency ${(1000 * (r.audio.outputLatency || 0)).toFixed(1)} ms)`);
  }
  console.log(`spoken score, queued to heard: ${last.score.map((l) => l.heard.toFixed(1)).join(', ')} ms; ` +
              `to the graph's output: ${last.score.map((l) => l.graph.toFixed(1)).join(', ')} ms (the first after the context rested)`);
  console.log(`renderer CPU at the title, nothing changing: ${last.idle.renderer.toFixed(2)} % (GPU process ${last.idle.gpu.toFixed(2)} %, browser ${last.idle.browser.toFixed(2)} %)`);
  console.log(`a bare page putting 29 canvas rows every 14 ms: renderer ${bare.renderer.toFixed(2)} % (GPU process ${bare.gpu.toFixed(2)} %)`);
  console.log(`renderer CPU with the highlight pulsing: ${last.pulse.renderer.toFixed(2)} % (GPU process ${last.pulse.gpu.toFixed(2)} %, browser ${last.pulse.browser.toFixed(2)} %)`);

  const native = JSON.parse(process.env.HEXAVARION_NATIVE_FIGURES || '{}');
  const rows = [
    ['transfer, gzip -9 (as sent)', `${kb(gzipped)} (${kb(sent)})`, native.size || '', 'under 1.5 MB compressed'],
    ['load to the title menu drawn', `${range(loadToTitle, 0, ' ms')} (ready ${range(toReady, 0, ' ms')}, click to title ${range(clickToTitle, 0, ' ms')})`, native.start || '', 'under 1 s'],
    ['CPU, title, nothing changing', `${last.idle.renderer.toFixed(1)} % (renderer)`, native.idle || '', 'under 3 %'],
    ['CPU, highlight pulsing', `${last.pulse.renderer.toFixed(1)} % (renderer; a bare canvas changing as often: ${bare.renderer.toFixed(1)} %)`, native.pulse || '', 'under 8 %'],
    ['audio, start command to the Web Audio output', `${range([...latencyGraph, ...last.score.map((l) => l.graph)], 1, ' ms')} ` +
     `(music on a new context ${range(latencyGraph, 1, ' ms')}, spoken score ${range(last.score.map((l) => l.graph), 1, ' ms')})`,
     native.audio || '', 'under 60 ms'],
    ['audio, start command to heard (with the device\'s output latency)', `${range([...latency, ...last.score.map((l) => l.heard)], 1, ' ms')} ` +
     `(output latency ${(1000 * (last.audio.outputLatency || 0)).toFixed(0)} ms)`, native.heard || '', ''],
  ];
  console.log('\n| figure | browser (Chromium) | native | goal |\n|---|---|---|---|');
  for (const row of rows) console.log(`| ${row.join(' | ')} |`);
} finally {
  await server.stop();
}
