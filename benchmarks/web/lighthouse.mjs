// Lighthouse's mobile run of the page, a few times, each in a fresh Chromium: the four
// categories' scores, the metrics, and what Lighthouse blames (the largest paint's element and
// its phases, the render-blocking resources, the layout shifts and what caused them, every
// audit below a full score, the audits it could not compute). Prints each run and the median.
//   node lighthouse.mjs [--runs N] [--site DIR | --url URL] [--keep DIR] [--raw-trace]
// --site serves DIR (build/web by default) gzip -9 compressed from 127.0.0.1, as a web host
// does; --url measures a page already served; --keep leaves each run's JSON report in DIR.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import defaultConfig from 'lighthouse/core/config/default-config.js';
import TraceGatherer from 'lighthouse/core/gather/gatherers/trace.js';

import { serveCompressed } from './measure.mjs';
import { root } from '../../tests/web/browser.mjs';

function options(argv) {
  const result = { runs: 3, site: path.join(root, 'build/web'), url: null, keep: null, rawTrace: false };
  for (let i = 0; i < argv.length; i += 1) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`lighthouse.mjs: ${argv[i]} needs a value`);
      i += 1;
      return argv[i];
    };
    if (argv[i] === '--runs') result.runs = Number(value());
    else if (argv[i] === '--site') result.site = path.resolve(value());
    else if (argv[i] === '--url') result.url = value();
    else if (argv[i] === '--keep') result.keep = path.resolve(value());
    else if (argv[i] === '--raw-trace') result.rawTrace = true;
    else throw new Error(`lighthouse.mjs: unknown option ${argv[i]} (--runs N, --site DIR, --url URL, --keep DIR, --raw-trace)`);
  }
  if (!Number.isInteger(result.runs) || result.runs < 1) throw new Error('lighthouse.mjs: --runs takes a whole number from 1');
  return result;
}

const categories = [['performance', 'Performance'], ['accessibility', 'Accessibility'],
  ['best-practices', 'Best Practices'], ['seo', 'SEO']];
const metrics = [['largest-contentful-paint', 'LCP', 's'], ['cumulative-layout-shift', 'CLS', ''],
  ['total-blocking-time', 'TBT', 'ms'], ['first-contentful-paint', 'FCP', 's'], ['speed-index', 'Speed Index', 's']];

const figure = (value, unit) => {
  if (value === null || value === undefined) return 'n/a';
  if (unit === 's') return `${(value / 1000).toFixed(2)} s`;
  if (unit === 'ms') return `${Math.round(value)} ms`;
  return value.toFixed(3);
};

const median = (values) => {
  const known = values.filter((v) => v !== null && v !== undefined).sort((a, b) => a - b);
  if (!known.length) return null;
  const middle = Math.floor(known.length / 2);
  return known.length % 2 ? known[middle] : (known[middle - 1] + known[middle]) / 2;
};

const short = (text, length = 110) => {
  const line = String(text ?? '').replace(/\s+/g, ' ').trim();
  return line.length > length ? `${line.slice(0, length - 1)}…` : line;
};

// The audits that cost: below a full score in Accessibility, Best Practices and SEO; in
// Performance, the diagnostics (opportunities among them) below a full score or with savings.
// Each with its weight in its category's score: one of weight 0 is advice, and costs nothing.
function failing(lhr) {
  const lines = [];
  for (const [id] of categories) {
    for (const ref of lhr.categories[id].auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.group === 'metrics' || ref.group === 'hidden') continue;
      if (audit.scoreDisplayMode === 'error') continue;
      if (!['binary', 'numeric', 'metricSavings'].includes(audit.scoreDisplayMode)) continue;
      const savings = audit.metricSavings ? Object.entries(audit.metricSavings).filter(([, v]) => v > 0) : [];
      if (audit.score === null || (audit.score >= 1 && !(id === 'performance' && savings.length))) continue;
      const saved = savings.map(([metric, v]) => `${metric} -${metric === 'CLS' ? v.toFixed(3) : `${Math.round(v)} ms`}`).join(', ');
      const shown = audit.displayValue ? ` [${audit.displayValue}]` : '';
      lines.push({ category: id, id: ref.id, text: `${ref.id}: ${audit.title}${shown}${saved ? ` (saves ${saved})` : ''} score ${audit.score}, weight ${ref.weight}` });
    }
  }
  return lines;
}

