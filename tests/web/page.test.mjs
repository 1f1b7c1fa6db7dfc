// The page as a person uses it, in Debian's chromium: with the keyboard alone, with scripts
// on and off, and checked by axe-core in each of its states.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), 'tabulon-web-page-'));
let server;
let serverLog = '';
let base;
let browser;

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn(process.env.TABULON, ['serve', '--listen', '127.0.0.1:0'], {
      cwd: work,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const timer = setTimeout(() => reject(new Error('the server did not say its address')), 10000);
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/Tabulon is at (http:\/\/127\.0\.0\.1:\d+)\//);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    server.stderr.on('data', (chunk) => {
      serverLog += chunk;
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
}

// Another server, in a folder of its own (its own site file): its address and how to stop it.
function startServerIn(folder, args = [], env = process.env) {
  return new Promise((resolve, reject) => {
    const other = spawn(process.env.TABULON, ['serve', '--listen', '127.0.0.1:0', ...args], {
      cwd: folder,
      env,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let said = '';
    let errors = '';
    other.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/Tabulon is at (http:\/\/127\.0\.0\.1:\d+)\//);
      if (found) resolve({ base: found[1], said: () => said, errors: () => errors, stop: () => other.kill('SIGTERM') });
    });
    other.stderr.on('data', (chunk) => {
      errors += chunk;
    });
    other.on('exit', (code) => reject(Object.assign(new Error(`the server ended with ${code}`), { code, said, errors })));
  });
}

async function newPage({ scripts = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1000 });
  if (!scripts) {
    // The page without its script, as with scripts off; the test's own probes still run.
    await page.setRequestInterception(true);
    page.on('request', (request) =>
      request.url().endsWith('/app.js') ? request.abort() : request.continue(),
    );
  }
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' && scripts) page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  return page;
}

async function axeViolations(page) {
  // Run through the debugging protocol: the page's own policy allows no script but its own.
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => window.axe.run(document));
  return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
}

async function settled(page) {
  // The page checks a moment after a change; wait until the preview shows this state.
  await page.waitForFunction(
    () => {
      const img = document.getElementById('preview-worksheet');
      const link = document.getElementById('again');
      return (
        !link.hidden && img.complete && img.naturalWidth > 0 && img.src.includes(link.search.slice(1))
      );
    },
    { timeout: 5000 },
  );
}

// Settled once the sheet's address says `text`: the check after a change has come back.
async function settledWith(page, text) {
  await page.waitForFunction(
    (t) => document.getElementById('again').search.includes(t),
    { timeout: 5000 },
    text,
  );
  await settled(page);
}

function visible(page, selector) {
  return page.$eval(selector, (el) => !el.closest('[hidden]') && el.offsetParent !== null);
}

before(async () => {
  base = await startServer();
  browser = await puppeteer.launch({
    executablePath: process.env.TABULON_CHROMIUM || '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      `--user-data-dir=${join(work, 'profile')}`,
    ],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    server.removeAllListeners('exit');
    server.kill('SIGTERM');
  }
  rmSync(work, { recursive: true, force: true });
});

