// Quillor's web page in Debian's headless Chromium: `node web_test.mjs GROUP`
// runs one group of checks (CTest runs each as a test of its own).
// QUILLOR_WEB names the built page, QUILLOR_GEN quillor-gen and QUILLOR_DATA
// the shipped texts, for the texts the page must equal.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import {
  Serve, Launch, OpenPage, WaitForEnd, WaitDialog, CloseDialog, TextShown, Caption, Enabled, QuillorGen, PageFolder,
} from './harness.mjs';

const groups = {};

// A link gives the text quillor-gen gives for the same seed and switches.
function genArgs({ grad, laenge, seed, punkt, gross }) {
  const args = ['--seed', String(seed), '--degree', String(grad), '--length', laenge];
  if (punkt) args.push('--period');
  if (!gross) args.push('--ignore-case');
  return args;
}

function linkOf({ grad, laenge, seed, punkt, gross }) {
  return `?grad=${grad}&laenge=${laenge}&seed=${seed}&punkt=${punkt ? 1 : 0}&gross=${gross ? 1 : 0}&start=1`;
}

async function runLink(browser, url, run) {
  const page = await OpenPage(browser, url + linkOf(run), { aboutBox: 'keep' });
  assert.equal(await WaitForEnd(page), 'Die Textgenerierung ist beendet.');
  const text = await TextShown(page);
  await page.close();
  return text;
}

groups.links = async (browser, url) => {
  // 40 runs: every degree, both case modes, period on and off, short and long.
  const lengths = ['1', '7', '60', '300', '999', '2500'];
  let seed = 12345;
  const runs = [];
  for (let i = 0; i < 40; ++i) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    runs.push({ grad: i % 13, laenge: lengths[i % lengths.length], seed, punkt: (i >> 1) % 2 === 1, gross: i % 2 === 0 });
  }
  runs.push({ grad: 5, laenge: '300', seed: 7, punkt: false, gross: true });  // the link of the issue itself
  for (const run of runs) {
    const text = await runLink(browser, url, run);
    assert.equal(text, QuillorGen(genArgs(run)), `the page's text for ${linkOf(run)}`);
    assert.ok(text.length > 0, linkOf(run));
  }
};


// Sets the options dialog's fields and closes it with OK.
async function setOptions(page, { length, period, caseSensitive, title } = {}) {
  await page.click('#Optionen1');
  await WaitDialog(page, 'BtnBottomDlg');
  await page.evaluate((o) => {
    const set = (id, v) => { if (v !== undefined) document.getElementById(id).value = v; };
    const check = (id, v) => { if (v !== undefined) document.getElementById(id).checked = v; };
    set('Edit2', o.length);
    set('Edit1', o.title);
    check('EndWithPoint', o.period);
    check('CaseSensFlag', o.caseSensitive);
  }, { length, period, caseSensitive, title });
  await page.click('#OKBtn');
}

const selectDegree = (page, degree) => page.select('#ComboBox1', String(degree));

// Start, then Stop once the text has some characters: from inside the page,
// since a whole run takes less time than the browser's remote control needs
// for two clicks.
function startAndStop(page, after = 100) {
  // Stop in the very turn that shows the text grown that far.
  return page.evaluate((n) => new Promise((resolve) => {
    const text = document.getElementById('text');
    const watch = new MutationObserver(() => {
      if (text.textContent.length < n) return;
      watch.disconnect();
      document.getElementById('Button2').click();
      resolve();
    });
    watch.observe(text, { childList: true, characterData: true, subtree: true });
    document.getElementById('Button1').click();
  }), after);
}
const textLength = async (page) => (await TextShown(page)).length;

