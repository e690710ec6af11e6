// Quillor's web page in Debian's headless Chromium: `node web_test.mjs GROUP`
// runs one group of checks (CTest runs each as a test of its own).
// QUILLOR_WEB names the built page, QUILLOR_GEN quillor-gen and QUILLOR_DATA
// the shipped texts, for the texts the page must equal.
import assert from 'node:assert/strict';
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
  return page.evaluate((n) => new Promise((resolve) => {
    document.getElementById('Button1').click();
    const poll = setInterval(() => {
      if (document.getElementById('text').textContent.length < n) return;
      clearInterval(poll);
      document.getElementById('Button2').click();
      resolve();
    }, 1);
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
    const context = await Caption(page, 'Panel1');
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
  assert.equal(await Caption(page, 'Panel1'), '');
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
  await page.click('#Button2');
  await page.waitForFunction(() => document.title === 'Quillor 1.0 - [läuft weiter]');
  assert.equal(await Caption(page, 'Button2'), 'Stop');
  const first = await (async () => { await WaitForEnd(page); return TextShown(page); })();
  assert.equal(first.length, 9998);
  assert.ok(first.startsWith((await TextShown(page)).slice(0, held)));
  // The whole run, paused and continued, is the one quillor-gen makes of its seed.
  assert.equal(first, QuillorGen(['--seed', '99', '--degree', '12', '--length', '9999']));

  // Neu while paused: the held run ends without the end message, a new one begins.
  await startAndStop(page);
  await page.waitForFunction(() => document.title === 'Quillor 1.0 - [angehalten]');
  const before = await TextShown(page);
  await page.click('#Button1');
  await page.waitForFunction((b) => {
    const t = document.getElementById('text').textContent;
    return t.length > 0 && !t.startsWith(b.slice(0, 40));
  }, {}, before);
  assert.equal(await page.$eval('#MessageBox', (d) => d.open), false, 'no end message for the held run');
  await WaitForEnd(page);
  assert.equal(await textLength(page), 9998);
};

// Zeitlupe: the text grows at its pace; off again, the run finishes at once.
groups.zeitlupe = async (browser, url) => {
  const page = await OpenPage(browser, url + '?seed=5');
  await selectDegree(page, 3);
  await setOptions(page, { length: '200' });
  await page.click('#Zeitlupe1');
  assert.ok(await page.$eval('#Zeitlupe1', (c) => c.checked));
  await page.click('#Button1');
  await new Promise((r) => setTimeout(r, 1000));
  const grown = await textLength(page);
  // 15 characters a second after the opening's two
  assert.ok(grown >= 5 && grown <= 40, `in one second of Zeitlupe: ${grown} characters`);
  await page.click('#Zeitlupe1');
  await WaitForEnd(page, 10000);
  assert.equal(await TextShown(page), QuillorGen(['--seed', '5', '--degree', '3', '--length', '200']));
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