describe('the page with scripts on', () => {
  test('loads with its controls, a preview and no errors, and axe finds nothing', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    assert.equal(await page.title(), 'Tabulon: arithmetic worksheets');
    await settled(page);
    assert.deepEqual(page.problems, []);
    assert.deepEqual(await axeViolations(page), []);
    await page.close();
  });

  test('the keyboard alone reaches every control', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await settled(page);
    const controls = await page.$$eval('input, select, button, a[href]', (all) =>
      all.filter((el) => !el.disabled && el.offsetParent !== null).map((el) => el.id),
    );
    const reached = new Set();
    for (let i = 0; i < controls.length + 3; ++i) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.id));
    }
    for (const id of controls) assert.ok(reached.has(id), `Tab never reaches #${id}`);
    await page.close();
  });

  test('choosing fractions shows the fraction questions, and a bad count shows its message', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await page.focus('#kind');
    await page.select('#kind', 'fraction');
    assert.ok(await visible(page, '#max-denominator'));
    assert.ok(await visible(page, '#max-numerator'));
    assert.ok(!(await visible(page, '#digits')));
    assert.ok(!(await visible(page, '#places')));
    await settled(page);
    assert.deepEqual(await axeViolations(page), []);

    await page.click('#count', { clickCount: 3 });
    await page.keyboard.type('5');
    await page.waitForFunction(
      () => document.getElementById('count-error').textContent !== '',
      { timeout: 5000 },
    );
    assert.equal(
      await page.$eval('#count-error', (el) => el.textContent),
      'a multiple of 3 from 3 to 99',
    );
    assert.equal(await page.$eval('#count', (el) => el.getAttribute('aria-invalid')), 'true');
    assert.deepEqual(await axeViolations(page), []);
    await page.close();
  });

  test('the preview shows the problems; the download is the batch PDF; its link makes it again', async () => {
    const page = await newPage();
    await page.goto(base + '/?kind=whole&operation=multiply&digits=3,2&count=15', {
      waitUntil: 'networkidle0',
    });
    await settled(page);
    const svg = await page.$eval('#preview-worksheet', (img) => fetch(img.src).then((r) => r.text()));
    assert.match(svg, /MATH WORKSHEET - WHOLE NUMBER MULTIPLICATION/);
    assert.match(svg, />1\.\s+\d+ .*12\.\s+\d+/);
    const keySvg = await page.$eval('#preview-key', (img) => fetch(img.src).then((r) => r.text()));
    assert.match(keySvg, /ANSWER KEY/);

    const link = await page.$eval('#again', (a) => a.href);
    const seed = new URL(link).searchParams.get('seed');
    assert.match(seed, /^\d+$/);
    const downloads = join(work, 'downloads');
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#download');
    let names = [];
    for (let i = 0; i < 100 && !names.some((n) => n.endsWith('.pdf')); ++i) {
      await new Promise((r) => setTimeout(r, 100));
      try {
        names = readdirSync(downloads);
      } catch {}
    }
    const name = names.find((n) => n.endsWith('.pdf'));
    assert.match(name, /^sheet-\d+\.pdf$/);
    const downloaded = readFileSync(join(downloads, name));

    const batchPdf = join(work, 'batch.pdf');
    execFileSync(process.env.TABULON, [
      'sheet', 'whole', 'multiply', '--digits', '3,2', '--count', '15', '--seed', seed,
      '--printer', `pdf:${batchPdf}`,
    ], { cwd: work });
    assert.ok(downloaded.equals(readFileSync(batchPdf)), 'the download differs from batch mode');

    const again = await page.evaluate(
      (href) => fetch(href).then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b))),
      link,
    );
    assert.ok(downloaded.equals(Buffer.from(again)), 'the link makes another sheet');
    await page.screenshot({ path: join(work, 'page.png') });
    if (process.env.TABULON_SCREENSHOT) await page.screenshot({ path: process.env.TABULON_SCREENSHOT });
    await page.close();
  });
});

describe('the page with the arrangements of batch mode', () => {
  test('offers the classroom style, large print, the keys and two sides; previews and downloads as batch', async () => {
    const page = await newPage();
    await page.goto(base + '/?kind=integer&operation=subtract&count=12', { waitUntil: 'networkidle0' });
    await settled(page);
    for (const id of ['#style', '#keys', '#duplex']) assert.ok(await visible(page, id), id);
    assert.ok(!(await visible(page, '#large')), 'large print is for the classroom page');
    assert.ok(!(await visible(page, '#download-keys')));
    await page.select('#style', 'classroom');
    assert.ok(await visible(page, '#large'));
    // The keyboard's way: a click could land on the actions kept at the window's foot.
    await page.focus('#large');
    await page.keyboard.press('Space');
    await page.select('#keys', 'apart');
    assert.ok(await visible(page, '#download-keys'));
    await page.focus('#duplex');
    await page.keyboard.press('Space');
    await page.waitForFunction(
      () => document.getElementById('again').search.includes('keys=apart') &&
        document.getElementById('again').search.includes('large=on') &&
        document.getElementById('again').search.includes('duplex=on'),
      { timeout: 5000 },
    );
    await settled(page);
    const svg = await page.$eval('#preview-worksheet', (img) => fetch(img.src).then((r) => r.text()));
    assert.match(svg, />Subtraction of integers</);
    assert.match(svg, /<line /);
    const keySvg = await page.$eval('#preview-key', (img) => fetch(img.src).then((r) => r.text()));
    assert.match(keySvg, />Answer key</);
    assert.deepEqual(await axeViolations(page), []);
    assert.deepEqual(page.problems, []);

    const link = new URL(await page.$eval('#again', (a) => a.href));
    const bytes = (path) =>
      page.evaluate(
        (href) => fetch(href).then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b))),
        path + link.search,
      );
    const sheets = Buffer.from(await bytes('/sheet.pdf'));
    const keys = Buffer.from(await bytes('/keys.pdf'));
    const folder = join(work, 'classroom');
    execFileSync('mkdir', ['-p', folder]);
    execFileSync(process.env.TABULON, [
      'sheet', 'integer', 'subtract', '--count', '12', '--style', 'classroom', '--large',
      '--keys', 'apart', '--duplex', '--seed', link.searchParams.get('seed'),
      '--printer', 'pdf:sheet.pdf',
    ], { cwd: folder });
    assert.ok(sheets.equals(readFileSync(join(folder, 'sheet.pdf'))), 'the sheets differ from batch mode');
    assert.ok(keys.equals(readFileSync(join(folder, 'sheet-keys.pdf'))), 'the keys differ from batch mode');
    await page.screenshot({ path: join(work, 'classroom.png') });
    if (process.env.TABULON_SCREENSHOT_CLASSROOM) {
      await page.screenshot({ path: process.env.TABULON_SCREENSHOT_CLASSROOM });
    }
    await page.close();
  });
});

