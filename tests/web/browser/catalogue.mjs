// The catalogue in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core. Usage: node catalogue.mjs BASE_URL OUTPUT_FOLDER
// (BASE_URL serves the sample library as "sample"). Writes screenshots to
// the folder; exits 1 with a message on the first check that fails.

import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [base, out] = process.argv.slice(2);
const library = `${base}/libraries/sample/versions/1`;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const profile = mkdtempSync(join(tmpdir(), 'vorlin-chromium-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args,
});
let failed = false;
try {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
  });
  await page.setViewport({ width: 1280, height: 820 });

  // The tree expands: Metals is closed until its marker is clicked.
  await page.goto(library, { waitUntil: 'load' });
  const metals = await page.$('nav.tree details:has(> summary > a[href$="category=1"])');
  check(metals, 'no Metals in the tree');
  check(!(await metals.evaluate((d) => d.open)), 'Metals is open before it is clicked');
  const summary = await metals.$('summary');
  const box = await summary.boundingBox();
  await page.mouse.click(box.x + 5, box.y + box.height / 2);
  check(await metals.evaluate((d) => d.open), 'a click on its marker does not open Metals');
  const steels = await page.$('nav.tree a[href$="category=2"]');
  check(steels && (await steels.isVisible()), 'Steels is not shown in the open Metals');

  // A click on a category lists its materials; the URL says which.
  await Promise.all([page.waitForNavigation(), steels.click()]);
  check(page.url().includes('category=2'), `the URL ${page.url()} does not name the category`);
  const steelTypes = await page.$$eval('#materials tbody tr td:first-child', (cells) => cells.map((c) => c.textContent));
  check(steelTypes.join(',') === 'S355,AISI 304', `Steels lists ${steelTypes}`);

  // A search filters the list down to the names that hold the text.
  await page.goto(library, { waitUntil: 'load' });
  await page.type('input[name=q]', 'ti');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  const found = await page.$$eval('#materials tbody tr td:first-child', (cells) => cells.map((c) => c.textContent));
  check(found.length > 0 && found.length < 13, `the search found ${found.length} materials`);
  check(found.every((type) => type.toLowerCase().includes('ti')), `the search found ${found}`);
  check(page.url().includes('q=ti'), 'the search is not in the URL');

  // The unit system changes the values, the URL keeps it, and Back goes back.
  await page.goto(`${library}/materials/3`, { waitUntil: 'load' });
  const modulus = () => page.$eval('#values tr[data-property=elastic_modulus] td', (cell) => cell.textContent);
  const inPascal = await modulus();
  await Promise.all([page.waitForNavigation(), page.select('select[name=system]', '4')]);
  const inPsi = await modulus();
  check(inPascal === '114000000000.0' && inPsi === '16534307.600487616', `modulus ${inPascal} then ${inPsi}`);
  check(page.url().includes('system=4'), 'the unit system is not in the URL');
  await page.screenshot({ path: join(out, 'material.png') });
  await page.goBack({ waitUntil: 'load' });
  check((await modulus()) === inPascal, 'Back does not show the values in SI again');

  // A click on a header sorts the table, a second turns the order round.
  await page.goto(`${library}?category=0&q=a&values=1`, { waitUntil: 'load' });
  const densities = () => page.$$eval('#materials tbody tr', (rows) => rows.map((r) => Number(r.cells[11].getAttribute('data-sort'))));
  const densityHeader = (await page.$$('#materials thead th button'))[11];
  await densityHeader.click();
  const rising = await densities();
  check(rising.every((v, i) => i === 0 || rising[i - 1] <= v), `not sorted up: ${rising}`);
  await densityHeader.click();
  const falling = await densities();
  check(falling.every((v, i) => i === 0 || falling[i - 1] >= v), `not sorted down: ${falling}`);

  // Keyboard focus is visible.
  await page.goto(library, { waitUntil: 'load' });
  await page.keyboard.press('Tab');
  const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  check(outline !== 'none', 'the focused link shows no outline');

  // The chart shows a point a material.
  await page.goto(`${base}/libraries/sample/versions/1/chart?category=0`, { waitUntil: 'load' });
  const points = await page.$$eval('#chart svg circle.point', (circles) => circles.length);
  check(points >= 10, `the chart shows ${points} points`);
  const chartBox = await (await page.$('#chart svg')).boundingBox();
  check(chartBox.width > 400 && chartBox.height > 300, 'the chart is not drawn at its size');
  await page.screenshot({ path: join(out, 'chart.png'), fullPage: true });

  await page.goto(`${library}?category=2&values=1`, { waitUntil: 'load' });
  await page.screenshot({ path: join(out, 'library.png') });

  // A phone's width: nothing wider than the screen but the table's own scroller.
  await page.setViewport({ width: 390, height: 844, isMobile: true });
  await page.goto(`${library}?category=2`, { waitUntil: 'load' });
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  check(width <= 391, `the page is ${width} px wide on a 390 px phone`);
  await page.screenshot({ path: join(out, 'phone.png'), fullPage: true });

  check(problems.length === 0, `the browser reported: ${problems.join('; ')}`);
  console.log('catalogue.mjs: every check passed');
} catch (error) {
  console.error(`catalogue.mjs: ${error.message}`);
  failed = true;
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