// The audits Lighthouse could not compute on this Chromium's trace, with its reason.
function uncomputed(lhr) {
  return Object.values(lhr.audits).filter((a) => a.scoreDisplayMode === 'error')
    .map((a) => `${a.id}: ${short(a.errorMessage, 140)}`);
}

function tableItems(audit) {
  const details = audit?.details;
  if (!details) return [];
  if (details.type === 'list') return details.items.flatMap((item) => item.items || []);
  return details.items || [];
}

// What Lighthouse blames, in the few audits that say where the time or the shift comes from.
function blamed(lhr) {
  const lines = [];
  const lcp = lhr.audits['largest-contentful-paint-element'];
  const lcpDetails = lcp?.details?.items || [];
  const element = lcpDetails[0]?.items?.[0]?.node;
  if (element) lines.push(`  largest paint: ${element.selector} ${short(element.snippet, 90)}`);
  else lines.push(`  largest paint: ${lcp?.scoreDisplayMode === 'error' ? `not computed (${short(lcp.errorMessage, 90)})` : 'no element'}`);
  const phases = lcpDetails[1]?.items || [];
  if (phases.length) lines.push(`  its phases: ${phases.map((p) => `${p.phase} ${Math.round(p.timing)} ms`).join(', ')}`);
  const lcpImage = tableItems(lhr.audits['prioritize-lcp-image']);
  if (lcpImage.length) lines.push(`  preload the largest paint's picture: ${lcpImage.map((i) => `${i.url} ${Math.round(i.wastedMs || 0)} ms`).join(', ')}`);
  for (const item of tableItems(lhr.audits['render-blocking-resources'])) {
    lines.push(`  render-blocking: ${item.url} ${Math.round(item.totalBytes / 1024 * 10) / 10} KB, ${Math.round(item.wastedMs)} ms`);
  }
  for (const item of tableItems(lhr.audits['layout-shifts'])) {
    const causes = (item.subItems?.items || []).map((s) => `${s.cause}${s.extra?.value ? ` ${s.extra.value}` : ''}${s.extra?.selector ? ` ${s.extra.selector}` : ''}`);
    lines.push(`  layout shift ${item.score.toFixed(3)}: ${item.node?.selector || '(no element)'}${causes.length ? `; causes: ${causes.join('; ')}` : ''}`);
  }
  for (const item of tableItems(lhr.audits['image-aspect-ratio'])) {
    lines.push(`  aspect ratio: ${item.url?.split('/').pop()} shown ${short(item.displayedAspectRatio)}, actual ${short(item.actualAspectRatio)}`);
  }
  for (const item of tableItems(lhr.audits['errors-in-console'])) {
    lines.push(`  console error: ${item.source} ${short(item.description, 110)}`);
  }
  // Lighthouse's largest paint on a phone is simulated from the requests that ended before the
  // paint was seen here (all but pictures of low priority): those are marked with a star.
  const observed = lhr.audits.metrics?.details?.items?.[0] || {};
  if (observed.observedLargestContentfulPaint !== undefined) {
    lines.push(`  observed here: FCP ${Math.round(observed.observedFirstContentfulPaint)} ms, LCP ${Math.round(observed.observedLargestContentfulPaint)} ms`);
  }
  const requests = tableItems(lhr.audits['network-requests']).filter((r) => r.url.startsWith('http'))
    .map((r) => `${r.networkEndTime <= observed.observedLargestContentfulPaint ? '*' : ''}${r.url.split('/').pop() || '/'} ${Math.round(r.networkRequestTime)}-${Math.round(r.networkEndTime)} ms${r.priority ? ` ${r.priority}` : ''}`);
  if (requests.length) lines.push(`  requests (observed, start-end, priority; * ended before the LCP): ${requests.join(', ')}`);
  return lines;
}

// Chromium 156 names the frame reporter of its PipelineReporter events `frame_reporter`, where
// the trace engine inside Lighthouse 12 reads `chrome_frame_reporter`: without it every audit
// that takes the engine's root causes fails (the largest paint's element and phases, the
// layout shifts' causes, the render-blocking requests, and more). The trace is handed to the
// audits with the old name beside the new; --raw-trace leaves it as Chromium wrote it. The
// trace is kept for the layout shifts' rectangles.
let rawTrace = false;
let lastTrace = null;
class RenamedFrameReporter extends TraceGatherer {
  getArtifact() {
    lastTrace = this._trace;
    for (const event of rawTrace ? [] : this._trace.traceEvents) {
      if (event.name !== 'PipelineReporter' || !event.args?.frame_reporter || event.args.chrome_frame_reporter) continue;
      event.args.chrome_frame_reporter = event.args.frame_reporter;
    }
    return this._trace;
  }
}
const config = {
  ...defaultConfig,
  artifacts: defaultConfig.artifacts.map((artifact) => (artifact.id === 'Trace'
    ? { id: 'Trace', gatherer: { implementation: RenamedFrameReporter } } : artifact)),
};