// The run's states as the window has them: captions, buttons, the displays.
groups.runs = async (browser, url) => {
  const page = await OpenPage(browser, url);
  assert.equal(await page.title(), 'Quillor 1.0 - [bereit]');
  for (const degree of [0, 1, 5, 12]) {
    await selectDegree(page, degree);
    await setOptions(page, { length: '400', period: false, caseSensitive: true });
    await page.click('#Button1');
    const end = await WaitForEnd(page);
    assert.equal(end, 'Die Textgenerierung ist beendet.');
    const text = await TextShown(page);
    // The text length counter runs one ahead of the text from degree 2 on.
    assert.equal(text.length, degree >= 2 ? 399 : 400, `degree ${degree}: the length`);
    assert.equal(await Caption(page, 'Label2'), '400');
    assert.equal(await page.$eval('#Gauge1', (g) => g.getAttribute('aria-valuenow')), '100');
    assert.equal(await page.title(), 'Quillor 1.0 - [beendet]');
    for (const id of ['Button1', 'Kopieren1', 'Drucken1', 'ComboBox1', 'Link1']) assert.ok(await Enabled(page, id), `${id} after the run`);
    assert.ok(!(await Enabled(page, 'Button2')), 'Stop after the run');
    const context = await Caption(page, 'ContextText');
    const counters = await page.$$eval('#CounterRows tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    assert.equal(counters.length, 4);
    if (degree >= 2) {
      // The context: the last degree - 1 characters read (the text may end in a period).
      assert.equal(context.length, degree - 1, `degree ${degree}: context "${context}"`);
      assert.ok(text.endsWith(context), `degree ${degree}: context "${context}" ends the text`);
      const hits = counters.reduce((sum, row) => sum + Number(row[2]), 0);
      assert.ok(hits >= 400 - degree, `degree ${degree}: hits ${hits}`);
    } else {
      assert.equal(context.toLowerCase(), text.slice(-1).toLowerCase(), `degree ${degree}: context "${context}"`);
      assert.ok(counters.every((row) => row[1] === '0' && row[2] === '0'));
    }
    // The link button's address names this very text.
    await page.click('#Link1');
    const link = new URL(await page.$eval('#LinkField', (f) => f.value));
    const run = Object.fromEntries(link.searchParams);
    assert.deepEqual(Object.keys(run), ['grad', 'laenge', 'seed', 'punkt', 'gross', 'start']);
    assert.equal(run.grad, String(degree));
    assert.equal(text, QuillorGen(genArgs({ ...run, punkt: run.punkt === '1', gross: run.gross === '1' })));
    const again = await OpenPage(browser, link.href, { aboutBox: 'keep' });
    await WaitForEnd(again);
    assert.equal(await TextShown(again), text, `the link ${link.search} gives the text again`);
    await again.close();
  }

  // No item: the empty context is found nowhere, so the run reads the texts on
  // and on, without a character, until it is stopped.
  await selectDegree(page, -1);
  await page.click('#Button1');
  await page.waitForFunction(() => [...document.querySelectorAll('#CounterRows tr')]
    .every((r) => Number(r.cells[1].textContent) > 0), { timeout: 30000 });
  assert.equal(await page.title(), 'Quillor 1.0 - [läuft]');
  assert.equal(await TextShown(page), '');
  assert.equal(await Caption(page, 'ContextText'), '');
  await page.click('#Button2');
  await page.waitForFunction(() => document.title === 'Quillor 1.0 - [angehalten]');
};

// Stop, Weiter and Neu during a long degree-12 run, and the paused-degree rule.
groups.pause = async (browser, url) => {
  const page = await OpenPage(browser, url + '?seed=99');
  await selectDegree(page, 12);
  await setOptions(page, { length: '9999', period: false, caseSensitive: true });
  await startAndStop(page);
  await page.waitForFunction(() => document.title === 'Quillor 1.0 - [angehalten]');
  assert.equal(await Caption(page, 'Button1'), 'Neu');
  assert.equal(await Caption(page, 'Button2'), 'Weiter');
  assert.equal(await page.$eval('#Button1', (b) => b.accessKey), 'n');
  assert.equal(await page.$eval('#Button2', (b) => b.accessKey), 'w');
  const held = await textLength(page);
  await new Promise((r) => setTimeout(r, 400));
  assert.equal(await textLength(page), held, 'a paused run adds nothing');
  assert.ok(held < 9999);
  // Another degree while paused: Weiter is off until the run's own degree is back.
  await selectDegree(page, 7);
  assert.ok(!(await Enabled(page, 'Button2')));
  await selectDegree(page, 12);
  assert.ok(await Enabled(page, 'Button2'));
  // The rest of the run may take less than a frame, so that the page shows
  // "[beendet]" at its next turn: the titles it takes are watched, not polled.
  await page.evaluate(() => {
    window.titles = [];
    new MutationObserver((records) => {
      for (const r of records) for (const n of r.addedNodes) window.titles.push(n.textContent);
    }).observe(document.querySelector('title'), { childList: true });
  });
  await page.click('#Button2');
  await page.waitForFunction(() => window.titles.includes('Quillor 1.0 - [läuft weiter]'));
  assert.equal(await Caption(page, 'Button2'), 'Stop');
  const heldText = (await TextShown(page)).slice(0, held);
  await WaitForEnd(page);
  const first = await TextShown(page);
  assert.equal(first.length, 9998);
  // Up to the stop the text is the one quillor-gen makes of the seed; a stop in
  // the middle of a search draws anew when the run goes on, as in the window.
  assert.ok(first.startsWith(heldText));
  assert.ok(QuillorGen(['--seed', '99', '--degree', '12', '--length', '9999']).startsWith(heldText));
  // So a held text has no link: it would give the text as made without the stop.
  await page.click('#Link1');
  assert.equal(await page.$eval('#linkLine', (l) => l.hidden), true);
  assert.match(await Caption(page, 'notes'), /angehalten/);

  // Neu while paused: the held run ends without the end message, a new one begins.
  await startAndStop(page);
  await page.waitForFunction(() => document.title === 'Quillor 1.0 - [angehalten]');
  const before = await TextShown(page);
  await page.evaluate(() => {
    window.endMessages = 0;
    const box = document.getElementById('MessageBox');
    new MutationObserver(() => { if (box.open) ++window.endMessages; }).observe(box, { attributes: true });
  });
  await page.click('#Button1');
  await WaitForEnd(page);
  assert.equal(await page.evaluate(() => window.endMessages), 1, 'the held run ends without its end message');
  assert.notEqual((await TextShown(page)).slice(0, 40), before.slice(0, 40));
  assert.equal(await textLength(page), 9998);
};

// Zeitlupe: the text grows at its pace; off again, the run finishes at once.
groups.zeitlupe = async (browser, url) => {
  const page = await OpenPage(browser, url + '?seed=5');
  await selectDegree(page, 3);
  await setOptions(page, { length: '200' });
  await page.select('#Zeitlupe1', '15');
  await page.click('#Button1');
  await new Promise((r) => setTimeout(r, 1000));
  const grown = await textLength(page);
  // 15 characters a second after the opening's two
  assert.ok(grown >= 5 && grown <= 40, `in one second of Zeitlupe: ${grown} characters`);
  await page.select('#Zeitlupe1', '0');
  await WaitForEnd(page, 10000);
  assert.equal(await TextShown(page), QuillorGen(['--seed', '5', '--degree', '3', '--length', '200']));
};


// A folder of the test's own, removed at the end.
function scratch() {
  const dir = mkdtempSync(join(tmpdir(), 'quillor-web-'));
  process.on('exit', () => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// Lines of a shipped text as a UTF-8 file of one's own.
function ownText(dir, name, baseText, from, count) {
  const utf8 = spawnSync('iconv', ['-f', 'CP1252', '-t', 'UTF-8', join(process.env.QUILLOR_DATA, baseText)], { encoding: 'utf8' });
  const lines = utf8.stdout.split('\r\n').slice(from, from + count);
  const path = join(dir, name);
  writeFileSync(path, lines.join('\n') + '\n');
  return path;
}

async function messageOf(page) {
  await WaitDialog(page, 'MessageBox');
  const said = await page.$eval('#MessageText', (e) => e.textContent);
  await page.click('#MessageOK');
  return said;
}

const counterNames = (page) => page.$$eval('#CounterRows th', (h) => h.map((e) => e.textContent));

// A fresh page with one own text, its run started.
async function startOwnRun(page, address, file) {
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]');
  await CloseDialog(page, 'AboutBox', { optional: true });
  await (await page.$('#OwnTextInput')).uploadFile(file);
  const name = basename(file);
  await page.waitForFunction((n) => document.querySelector('#CounterRows th')?.textContent === n, {}, name);
  await page.click('#Button1');
}

// Own texts through the file input and by drag and drop; a refusal; a text too small.
groups.owntexts = async (browser, url) => {
  const dir = scratch();
  const a = ownText(dir, 'gedicht.txt', 'Btxt1.bxt', 0, 300);
  const b = ownText(dir, 'aufsatz.txt', 'Btxt3.bxt', 100, 300);
  const page = await OpenPage(browser, url + '?seed=4242&grad=4&laenge=500');
  const input = await page.$('#OwnTextInput');
  await input.uploadFile(a, b);
  await page.waitForFunction(() => document.querySelectorAll('#CounterRows tr').length === 2);
  assert.deepEqual(await counterNames(page), ['gedicht.txt', 'aufsatz.txt']);
  assert.equal(await Caption(page, 'GroupBox3Title'), 'Texteigenschaften – eigene Texte: gedicht.txt, aufsatz.txt');
  assert.ok(await Enabled(page, 'MitgelieferteTexte1'));
  await page.click('#Button1');
  await WaitForEnd(page);
  // The same rotation, conversion and opening as quillor-gen over the same files.
  const gen = QuillorGen(['--seed', '4242', '--degree', '4', '--length', '500', '--own-texts', a, b]);
  assert.equal(await TextShown(page), gen);
  const hits = await page.$$eval('#CounterRows tr', (rows) => rows.map((r) => Number(r.cells[2].textContent)));
  assert.ok(hits.every((h) => h > 0), `hits ${hits}`);

  // A character Windows-1252 lacks: refused with its place, the texts in use stay.
  const bad = join(dir, 'pfeil.txt');
  writeFileSync(bad, 'Hallo\nWelt → Pfeil\n');
  await input.uploadFile(bad);
  assert.equal(await messageOf(page), 'In „pfeil.txt“ steht in Zeile 2, Spalte 6 das Zeichen „→“ (U+2192), das es in '
    + 'Windows-1252 nicht gibt. Bitte ersetzen Sie es im Text durch ein anderes.\n\nEs bleibt bei den bisherigen Texten.');
  assert.deepEqual(await counterNames(page), ['gedicht.txt', 'aufsatz.txt']);
  // Five texts are one too many.
  await input.uploadFile(a, b, a, b, a);
  assert.equal(await messageOf(page),
    'Quillor kann einen bis vier eigene Texte verwenden; gewählt waren 5.\n\nEs bleibt bei den bisherigen Texten.');

  // Dropped on the page: a text whose lines are too short for degree 5.
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(new File(['ab\ncd\n'], 'klein.txt', { type: 'text/plain' }));
    const target = document.getElementById('Memo1');
    target.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
    target.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.querySelector('#CounterRows th')?.textContent === 'klein.txt');
  await selectDegree(page, 5);
  const before = await TextShown(page);
  await page.click('#Button1');
  assert.equal(await messageOf(page), 'Für den Approximationsgrad 5 reichen die eigenen Texte nicht aus.\n\n'
    + 'In „klein.txt“ hat die längste Zeile 2 Zeichen; nötig ist eine Zeile mit mehr als 5 Zeichen.\n\n'
    + 'Wählen Sie einen kleineren Grad oder andere Texte.');
  assert.equal(await page.title(), 'Quillor 1.0 - [beendet]', 'no run began');
  assert.equal(await TextShown(page), before);
  // Degree 1 reads no text; degree 2 can use lines of three characters and more only.
  await selectDegree(page, 1);
  await page.click('#Button1');
  await WaitForEnd(page);
  assert.equal((await TextShown(page)).length, 500);

  // A dead end: the line is searched alone and its last two characters have
  // nothing behind them. The run ends as at its length, and a note says why.
  const end = join(dir, 'ende.txt');
  writeFileSync(end, 'abcdefg\n\n');
  await startOwnRun(page, url + '?seed=2&grad=3&laenge=300', end);
  await WaitForEnd(page);
  assert.equal(await TextShown(page), QuillorGen(['--own-texts', end, '--seed', '2', '--degree', '3', '--length', '300']));
  assert.equal(await TextShown(page), 'Abcdefg');
  assert.match(await Caption(page, 'notes'), /„fg“ kommt in den Texten nirgends mit einem Zeichen danach vor/);

  // A refrain twice in one line and nowhere else: the run could only repeat it,
  // and ends as the window ends it, naming the place.
  const refrain = join(dir, 'kehrreim.txt');
  writeFileSync(refrain, 'Am Abend war es still im Haus.\nEr sagte es kurz, kurz, kurz, und dann ging er.\n');
  await startOwnRun(page, url + '?seed=1&grad=12&laenge=3000', refrain);
  const place = '„ kurz, kurz“ steht nur in Zeile 2 von kehrreim.txt; von hier an wiederholt sich der Text.';
  assert.equal(await messageOf(page), `Die Textgenerierung ist beendet.\n\n${place}`);
  assert.equal(await TextShown(page), QuillorGen(['--own-texts', refrain, '--seed', '1', '--degree', '12', '--length', '3000']));
  assert.ok((await TextShown(page)).endsWith('Er sagte es kurz, kurz, kurz'));
  assert.equal(await Caption(page, 'notes'), `Der Text endet hier: ${place}`);

  // Back to the shipped texts.
  await page.click('#MitgelieferteTexte1');
  assert.deepEqual(await counterNames(page), ['Basistext 1', 'Basistext 2', 'Basistext 3', 'Basistext 4']);
  assert.equal(await Caption(page, 'GroupBox3Title'), 'Texteigenschaften');
  assert.ok(!(await Enabled(page, 'MitgelieferteTexte1')));
};

// Copy: the selection, or the whole text when nothing is selected.
groups.copy = async (browser, url) => {
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await OpenPage(browser, url + '?grad=6&laenge=250&seed=11&start=1', { aboutBox: 'keep' });
  await WaitForEnd(page);
  const text = await TextShown(page);
  await page.click('#Kopieren1');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text);
  await page.evaluate(() => {
    const node = document.getElementById('text').firstChild;
    const range = document.createRange();
    range.setStart(node, 10);
    range.setEnd(node, 40);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  });
  await page.click('#Kopieren1');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text.slice(10, 40));
};

