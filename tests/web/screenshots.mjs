// Screenshots of the fresh page as a teacher first sees it, at a laptop's and a phone's size:
//   node screenshots.mjs TABULON_PROGRAM OUTPUT_PREFIX
// writes OUTPUT_PREFIX-1366.png and OUTPUT_PREFIX-390.png (the window only, no scrolling), and
// OUTPUT_PREFIX-1366-pages.png, a long sheet's pages.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const [program, prefix] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'tabulon-shots-'));
const server = spawn(program, ['serve', '--listen', '127.0.0.1:0'], { cwd: work });
const base = await new Promise((resolve, reject) => {
  let said = '';
  server.stdout.on('data', (chunk) => {
    said += chunk;
    const found = said.match(/(http:\/\/127\.0\.0\.1:\d+)\//);
    if (found) resolve(found[1]);
  });
  server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
});
const browser = await puppeteer.launch({
  executablePath: process.env.TABULON_CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', `--user-data-dir=${join(work, 'profile')}`],
});
try {
  for (const [width, height] of [[1366, 768], [390, 844]]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await new Promise((r) => setTimeout(r, 800));
    await page.screenshot({ path: `${prefix}-${width}.png` });
    await page.close();
  }
  // A long sheet: every page small, with their count.
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(base + '/?kind=whole&operation=divide&digits=4,2&count=99&style=classroom&large=on', {
    waitUntil: 'networkidle0',
  });
  await new Promise((r) => setTimeout(r, 1500));
  await page.screenshot({ path: `${prefix}-1366-pages.png` });
  await page.close();
} finally {
  await browser.close();
  server.removeAllListeners('exit');
  server.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
}