describe('the page with problem choices', () => {
  test('starts with the classroom page, exact digits and sensible problems, and offers the choices that fit', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await settled(page);
    assert.equal(await page.$eval('#style', (el) => el.value), 'classroom');
    assert.ok(await page.$eval('#exact-digits', (el) => el.checked));
    assert.ok(await page.$eval('#sensible', (el) => el.checked));
    assert.ok(await visible(page, '#regroup'), 'addition offers carrying');
    for (const id of ['#remainders', '#tables', '#denominators', '#proper']) {
      assert.ok(!(await visible(page, id)), `addition of whole numbers offers no ${id}`);
    }
    assert.match(await page.$eval('#again', (a) => a.search), /exact-digits=on.*sensible=on.*style=classroom/);

    // With the keyboard alone: division, then no remainders.
    await page.focus('#operation');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');
    assert.equal(await page.$eval('#operation', (el) => el.value), 'divide');
    assert.ok(await visible(page, '#remainders'));
    assert.ok(await visible(page, '#tables'));
    assert.ok(!(await visible(page, '#regroup')), 'division has no carrying');
    await page.focus('#remainders');
    await page.keyboard.press('Home');
    assert.equal(await page.$eval('#remainders', (el) => el.value), 'none');
    assert.equal(
      await page.$eval('#remainders option:checked', (el) => el.textContent),
      'No remainders',
    );
    await settledWith(page, 'remainders=none');
    assert.match(await page.$eval('#again', (a) => a.search), /operation=divide.*remainders=none/);
    assert.deepEqual(await axeViolations(page), []);

    // A choice the sheet cannot meet is refused beside its field.
    await page.focus('#tables');
    await page.keyboard.type('2');
    await page.waitForFunction(
      () => document.getElementById('exact-digits-error').textContent !== '',
      { timeout: 5000 },
    );
    assert.match(await page.$eval('#exact-digits-error', (el) => el.textContent), /not with times tables/);
    await page.focus('#exact-digits');
    await page.keyboard.press('Space');
    await settledWith(page, 'tables=2');

    // The problems as the original program draws them are one choice away.
    await page.focus('#faithful');
    await page.keyboard.press('Space');
    for (const id of ['#exact-digits', '#sensible', '#remainders', '#tables']) {
      assert.ok(!(await visible(page, id)), `${id} is set aside`);
    }
    await settledWith(page, 'faithful=on');
    const faithful = await page.$eval('#again', (a) => a.search);
    assert.doesNotMatch(faithful, /sensible|remainders|tables/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('a mixed sheet of addition and subtraction is previewed with both operators, as batch mode makes it', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await page.select('#operation', 'add,subtract');
    await settledWith(page, 'operation=add,subtract');
    const link = await page.$eval('#again', (a) => a.href);
    const svg = await page.$eval('#preview-worksheet', (img) => fetch(img.src).then((r) => r.text()));
    assert.match(svg, /Addition and subtraction of whole numbers/);
    assert.match(svg, />\+</);
    assert.match(svg, />\u2212</);
    const pdf = await page.evaluate(
      (href) => fetch(href).then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b))),
      link,
    );
    const params = new URL(link).searchParams;
    const batchPdf = join(work, 'mixed.pdf');
    execFileSync(process.env.TABULON, [
      'sheet', 'whole', 'add,subtract', '--digits', params.get('digits'), '--count',
      params.get('count'), '--exact-digits', '--sensible', '--style', 'classroom',
      '--seed', params.get('seed'), '--printer', `pdf:${batchPdf}`,
    ], { cwd: work });
    assert.ok(Buffer.from(pdf).equals(readFileSync(batchPdf)), 'the page\'s sheet differs from batch mode');
    assert.deepEqual(await axeViolations(page), []);
    await page.close();
  });
});