// The print: read back from the PDF the browser prints.
groups.print = async (browser, url) => {
  const page = await OpenPage(browser, url + '?grad=4&laenge=9999&seed=3&start=1', { aboutBox: 'keep' });
  await WaitForEnd(page);
  await setOptions(page, { title: 'Klasse 8b' });
  await page.evaluate(() => { window.print = () => { window.printed = (window.printed || 0) + 1; }; });
  await page.click('#Drucken1');
  assert.equal(await page.evaluate(() => window.printed), 1);
  const dir = scratch();
  const pdf = join(dir, 'text.pdf');
  await page.pdf({ path: pdf, format: 'A4' });
  const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8' }).stdout;
  const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  assert.ok(pages >= 4, `9,998 characters double-spaced on ${pages} pages`);
  const d = new Date();
  const today = [d.getDate(), d.getMonth() + 1, d.getFullYear() % 100].map((n) => String(n).padStart(2, '0')).join('.');
  const printed = spawnSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' }).stdout.split('\f').filter((p) => p.trim());
  assert.equal(printed.length, pages);
  for (const [i, sheet] of printed.entries()) {
    assert.ok(sheet.includes(`AP4 - ${today} Klasse 8b`), `header on page ${i + 1}`);
    assert.ok(sheet.includes('Generiert mit Quillor 1.0'), `footer on page ${i + 1}`);
  }
  // Every word of the text is on paper, in its order.
  const words = (await TextShown(page)).split(/\s+/).filter(Boolean);
  const paper = printed.join(' ').replace(/AP4 - \S+ Klasse 8b|Generiert mit Quillor 1\.0/g, ' ').split(/\s+/).filter(Boolean).join(' ');
  let at = 0;
  for (const word of words) {
    const found = paper.indexOf(word, at);
    assert.ok(found >= 0, `"${word}" printed`);
    at = found + word.length;
  }
  // Double-spaced in the text's font.
  await page.emulateMediaType('print');
  const style = await page.$eval('#PrintText', (e) => { const c = getComputedStyle(e); return [c.lineHeight, c.fontSize, c.fontFamily]; });
  assert.ok(Math.abs(parseFloat(style[0]) - 2 * parseFloat(style[1])) < 0.01, `line height ${style[0]} for ${style[1]}`);
  assert.match(style[2], /Arial/);
};

