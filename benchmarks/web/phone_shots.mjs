// Screenshots of the page as phone and tablet players see it, for looking at, not a check:
// each screen in portrait and turned, before the start (the dimmed title, "tap to play") and
// at the title menu after the start tap, in Debian's Chromium emulating a touch screen of two
// device pixels to the CSS pixel.
//
//   node benchmarks/web/phone_shots.mjs [FOLDER]      (FOLDER: build/phone-shots by default)
//
// Needs the page built (bash scripts/web.sh build) and the checks' packages installed
// (npm ci in tests/web).
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import * as web from '../../tests/web/browser.mjs';

if (process.argv.length > 3 || process.argv[2]?.startsWith('-')) {
  console.error('usage: node benchmarks/web/phone_shots.mjs [FOLDER]');
  process.exit(2);
}
const folder = path.resolve(process.argv[2] ?? path.join(web.root, 'build/phone-shots'));
mkdirSync(folder, { recursive: true });
const screens = [['iphone-se', 375, 667], ['large-phone', 430, 932], ['fold', 280, 653], ['tablet', 820, 1180]];

const server = await web.serve();
const browser = await web.launch({ width: 390, height: 844 });
try {
  for (const [name, short, long] of screens) {
    for (const [turn, width, height] of [['portrait', short, long], ['landscape', long, short]]) {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(web.watchPaints);
      await web.emulatePhone(page, { width, height });
      await page.goto(server.url);
      await page.waitForFunction(() => window.hexavarion.state === 'ready', { timeout: 60_000 });
      await web.waitForTitlePainted(page);
      const before = path.join(folder, `${name}-${turn}-start.png`);
      await page.screenshot({ path: before });
      const middle = await page.$eval('#title', (title) => {
        const r = title.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      });
      await page.touchscreen.tap(...middle);
      const shown = await web.waitForFrame(page, web.nativeFrame('title'), 10_000);
      const after = path.join(folder, `${name}-${turn}-title.png`);
      await page.screenshot({ path: after });
      console.log(`${name} ${width} x ${height}: ${before}, ${after}${shown.matches ? '' : ' (the title menu not shown)'}`);
      await page.close();
    }
  }
} finally {
  await browser.close();
  await server.stop();
}