// Everything a person can read on the page, option texts and hints included.
function pageWords(page) {
  return page.evaluate(() => {
    const texts = [document.body.innerText];
    for (const el of document.querySelectorAll('option, [placeholder], [title], [aria-label], img[alt]')) {
      texts.push(el.textContent, el.placeholder || '', el.title || '', el.getAttribute('aria-label') || '', el.alt || '');
    }
    return texts.join('\n');
  });
}

// The sheet code of the sheet shown, and the answers of its key as the preview draws them.
async function shownSheet(page) {
  const code = new URL(await page.$eval('#again', (a) => a.href)).searchParams.get('seed');
  const key = await page.$eval('#preview-key', (img) => fetch(img.src).then((r) => r.text()));
  const answers = [...key.matchAll(/>([^<]*\d[^<]*)</g)].map((m) => m[1].trim()).filter((t) => !/Sheet/.test(t));
  return { code, answers };
}

describe('the page a teacher uses without help', () => {
  test('speaks in the form\'s words: no option name anywhere, a sheet code, plain key orders', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await settled(page);
    assert.equal(await page.$eval('label[for=seed]', (el) => el.textContent), 'Sheet code');
    assert.match(await page.$eval('#seed-range', (el) => el.textContent), /the same code makes the same sheet again/);
    // Every state with a message in it: a bad count, a bad code, a choice the sheet cannot meet.
    const states = [];
    states.push(await pageWords(page));
    for (const [id, typed] of [['#count', '7'], ['#seed', 'abc'], ['#digits', '9,9']]) {
      const before = await page.$eval(id, (el) => el.value);
      await page.click(id, { clickCount: 3 });
      await page.keyboard.type(typed);
      const error = id.slice(1) + '-error';
      await page.waitForFunction((e) => document.getElementById(e).textContent !== '', { timeout: 5000 }, error);
      states.push(await pageWords(page));
      await page.click(id, { clickCount: 3 });
      if (before) await page.keyboard.type(before);
      else await page.keyboard.press('Backspace');
      await page.waitForFunction((e) => document.getElementById(e).textContent === '', { timeout: 5000 }, error);
    }
    assert.equal(await page.$eval('#count-error', (el) => el.textContent), '');
    for (const words of states) {
      assert.doesNotMatch(words, /--[a-z]/, 'an option name on the page');
      assert.doesNotMatch(words, /\bseed\b|batch mode/i);
    }
    assert.match(states[1], /a multiple of 3 from 3 to 99/);
    assert.match(states[2], /a whole number from 0 to \d+, not 'abc'/);
    assert.match(states[3], /the first number has \d to \d digits/);
    await page.close();
  });

  test('takes the digits as a person types them', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await page.click('#digits', { clickCount: 3 });
    await page.keyboard.type(' 3, 2');
    await settledWith(page, 'digits=3,2&');
    assert.equal(await page.$eval('#digits-error', (el) => el.textContent), '');
    const svg = await page.$eval('#preview-worksheet', (img) => fetch(img.src).then((r) => r.text()));
    assert.match(svg, /Exactly 3 digits plus exactly 2 digits/, 'three- and two-digit numbers on the sheet');
    await page.close();
  });

  test('the action is in sight without scrolling on a laptop, a large screen and a phone', async () => {
    const page = await newPage();
    for (const [width, height] of [[1366, 768], [1920, 1080], [390, 844]]) {
      await page.setViewport({ width, height });
      await page.goto(base + '/', { waitUntil: 'networkidle0' });
      await settled(page);
      const box = await page.$eval('#download', (el) => {
        const r = el.getBoundingClientRect();
        return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
      });
      assert.ok(box.top >= 0 && box.bottom <= height && box.right <= width, `${width}x${height}: ${JSON.stringify(box)}`);
      assert.equal(await page.evaluate(() => window.scrollY), 0);
      // The style's words fit their box.
      const fits = await page.$eval('#style', (select) => {
        const probe = document.createElement('span');
        probe.style.font = getComputedStyle(select).font;
        probe.style.whiteSpace = 'pre';
        document.body.append(probe);
        const widest = Math.max(...[...select.options].map((o) => ((probe.textContent = o.textContent), probe.offsetWidth)));
        probe.remove();
        return widest <= select.clientWidth - 28;
      });
      assert.ok(fits, `the style's words are cut off at ${width} px`);
    }
    // A field reached by Tab is never hidden under the actions kept in sight.
    await page.focus('#seed');
    const hidden = await page.evaluate(() => {
      const field = document.getElementById('seed').getBoundingClientRect();
      const bar = document.querySelector('.action-bar').getBoundingClientRect();
      return field.bottom > bar.top;
    });
    assert.ok(!hidden, 'the sheet code is under the actions');
    // With the keyboard alone the action is reached.
    await page.setViewport({ width: 390, height: 844 });
    await page.focus('#seed');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'download');
    await page.close();
  });

  test('keeps the problems while only the page changes; New problems draws again', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await settled(page);
    const first = await shownSheet(page);
    assert.match(first.code, /^\d+$/);
    assert.equal(await page.$eval('#seed', (el) => el.value), first.code, 'the sheet code shows the sheet');
    assert.match(await page.$eval('#sheet-code-shown', (el) => el.textContent), new RegExp(first.code));
    const changes = [
      ['paper', async () => { await page.focus('#paper'); await page.keyboard.press('ArrowDown'); }, 'paper=a4'],
      ['two-sided', async () => { await page.focus('#duplex'); await page.keyboard.press('Space'); }, 'duplex=on'],
      ['large print', async () => { await page.focus('#large'); await page.keyboard.press('Space'); }, 'large=on'],
      ['key order', async () => { await page.focus('#keys'); await page.keyboard.press('ArrowDown'); }, 'keys=together'],
      ['style', async () => { await page.focus('#style'); await page.keyboard.press('ArrowDown'); }, 'style=printer'],
    ];
    for (const [what, change, shows] of changes) {
      await change();
      await settledWith(page, shows);
      const now = await shownSheet(page);
      assert.equal(now.code, first.code, `${what} drew new problems`);
      if (what !== 'style') assert.deepEqual(now.answers, first.answers, `${what} changed the answers`);
    }
    await page.focus('#new-problems');
    await page.keyboard.press('Enter');
    await page.waitForFunction((c) => !document.getElementById('again').search.includes('seed=' + c + '&') &&
      !document.getElementById('again').search.endsWith('seed=' + c), { timeout: 5000 }, first.code);
    await settled(page);
    const drawn = await shownSheet(page);
    assert.notEqual(drawn.code, first.code);
    assert.equal(await page.$eval('#seed', (el) => el.value), drawn.code);
    assert.deepEqual(await axeViolations(page), []);
    await page.close();
  });

  test('a refused value marks the preview out of date until it is put right', async () => {
    const page = await newPage();
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    await settled(page);
    assert.ok(!(await visible(page, '#preview-stale')));
    await page.click('#count', { clickCount: 3 });
    await page.keyboard.type('13');
    await page.waitForFunction(() => document.getElementById('preview').classList.contains('stale'), { timeout: 5000 });
    assert.ok(await visible(page, '#preview-stale'));
    assert.match(await page.$eval('#preview-stale', (el) => el.textContent), /Out of date/);
    assert.deepEqual(await axeViolations(page), []);
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('15');
    await settledWith(page, 'count=15');
    assert.ok(!(await page.$eval('#preview', (el) => el.classList.contains('stale'))));
    assert.ok(!(await visible(page, '#preview-stale')));
    await page.close();
  });
});