// The settings: kept in local storage as the settings file's text, over a reload.
groups.settings = async (browser, url) => {
  const page = await OpenPage(browser, url);
  await selectDegree(page, 8);
  await setOptions(page, { length: '1234', period: true, caseSensitive: false, title: 'Über Wörter' });
  await page.select('#Zeitlupe1', '30');
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]');
  await CloseDialog(page, 'AboutBox', { optional: true });
  const shown = await page.evaluate(() => ({
    degree: document.getElementById('ComboBox1').value,
    length: document.getElementById('Edit2').value,
    period: document.getElementById('EndWithPoint').checked,
    caseSensitive: document.getElementById('CaseSensFlag').checked,
    title: document.getElementById('Edit1').value,
    zeitlupe: document.getElementById('Zeitlupe1').value,
  }));
  assert.deepEqual(shown, { degree: '8', length: '1234', period: true, caseSensitive: false, title: 'Über Wörter', zeitlupe: '30' });
  const file = await page.evaluate(() => localStorage.getItem('Quillor.ini'));
  for (const line of ['[Data]', 'Approximationsgrad=8', 'Textlaenge=1234', 'MitPunkt=1', 'Grossbuchstaben=0',
    'Drucktitel=\u00dcber W\u00f6rter', 'Zeitlupe=30']) {
    assert.ok(file.split(/\r?\n/).includes(line), `"${line}" in the stored file:\n${file}`);
  }
  // A stored degree out of range is no item, as in the window; a pace of the file's own gets its item.
  await page.evaluate(() => localStorage.setItem('Quillor.ini', '[Data]\r\nApproximationsgrad=17\r\nZeitlupe=7\r\n'));
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]');
  assert.equal(await page.$eval('#ComboBox1', (s) => s.value), '-1');
  assert.equal(await page.$eval('#Zeitlupe1', (s) => s.selectedOptions[0].textContent), '7 Zeichen pro Sekunde');
  assert.equal(await page.$eval('#Edit2', (s) => s.value), '250');
};

