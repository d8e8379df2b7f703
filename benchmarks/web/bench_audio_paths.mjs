// What an AudioWorklet would give the page's sound in each engine, without the game: an
// AudioWorkletNode playing from a queue of its own, fed from the page's main thread by
// messages (as it must be without cross-origin isolation, which a static host may not give:
// no SharedArrayBuffer), the main thread keeping the queue LEAD ms ahead of the output, with
// the busy loops of bench_engines.mjs beside it (40 ms of work every 100 ms). Counts the
// samples the worklet had to play and did not have (its underruns).
//   node benchmarks/web/bench_audio_paths.mjs [SECONDS] [LEAD_MS]...
import path from 'node:path';

import * as engines from '../../tests/web/engines.mjs';
import * as web from '../../tests/web/browser.mjs';

const seconds = Number(process.argv[2] || 20);
const leads = process.argv.slice(3).length ? process.argv.slice(3).map(Number) : [15, 50, 100];
const site = path.join(web.root, 'build/web');

// Armed in the page; the experiment starts at the next click (a context runs after one).
function arm(lead, seconds) {
  window.__result = null;
  document.addEventListener('click', async () => {
    const processor = `
      class Feed extends AudioWorkletProcessor {
        constructor() {
          super();
          this.queue = [];
          this.offset = 0;
          this.underrun = 0;
          this.played = 0;
          this.port.onmessage = (event) => {
            if (event.data === 'report') this.port.postMessage({ underrun: this.underrun, played: this.played });
            else this.queue.push(event.data);
          };
        }
        process(inputs, outputs) {
          const out = outputs[0][0];
          for (let i = 0; i < out.length; ++i) {
            while (this.queue.length && this.offset >= this.queue[0].length) {
              this.queue.shift();
              this.offset = 0;
            }
            if (this.queue.length) {
              out[i] = this.queue[0][this.offset++];
              this.played += 1;
            } else {
              out[i] = 0;
              if (this.started) this.underrun += 1;
            }
          }
          if (this.queue.length) this.started = true;
          return true;
        }
      }
      registerProcessor('feed', Feed);`;
    const context = new AudioContext();
    await context.audioWorklet.addModule(URL.createObjectURL(new Blob([processor], { type: 'text/javascript' })));
    const node = new AudioWorkletNode(context, 'feed');
    node.connect(context.destination);
    await context.resume();
    let sent = 0;
    let phase = 0;
    const pump = () => {
      const wanted = Math.floor((context.currentTime + lead / 1000) * context.sampleRate) - sent;
      if (wanted <= 0) return;
      const chunk = new Float32Array(wanted);
      for (let i = 0; i < wanted; ++i) chunk[i] = 0.1 * Math.sin((phase += 2 * Math.PI * 440 / context.sampleRate));
      sent += wanted;
      node.port.postMessage(chunk, [chunk.buffer]);
    };
    // The first samples sent before the clock counts from them.
    sent = Math.floor(context.currentTime * context.sampleRate);
    pump();
    const pumping = setInterval(pump, 5);
    const busy = setInterval(() => {
      const until = performance.now() + 40;
      while (performance.now() < until);
    }, 100);
    setTimeout(() => {
      clearInterval(busy);
      clearInterval(pumping);
      node.port.onmessage = (event) => {
        window.__result = { ...event.data, rate: context.sampleRate };
        context.close();
      };
      node.port.postMessage('report');
    }, seconds * 1000);
  }, { once: true });
}

const rows = [];
for (const name of ['chromium', 'firefox', 'webkit']) {
  if (engines.missingEngine(name)) continue;
  const server = await engines.countingServer(site);
  const browser = await engines.launchEngine(name);
  try {
    for (const lead of leads) {
      const page = await browser.newPage();
      await page.goto(`${server.url}an-empty-page`);  // the server's "not found": a page of that origin
      await page.evaluate(arm, lead, seconds);
      await page.click(10, 10);
      const result = await page.waitFor(() => window.__result, null, (seconds + 20) * 1000, 'the experiment');
      const row = { engine: `${name} (${browser.version})`, lead, underrunSamples: result.underrun,
                    underrunMs: Math.round(result.underrun / result.rate * 1000), playedS: Math.round(result.played / result.rate) };
      console.log(JSON.stringify(row));
      rows.push(row);
      await page.close();
    }
  } finally {
    await browser.close();
    await server.stop();
  }
}
console.log(`\n| engine | lead | underruns in ${seconds} s under load |`);
console.log('|---|---|---|');
for (const r of rows) console.log(`| ${r.engine} | ${r.lead} ms | ${r.underrunSamples} samples (${r.underrunMs} ms) |`);