describe('the preview of every page', () => {
  test('shows every page of a long sheet and its key with their count; each opens larger', async () => {
    const page = await newPage();
    await page.goto(base + '/?kind=whole&operation=divide&digits=4,2&count=99&style=classroom&large=on', {
      waitUntil: 'networkidle0',
    });
    await settled(page);
    await page.waitForFunction(() => document.getElementById('page-count').textContent !== '', { timeout: 10000 });
    const said = await page.$eval('#page-count', (el) => el.textContent);
    const [, sheetPages, keyPages] = said.match(/^(\d+) pages \+ key, (\d+) pages?$/);
    assert.ok(Number(sheetPages) > 1, said);
    const shown = await page.$$eval('#pages figure', (all) =>
      all.map((f) => ({ part: f.dataset.part, src: f.querySelector('img').src, href: f.querySelector('a').href })),
    );
    assert.equal(shown.filter((f) => f.part === 'worksheet').length, Number(sheetPages));
    assert.equal(shown.filter((f) => f.part === 'key').length, Number(keyPages));
    for (const [i, f] of shown.filter((f) => f.part === 'worksheet').entries()) {
      assert.match(f.src, new RegExp(`part=worksheet&page=${i + 1}$`));
      assert.equal(f.href, f.src, 'each page opens larger');
    }
    await page.waitForFunction(() => [...document.querySelectorAll('#pages img')].every((i) => i.complete && i.naturalWidth > 0), { timeout: 10000 });
    // The last page of the worksheet holds the last problem; the key has the key's title.
    const last = shown.filter((f) => f.part === 'worksheet').at(-1);
    assert.match(await page.evaluate((u) => fetch(u).then((r) => r.text()), last.src), />99\.</);
    const key = shown.find((f) => f.part === 'key');
    assert.match(await page.evaluate((u) => fetch(u).then((r) => r.text()), key.src), />Answer key</);
    // With the keyboard alone a page opens larger.
    const links = await page.$$eval('#pages a', (all) => all.length);
    assert.equal(links, Number(sheetPages) + Number(keyPages));
    await page.focus('#pages a');
    assert.equal(await page.evaluate(() => document.activeElement.closest('figure').dataset.part), 'worksheet');
    assert.deepEqual(await axeViolations(page), []);
    await page.close();
  });

  test('the printer\'s page opens larger, and a school named like a key does not move the key', async () => {
    const folder = join(work, 'academy');
    execFileSync('mkdir', ['-p', folder]);
    writeFileSync(join(folder, 'CDE.DAT'), 'SN-00417ANSWER KEY ACADEMY\r\n');
    const academy = await startServerIn(folder);
    const page = await newPage();
    await page.goto(academy.base + '/?kind=whole&operation=add&count=12&style=printer', { waitUntil: 'networkidle0' });
    await settled(page);
    await page.waitForFunction(() => document.getElementById('page-count').textContent !== '', { timeout: 5000 });
    assert.equal(await page.$eval('#page-count', (el) => el.textContent), '1 page + key, 1 page');
    const sheet = await page.$eval('#open-worksheet', (a) => fetch(a.href).then((r) => r.text()));
    assert.match(sheet, /ANSWER KEY ACADEMY/);
    assert.match(sheet, /MATH WORKSHEET - WHOLE NUMBER ADDITION/);
    const key = await page.$eval('#open-key', (a) => fetch(a.href).then((r) => r.text()));
    assert.match(key, /ANSWER KEY - WHOLE NUMBER ADDITION/);
    // Opened on its own, the page is as large as the window.
    const large = await browser.newPage();
    await large.setViewport({ width: 1366, height: 768 });
    await large.goto(await page.$eval('#open-worksheet', (a) => a.href));
    const width = await large.evaluate(() => document.documentElement.getBoundingClientRect().width);
    assert.ok(width > 1000, `opened at ${width} px`);
    await large.close();
    await page.close();
    academy.stop();
  });
});