// After the load the page asks the network for nothing: runs, own texts, help,
// the about box, options, print, copy and the link.
groups.network = async (browser, url) => {
  const page = await OpenPage(browser, url + '?grad=7&laenge=3000&seed=1&start=1', { aboutBox: 'keep' });
  const loaded = page.requests.length;
  assert.ok(loaded > 0);
  await WaitForEnd(page);
  const dir = scratch();
  await (await page.$('#OwnTextInput')).uploadFile(ownText(dir, 'eins.txt', 'Btxt2.bxt', 0, 100));
  await page.waitForFunction(() => document.querySelector('#CounterRows th')?.textContent === 'eins.txt');
  await selectDegree(page, 3);
  await page.click('#Button1');
  await WaitForEnd(page);
  await page.click('#MitgelieferteTexte1');
  await page.click('#Hilfe2');
  await page.click('#HelpTopics li:nth-child(4) button');
  await page.click('#Info1');
  await CloseDialog(page, 'AboutBox');
  await setOptions(page, { title: 'x' });
  await page.evaluate(() => { window.print = () => {}; });
  await page.click('#Drucken1');
  await page.click('#Link1');
  await selectDegree(page, 12);
  await page.click('#Button1');
  await WaitForEnd(page);
  assert.deepEqual(page.requests.slice(loaded).map((r) => r.url), [], 'requests after the load');
};