// Each layout shift of the trace: when, its score, and each moved box before and after
// ([x, y, width, height] in CSS pixels).
function shiftsOf(trace) {
  const events = trace?.traceEvents || [];
  const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame)?.ts;
  return events.filter((e) => e.name === 'LayoutShift' && e.args?.data?.is_main_frame).map((e) => {
    const data = e.args.data;
    const boxes = (data.impacted_nodes || []).map((n) => `node ${n.node_id} [${n.old_rect.join(',')}] -> [${n.new_rect.join(',')}]`);
    return `  shifted at ${start ? Math.round((e.ts - start) / 1000) : '?'} ms (observed), score ${data.score.toFixed(3)}: ${boxes.join('; ')}`;
  });
}

async function run(url) {
  lastTrace = null;
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROME_PATH || '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox'],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: categories.map(([id]) => id) }, config);
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

const opts = options(process.argv.slice(2));
rawTrace = opts.rawTrace;
const server = opts.url ? null : await serveCompressed(opts.site);
const url = opts.url || server.url;
const version = JSON.parse(readFileSync(new URL('./node_modules/lighthouse/package.json', import.meta.url))).version;
console.log(`Lighthouse ${version}, mobile preset, ${opts.runs} run(s) of ${url}${server ? ` (${opts.site}, gzip -9)` : ''}`);
const reports = [];
try {
  for (let i = 0; i < opts.runs; i += 1) {
    const lhr = await run(url);
    reports.push(lhr);
    if (opts.keep) {
      mkdirSync(opts.keep, { recursive: true });
      writeFileSync(path.join(opts.keep, `run-${i + 1}.json`), JSON.stringify(lhr));
      writeFileSync(path.join(opts.keep, `run-${i + 1}.trace.json`), JSON.stringify(lastTrace));
    }
    const scores = categories.map(([id, name]) => `${name} ${Math.round(lhr.categories[id].score * 100)}`).join(', ');
    const values = metrics.map(([id, name, unit]) => `${name} ${figure(lhr.audits[id].numericValue, unit)}`).join(', ');
    console.log(`\nrun ${i + 1} (${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)?.[0] || 'Chromium'}): ${scores}`);
    console.log(`  ${values}`);
    for (const line of blamed(lhr)) console.log(line);
    for (const line of shiftsOf(lastTrace)) console.log(line);
    for (const line of failing(lhr)) console.log(`  below full score (${line.category}): ${line.text}`);
    for (const line of uncomputed(lhr)) console.log(`  not computed: ${line}`);
    for (const warning of lhr.runWarnings || []) console.log(`  warning: ${short(warning, 160)}`);
  }
} finally {
  await server?.stop();
}

console.log(`\nmedian of ${reports.length}:`);
console.log(`| ${categories.map(([, name]) => name).join(' | ')} | ${metrics.map(([, name]) => name).join(' | ')} |`);
console.log(`|${'---|'.repeat(categories.length + metrics.length)}`);
const medianScores = categories.map(([id]) => Math.round(median(reports.map((r) => r.categories[id].score)) * 100));
const medianMetrics = metrics.map(([id, , unit]) => figure(median(reports.map((r) => r.audits[id].numericValue)), unit));
console.log(`| ${medianScores.join(' | ')} | ${medianMetrics.join(' | ')} |`);
console.log(`(the range of each: ${categories.map(([id, name]) => {
  const s = reports.map((r) => Math.round(r.categories[id].score * 100));
  return `${name} ${Math.min(...s)}-${Math.max(...s)}`;
}).join(', ')}; ${metrics.map(([id, name, unit]) => {
  const v = reports.map((r) => r.audits[id].numericValue).filter((x) => x !== undefined);
  return `${name} ${figure(Math.min(...v), unit)}-${figure(Math.max(...v), unit)}`;
}).join(', ')})`);