describe('starting the server', () => {
  // The program and its server copied where no site file is beside them.
  function programWithoutSample() {
    const place = join(work, 'no-sample');
    execFileSync('mkdir', ['-p', join(place, 'lib', 'tabulon'), join(place, 'class')]);
    execFileSync('cp', [process.env.TABULON, join(place, 'tabulon')]);
    const server = join(dirname(process.env.TABULON), 'lib', 'tabulon', 'tabulon-serve');
    execFileSync('cp', [server, join(place, 'lib', 'tabulon', 'tabulon-serve')]);
    return { program: join(place, 'tabulon'), folder: join(place, 'class'), place };
  }

  test('without a site file, serve does not start and both commands name the file and where they looked', async () => {
    const { program, folder, place } = programWithoutSample();
    const run = (args) => spawnSync(program, args, { cwd: folder, encoding: 'utf8', timeout: 10000 });
    const served = run(['serve', '--listen', '127.0.0.1:0']);
    assert.equal(served.status, 2);
    assert.match(served.stderr, /^tabulon serve: no site file: CDE\.DAT .* in none of /);
    assert.ok(served.stderr.includes(folder + ', ' + join(place, 'data')), served.stderr);
    const sheet = run(['sheet', 'whole', 'add', '--printer', 'pdf:x.pdf']);
    assert.notEqual(sheet.status, 0);
    assert.match(sheet.stderr, /no site file: CDE\.DAT/);
    assert.ok(sheet.stderr.includes(folder), sheet.stderr);
    assert.doesNotMatch(sheet.stderr, /readSiteLine/);
  });

  test('--open hands the address to the desktop\'s browser as one argument, with no shell', async () => {
    const folder = join(work, 'opening');
    execFileSync('mkdir', ['-p', join(folder, 'bin')]);
    const told = join(folder, 'told');
    // A stand-in for the desktop's opener: it writes each argument on a line of its own.
    writeFileSync(join(folder, 'bin', 'xdg-open'), `#!/bin/sh\nfor a in "$@"; do printf '%s\\n' "$a"; done > '${told}'\n`, { mode: 0o755 });
    const env = { ...process.env, DISPLAY: ':99', PATH: join(folder, 'bin') + ':' + process.env.PATH };
    const opened = await startServerIn(folder, ['--open'], env);
    for (let i = 0; i < 50 && !existsSync(told); ++i) await new Promise((r) => setTimeout(r, 50));
    assert.equal(readFileSync(told, 'utf8'), opened.base + '/\n');
    opened.stop();
    // Without a desktop the address printed is the way in.
    const plain = await startServerIn(folder, ['--open'], { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' });
    for (let i = 0; i < 20 && !plain.errors().includes('open'); ++i) await new Promise((r) => setTimeout(r, 50));
    assert.match(plain.errors(), /no desktop here to open a browser on; open http:\/\/127\.0\.0\.1:\d+\//);
    plain.stop();
  });
});

describe('the page with scripts off', () => {
  test('shows a kind\'s questions on request and a refused value beside its field', async () => {
    const page = await newPage({ scripts: false });
    await page.goto(base + '/', { waitUntil: 'networkidle0' });
    assert.ok(await visible(page, '#show-questions'));
    assert.deepEqual(await axeViolations(page), []);
    await page.select('#kind', 'fraction');
    await Promise.all([page.waitForNavigation(), page.click('#show-questions')]);
    assert.ok(await visible(page, '#max-denominator'));
    assert.ok(!(await visible(page, '#digits')));
    await page.click('#max-denominator', { clickCount: 3 });
    await page.keyboard.type('60');
    const [response] = await Promise.all([page.waitForNavigation(), page.click('#download')]);
    assert.equal(response.status(), 400);
    assert.equal(
      await page.$eval('#max-denominator-error', (el) => el.textContent),
      '10 to 50',
    );
    assert.equal(await page.$eval('#max-denominator', (el) => el.value), '60');
    assert.deepEqual(await axeViolations(page), []);
    await page.close();
  });
});

describe('the server', () => {
  test('logs a line a request without the values typed, and ends within a second of SIGTERM', async () => {
    await fetch(base + '/sheet.pdf?kind=whole&operation=add&count=6&seed=987654321');
    // The line is written once the answer is sent.
    const logged = ' GET /sheet.pdf?count&kind&operation&seed 200 ';
    for (let i = 0; i < 40 && !serverLog.includes(logged); ++i) {
      await new Promise((r) => setTimeout(r, 50));
    }
    const lines = serverLog.trim().split('\n');
    assert.ok(lines.length > 5);
    for (const line of lines) {
      assert.match(line, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ (GET|POST) \/[^ ]* \d{3} \d+\.\d ms$/);
    }
    assert.ok(lines.some((l) => l.includes(logged)), serverLog);
    assert.ok(!serverLog.includes('987654321'), 'a typed value is in the log');

    server.removeAllListeners('exit');
    const exited = new Promise((resolve) => server.once('exit', (code) => resolve(code)));
    const start = Date.now();
    server.kill('SIGTERM');
    assert.equal(await exited, 143); // 128 + SIGTERM
    assert.ok(Date.now() - start < 1000, `took ${Date.now() - start} ms to end`);
    server = null;
  });
});