// Links: the button's address; parameters the page cannot take are noted and left out.
groups.link = async (browser, url) => {
  const page = await OpenPage(browser, url + '?grad=13&laenge=12345&seed=-4&punkt=ja&gross=1&start=2&farbe=rot');
  const notes = await Caption(page, 'notes');
  for (const part of ['„grad=13“', '„laenge=12345“', '„seed=-4“', '„punkt=ja“', '„start=2“', '„farbe“']) {
    assert.ok(notes.includes(part), `a note on ${part}: ${notes}`);
  }
  assert.ok(!notes.includes('gross'), notes);
  // The degree list ends at the engine's top degree, the one quillor-gen runs last;
  // the note on the link names it.
  const degrees = await page.$$eval('#ComboBox1 option', (o) => o.map((e) => Number(e.value)));
  const top = degrees.at(-1);
  assert.deepEqual(degrees, Array.from({ length: top + 2 }, (_, i) => i - 1));
  assert.ok(QuillorGen(['--degree', String(top), '--length', '5', '--seed', '1']).length > 0);
  assert.notEqual(spawnSync(process.env.QUILLOR_GEN, ['--degree', String(top + 1)]).status, 0);
  assert.ok(notes.includes(`„grad=13“ bleibt unbeachtet: erwartet ist ein Grad von 0 bis ${top} (oder -1 für keinen).`), notes);
  // The defaults stand where the link said nothing usable; the page works.
  assert.equal(await page.$eval('#ComboBox1', (s) => s.value), '3');
  assert.equal(await page.$eval('#Edit2', (s) => s.value), '250');
  await page.click('#Button1');
  await WaitForEnd(page);
  await page.click('#Link1');
  const link = await page.$eval('#LinkField', (f) => f.value);
  const params = new URL(link).searchParams;
  assert.equal(params.get('grad'), '3');
  assert.equal(params.get('laenge'), '250');
  const gen = QuillorGen(['--seed', params.get('seed'), '--degree', '3', '--length', '250']);
  assert.equal(await TextShown(page), gen);
  // A second run goes on from where the generator stood: its own seed in its link.
  await page.click('#Button1');
  await WaitForEnd(page);
  await page.click('#Link1');
  const second = new URL(await page.$eval('#LinkField', (f) => f.value)).searchParams;
  assert.notEqual(second.get('seed'), params.get('seed'));
  assert.equal(await TextShown(page), QuillorGen(['--seed', second.get('seed'), '--degree', '3', '--length', '250']));
};


