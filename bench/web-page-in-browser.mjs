// Times a page of the catalogue in Chromium as a user meets it: from the
// start of the navigation to the end of its load event (the page, its
// style sheet, script and icon, laid out and drawn), with the browser's
// cache off. Usage: node bench/web-page-in-browser.mjs URL [RUNS]
// Prints the median and the slowest run in milliseconds.

import { createRequire } from 'node:module';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const require = createRequire(new URL('../tests/web/browser/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const [url, runsText] = process.argv.slice(2);
const runs = Number(runsText || 15);
const profile = mkdtempSync(join(tmpdir(), 'vorlin-chromium-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile, args,
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 820 });
  await page.setCacheEnabled(false);
  await page.goto(url, { waitUntil: 'load' });
  const loads = [];
  for (let n = 0; n < runs; ++n) {
    await page.goto(url, { waitUntil: 'load' });
    loads.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
  }
  loads.sort((a, b) => a - b);
  const nodes = await page.evaluate(() => document.querySelectorAll('*').length);
  console.log(`${url}: load in ${loads[Math.floor(runs / 2)].toFixed(1)} ms median, ` +
    `${loads[runs - 1].toFixed(1)} ms slowest of ${runs}; ${nodes} elements`);
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