// Keyboard and screen readers: Tab reaches every control, access keys as in the
// window, the regions named, the growing text read out at most twice a second;
// the help's topics and the about box.
groups.access = async (browser, url) => {
  const page = await OpenPage(browser, url + '?grad=5&laenge=300&seed=8&start=1', { aboutBox: 'keep' });
  await WaitForEnd(page);
  await page.focus('#caption').catch(() => {});
  await page.evaluate(() => document.activeElement?.blur());
  const reached = [];
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName));
  }
  for (const id of ['EigeneTexte1', 'Drucken1', 'Kopieren1', 'Optionen1', 'Zeitlupe1', 'Link1', 'Hilfe2', 'Info1',
    'Memo1', 'ComboBox1', 'Button1']) {
    assert.ok(reached.includes(id), `Tab reaches ${id}: ${reached}`);
  }
  const keys = await page.$$eval('body > nav button, body > nav select, #Panel3 button',
    (controls) => controls.map((c) => [c.id, c.accessKey]));
  const letters = keys.map(([, k]) => k);
  assert.ok(letters.every(Boolean), `every command has an access key: ${JSON.stringify(keys)}`);
  assert.equal(new Set(letters).size, letters.length, `access keys differ: ${JSON.stringify(keys)}`);
  assert.deepEqual(Object.fromEntries(keys.filter(([id]) => ['Button1', 'Button2', 'Optionen1', 'Kopieren1'].includes(id))),
    { Button1: 's', Button2: 't', Optionen1: 'o', Kopieren1: 'k' });
  // Alt and the letter: the options dialog.
  await page.keyboard.down('Alt');
  await page.keyboard.press('o');
  await page.keyboard.up('Alt');
  await WaitDialog(page, 'BtnBottomDlg', 5000);
  await page.keyboard.press('Escape');

  // What a screen reader is told.
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const named = [];
  (function walk(n) { if (n.name) named.push(`${n.role}:${n.name}`); for (const c of n.children || []) walk(c); })(tree);
  for (const want of ['region:Erzeugter Text', 'progressbar:Anteil der maximalen Textlänge', 'combobox:Approximationsgrad :',
    'table:Durchläufe und Treffer', 'button:Start', 'status:Analyseeinheit']) {
    assert.ok(named.some((n) => n.startsWith(want)), `${want} in ${named.filter((n) => !n.startsWith('StaticText')).join(' | ')}`);
  }
  assert.deepEqual(await page.$$eval('#CounterRows td', (c) => c.slice(0, 2).map((e) => e.getAttribute('aria-label'))),
    ['Basistext 1, Durchläufe', 'Basistext 1, Treffer']);
  assert.equal(await page.$eval('#live', (e) => e.getAttribute('aria-live')), 'polite');

  // Enter that no control takes is Start; the growing text is announced in pieces at most twice a second.
  await page.select('#Zeitlupe1', '60');
  await page.evaluate(() => {
    window.announced = [];
    new MutationObserver(() => window.announced.push([performance.now(), document.getElementById('live').textContent]))
      .observe(document.getElementById('live'), { childList: true, characterData: true, subtree: true });
  });
  await setOptions(page, { length: '150' });
  await page.focus('#Memo1');
  await page.keyboard.press('Enter');
  await WaitForEnd(page, 20000);
  // The last piece comes up to half a second after the text has grown.
  await page.waitForFunction(() => window.announced.map(([, t]) => t).join('') === document.getElementById('text').textContent,
    { timeout: 10000 }).catch(() => {});
  const announced = await page.evaluate(() => window.announced);
  assert.ok(announced.length >= 3, `${announced.length} announcements`);
  for (let i = 1; i < announced.length; ++i) {
    assert.ok(announced[i][0] - announced[i - 1][0] >= 450, `announcements ${Math.round(announced[i][0] - announced[i - 1][0])} ms apart`);
  }
  assert.equal(announced.map(([, t]) => t).join(''), await TextShown(page), 'all of the text is announced');

  // F1: the help's topics; a link inside goes to its topic; the about box from there.
  await page.keyboard.press('F1');
  await page.waitForFunction(() => !document.getElementById('HelpPanel').hidden);
  assert.equal((await page.$$('#HelpTopics button')).length, 14);  // the contents and the thirteen topics
  await page.click('#HelpTopics li:nth-child(4) button');
  assert.match(await page.$eval('#HelpText h3', (h) => h.textContent), /^3\. Die Buchmethode/);
  await page.click('#HelpText a[href="#topic4"]');
  assert.match(await page.$eval('#HelpText h3', (h) => h.textContent), /^4\. Der Dialog/);
  await page.click('#HelpInfo');
  await WaitDialog(page, 'AboutBox');
  const about = await page.$eval('#AboutBox', (d) => d.textContent);
  for (const line of ['Quillor', 'Version 1.0c', 'Copyright © 2026 Quillor-Projekt']) assert.ok(about.includes(line), line);
  await page.click('#OKButton');
};

// From a phone's width to a projector's, and at 200 % zoom: nothing cut off, no
// sideways scrolling, and a run works.
groups.layout = async (browser, url) => {
  for (const [width, height, scale] of [[360, 740, 1], [1920, 1080, 1], [640, 400, 2], [1280, 800, 1]]) {
    const page = await OpenPage(browser, url);
    await page.setViewport({ width, height, deviceScaleFactor: scale });
    const overflow = await page.evaluate(() => {
      const cut = [];
      for (const e of document.querySelectorAll('button, select, input:not([type=file]), #Memo1, #Gauge1, #Counters, legend, label')) {
        const r = e.getBoundingClientRect();
        if (e.closest('[hidden], dialog:not([open]), .printonly') || r.width === 0) continue;
        if (r.left < -0.5 || r.right > innerWidth + 0.5) cut.push(`${e.id || e.textContent.trim()} ${r.left}..${r.right}`);
      }
      return { scroll: document.documentElement.scrollWidth - innerWidth, cut };
    });
    assert.ok(overflow.scroll <= 0, `${width} px at ${scale * 100} %: ${overflow.scroll} px sideways`);
    assert.deepEqual(overflow.cut, [], `${width} px at ${scale * 100} %`);
    await page.click('#Button1');
    await WaitForEnd(page);
    await page.close();
  }
};

async function main() {
  const name = process.argv[2];
  if (!groups[name]) {
    console.error(`unknown group ${name}; groups: ${Object.keys(groups).join(' ')}`);
    process.exit(2);
  }
  const { server, url } = await Serve(PageFolder());
  const browser = await Launch();
  let failed = false;
  try {
    await groups[name](browser, url);
    console.log(`web ${name}: passed`);
  } catch (e) {
    failed = true;
    console.error(`web ${name}: FAILED\n${e.stack || e}`);
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
}

main();
